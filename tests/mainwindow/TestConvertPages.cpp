/*
 * Checks that a picture converted through the main window's controls matches one converted by the
 * command-line converter with the same options. A gradient picture is written with libvips and
 * added to the form's list. The window's page controls are then set one by one before ConvertClick
 * starts the run, and TModalAnswerer answers its dialogs in order. The converter runs next as a
 * child process writing into a separate folder. The two outputs are compared by file name, size, a
 * border pixel, a gray middle pixel and full pixel content.
 */
#include "mainwindow/MainForm.h"

#include "core/ui/ColorButton.h"
#include "imagelist/ImageListModel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QProcess>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <vips/vips8>

#include <memory>

namespace {
// Upper bound, in milliseconds, both for the window's run to end and for the converter process to
// exit.
constexpr int RunTimeoutMs = 60000;

// Red across, green down, blue along the diagonal: every correction and the grayscale show.
QString SaveGradient(const QString& path) {
    // The parent folder is made first so the save has somewhere to write.
    QDir().mkpath(QFileInfo(path).path());
    // xyz gives two bands holding each pixel's x (0..239) and y (0..179) coordinates.
    const vips::VImage xy = vips::VImage::xyz(240, 180);
    const vips::VImage red = xy[0];
    // Scaled by 1.4 so green spans about 0..250 and still fits a byte after the cast.
    const vips::VImage green = xy[1] * 1.4;
    // Blue peaks at (239 + 179) / 2 = 209 in the bottom-right corner.
    const vips::VImage blue = (xy[0] + xy[1]) / 2;
    red.bandjoin({green, blue})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .pngsave(path.toLocal8Bit().constData());
    return path;
}

// Sorted by name so the lists from the two folders compare in a fixed order.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class ConvertPagesTest : public TWindowTest {};

// Each page set through its controls converts to the pictures and names that the command
// line gives for the same set-up.
TEST_F(ConvertPagesTest, WindowConvertsWhatTheCommandLineConverts) {
    const QString source = SaveGradient(Folder("photos/gradient.png"));
    Form->AddSelectedImages({source});
    WaitForListWork(*Form);
    ASSERT_EQ(Form->ImageList().count(), 1);

    Control<QAbstractButton>("ToPng")->click();
    Control<QCheckBox>("cb_originalSize")->setChecked(false);
    Control<QDoubleSpinBox>("edt_resizeDocumentWidth")->setValue(200);
    Control<QDoubleSpinBox>("edt_resizeDocumentHeight")->setValue(200);
    Control<QSlider>("tkb_brightness")->setValue(20);
    Control<QSlider>("tkb_Blur")->setValue(-30);
    Choose("cbb_GrayScale", "Grayscale");
    Control<QCheckBox>("cb_ApplyBorder")->setChecked(true);
    Choose("cb_BorderSameMethod", "pixel");
    Control<QSpinBox>("sedt_BorderWidth")->setValue(10);
    Control<TColorButton>("cb_BorderColor")->SetColor(RgbToColor(255, 0, 0));
    Choose("cbb_Preset", "Original Name + Counter");
    Control<QComboBox>("Edit_Dir")->setEditText(Folder("window"));

    // Answers the two modal dialogs the run opens, in order: Yes on the first message box, then
    // the button named btn_no on the second.
    TModalAnswerer answerer({PressBox(QMessageBox::Yes), PressNamed("btn_no")});
    Form->ConvertClick();
    // The run must end before the answerer is checked, and Done is true only once both dialogs
    // have been answered.
    ASSERT_TRUE(WaitFor([&] { return !Form->Converting(); }, RunTimeoutMs));
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));

    QProcess cli;
    cli.start(QStringLiteral(ORVELLE_CLI), {"-f",
                                            "png",
                                            "--resize",
                                            "200x200",
                                            "--brightness",
                                            "20",
                                            "--blur",
                                            "-30",
                                            "--grayscale",
                                            "--border",
                                            "10",
                                            "--border-unit",
                                            "px",
                                            "--border-color",
                                            "FF0000",
                                            "--preset",
                                            "original-counter",
                                            "-d",
                                            Folder("cli"),
                                            source});
    ASSERT_TRUE(cli.waitForFinished(RunTimeoutMs));
    // On a nonzero exit the converter's error output is printed with the failure.
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QStringList names = FilesIn(Folder("window"));
    // "Original Name + Counter" turns gradient.png into gradient_001.png, and only that one file
    // is written.
    ASSERT_EQ(names, QStringList{QStringLiteral("gradient_001.png")});
    EXPECT_EQ(FilesIn(Folder("cli")), names);
    const QImage window(Folder("window") + QLatin1Char('/') + names[0]);
    const QImage command(Folder("cli") + QLatin1Char('/') + names[0]);
    // The 240x180 picture fits inside 200x200 as 200x150, and a 10-pixel border on each side makes
    // 220x170.
    EXPECT_EQ(window.size(), QSize(220, 170));
    // The top-left pixel lies in the red border.
    EXPECT_EQ(window.pixelColor(0, 0), QColor(255, 0, 0));
    const QColor middle = window.pixelColor(110, 85);
    // The centre lies inside the picture, where grayscale leaves the three channels equal.
    EXPECT_TRUE(middle.red() == middle.green() && middle.green() == middle.blue());
    // Both images are brought to one pixel format so that only pixel values are compared.
    EXPECT_EQ(window.convertToFormat(QImage::Format_RGB32),
              command.convertToFormat(QImage::Format_RGB32));
}
} // namespace
