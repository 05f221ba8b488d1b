/*
 * Checks the format option panel on its own. It covers the starting values, the link between the
 * JPEG quality slider and its box, and how the animated-GIF switch turns the frame and name boxes
 * on and off. It also checks that Values reads every control. Controls are found by object name
 * and changed through their own setters, and signals are counted with QSignalSpy. Each test builds
 * a fresh panel, so no state carries between them.
 */
#include "engine/ui/FormatPanel.h"

#include "support/TestPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Finds a child by object name; a missing one is reported with its name and nullptr is returned,
// since EXPECT_NE does not stop the test.
template <typename T> T* Control(const TFormatPanel& panel, const char* name) {
    T* control = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(FormatPanel, StartsWithTheDefaultOptions) {
    TFormatPanel panel;
    EXPECT_EQ(panel.objectName(), QStringLiteral("gp_format"));
    EXPECT_EQ(panel.title(), QStringLiteral("Format"));
    const TFormatPanelValues values = panel.Values();
    // A default-constructed value set serves as the reference for the starting options.
    const TFormatPanelValues defaults;
    EXPECT_EQ(values.JpgQuality, defaults.JpgQuality);
    EXPECT_EQ(values.PdfPageSizeIndex, defaults.PdfPageSizeIndex);
    EXPECT_EQ(values.TgaCompressionIndex, defaults.TgaCompressionIndex);
    EXPECT_EQ(values.TiffCompressionIndex, defaults.TiffCompressionIndex);
    EXPECT_EQ(values.GifFrame, defaults.GifFrame);
    // The PDF and TIFF "in one" switches and the animation switch all start off.
    EXPECT_FALSE(values.PdfInOne || values.TiffInOne || values.GifAnimated);
    EXPECT_EQ(Control<QComboBox>(panel, "cbb_pdfPageSize")->currentText(),
              QStringLiteral("A4 210 x 297 mm"));
    EXPECT_EQ(Control<QComboBox>(panel, "cbb_compressionTiff")->currentText(),
              QStringLiteral("LZW Compression"));
    EXPECT_EQ(Control<QComboBox>(panel, "cbb_tgaCompression")->currentText(),
              QStringLiteral("RLE Compression"));
    // While their "in one" or animation option is off, the name boxes read None and cannot be
    // edited.
    for (const char* name : {"edt_pdfName", "edt_tiffName", "edt_gifName"}) {
        EXPECT_EQ(Control<QLineEdit>(panel, name)->text(), QStringLiteral("None")) << name;
        EXPECT_FALSE(Control<QLineEdit>(panel, name)->isEnabled()) << name;
    }
    EXPECT_EQ(Control<QSpinBox>(panel, "edt_GifFrame")->text(), QStringLiteral("None"));
}

TEST(FormatPanel, QualitySliderAndBoxFollowEachOther) {
    TFormatPanel panel;
    auto* slider = Control<QSlider>(panel, "sksl_JpgQuality");
    auto* box = Control<QSpinBox>(panel, "edt_jpgQuality");
    // Counts OptionChanged emissions across both kinds of change.
    QSignalSpy changed(&panel, &TFormatPanel::OptionChanged);
    slider->setValue(55);
    // Moving the slider copies its value into the box.
    EXPECT_EQ(box->value(), 55);
    box->setValue(91);
    EXPECT_EQ(slider->value(), 91);
    EXPECT_EQ(panel.Values().JpgQuality, 91);
    // Two changes give two signals, so copying a value into the other control adds none.
    EXPECT_EQ(changed.count(), 2);
    // An emptied box leaves the slider where it was.
    box->findChild<QLineEdit*>()->clear();
    EXPECT_EQ(slider->value(), 91);
}

TEST(FormatPanel, AnimationSwitchesTheFrameAndNameBoxes) {
    TFormatPanel panel;
    // Each emission carries one bool telling whether renaming is allowed.
    QSignalSpy rename(&panel, &TFormatPanel::RenameEnabledRequested);
    auto* animated = Control<QCheckBox>(panel, "cb_animatedGif");
    auto* frame = Control<QSpinBox>(panel, "edt_GifFrame");
    animated->setChecked(true);
    // Turning animation on fills the frame box with 100, the lower bound of its range.
    EXPECT_EQ(frame->text(), QStringLiteral("100"));
    EXPECT_EQ(Control<QLineEdit>(panel, "edt_gifName")->text(), QStringLiteral("Untitled"));
    for (const char* name :
         {"lbl_gifFrame", "lbl_gifMs", "edt_GifFrame", "lbl_gifName", "edt_gifName"})
        EXPECT_TRUE(Control<QWidget>(panel, name)->isEnabled()) << name;
    // The frame box keeps to 100..60000 while animation is on.
    frame->setValue(50);
    // 50 lies below the range and reads back as 100, and 70000 reads back as 60000.
    EXPECT_EQ(panel.Values().GifFrame, QStringLiteral("100"));
    frame->setValue(70000);
    EXPECT_EQ(panel.Values().GifFrame, QStringLiteral("60000"));
    EXPECT_TRUE(panel.Values().GifAnimated);

    animated->setChecked(false);
    // Turning animation off resets the frame box to None and disables it.
    EXPECT_EQ(frame->text(), QStringLiteral("None"));
    EXPECT_EQ(panel.Values().GifFrame, QStringLiteral("None"));
    EXPECT_EQ(Control<QLineEdit>(panel, "edt_gifName")->text(), QStringLiteral("None"));
    EXPECT_FALSE(frame->isEnabled());
    animated->setChecked(true);
    EXPECT_EQ(frame->text(), QStringLiteral("100"));
    ASSERT_EQ(rename.count(), 3);
    // Checking animation disallows renaming (false) and unchecking allows it again (true); the
    // third emission comes from checking again.
    EXPECT_EQ(rename.at(0).at(0).toBool(), false);
    EXPECT_EQ(rename.at(1).at(0).toBool(), true);
}

TEST(FormatPanel, ValuesTakeEveryOption) {
    TFormatPanel panel;
    Control<QCheckBox>(panel, "cb_pngInterlaced")->setChecked(true);
    // Indices pass through Values unchanged, so 8 and 0 are compared as numbers, not captions.
    Control<QComboBox>(panel, "cbb_pdfPageSize")->setCurrentIndex(8);
    Control<QCheckBox>(panel, "cb_pdfInOne")->setChecked(true);
    Control<QComboBox>(panel, "cbb_tgaCompression")->setCurrentIndex(0);
    Control<QComboBox>(panel, "cbb_compressionTiff")->setCurrentIndex(0);
    Control<QCheckBox>(panel, "cb_tiffInOne")->setChecked(true);
    Control<QCheckBox>(panel, "cb_gifInterlaced")->setChecked(true);
    const TFormatPanelValues values = panel.Values();
    EXPECT_TRUE(values.PngInterlaced);
    EXPECT_EQ(values.PdfPageSizeIndex, 8);
    EXPECT_TRUE(values.PdfInOne);
    EXPECT_EQ(values.TgaCompressionIndex, 0);
    EXPECT_EQ(values.TiffCompressionIndex, 0);
    EXPECT_TRUE(values.TiffInOne);
    EXPECT_TRUE(values.GifInterlaced);
    // Turning on PDF and TIFF "in one" fills their name boxes with Untitled.
    EXPECT_EQ(Control<QLineEdit>(panel, "edt_pdfName")->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(Control<QLineEdit>(panel, "edt_tiffName")->text(), QStringLiteral("Untitled"));
}
} // namespace
