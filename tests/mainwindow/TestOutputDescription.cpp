#include "mainwindow/MainForm.h"
#include "mainwindow/SettingsSummary.h"
#include "mainwindow/SummaryTexts.h"

#include "imagelist/ui/ImageListView.h"

#include "MainFormSupport.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// What the window says will be written: the summary, the output line under the preview and
// the notes of the pages the format turns off.
class OutputDescription : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Form->resize(1200, 800);
        Form->show();
    }

    QString Photo(const QString& name, int width, int height) const {
        return SaveJpeg(Home.path() + QStringLiteral("/photos/") + name, width, height);
    }
    void ResizeTo(int width, int height) const {
        Control<QCheckBox>("cb_originalSize")->setChecked(false);
        Control<QDoubleSpinBox>("edt_resizeDocumentWidth")->setValue(width);
        Control<QDoubleSpinBox>("edt_resizeDocumentHeight")->setValue(height);
    }
    // Preview mode with the row selected; true once the output line reads `line`.
    bool OutputLineOf(int row, const QString& line) const {
        if (Control<QWidget>("pl_preview")->isHidden())
            Control<QToolButton>("btn_preview")->click();
        Control<TImageListView>("iem")->selectRow(row);
        return QTest::qWaitFor([&] { return OutputLine() == line; }, 10000);
    }
    QString OutputLine() const { return Control<QLabel>("lbl_outputInfo")->text(); }
    TSettingsSummary* Summary() const { return Control<TSettingsSummary>("lst_Common"); }
    static QString Line(const QString& name, int width, int height) {
        return QStringLiteral("Output file name: %1 | Output image size: %2 x %3 pixel")
            .arg(name)
            .arg(width)
            .arg(height);
    }
};

// The side that meets the box gets the box's size, on the line as in the written file.
TEST_F(OutputDescription, FitMeetsTheBoxOnTheOutputLine) {
    Form->AddSelectedImages({Photo(QStringLiteral("landscape.jpg"), 6000, 4000),
                             Photo(QStringLiteral("portrait.jpg"), 4000, 6000)});
    WaitForListWork(*Form);
    ResizeTo(2048, 2048);
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siResize), QStringLiteral("2048 X 2048 pixel"));
    EXPECT_TRUE(OutputLineOf(0, Line(QStringLiteral("landscape.jpg"), 2048, 1365)))
        << OutputLine().toStdString();
    EXPECT_TRUE(OutputLineOf(1, Line(QStringLiteral("portrait.jpg"), 1365, 2048)))
        << OutputLine().toStdString();
}

TEST_F(OutputDescription, PdfPagesSayWhyAndTheLinesDescribeTheDocument) {
    Form->AddSelectedImages(
        {Photo(QStringLiteral("wide.jpg"), 300, 200), Photo(QStringLiteral("tall.jpg"), 200, 300)});
    WaitForListWork(*Form);
    ResizeTo(2048, 2048);
    auto* resizeNote = Control<QLabel>("lbl_resizeNote");
    auto* renameNote = Control<QLabel>("lbl_renameNote");
    EXPECT_TRUE(resizeNote->isHidden());
    EXPECT_TRUE(renameNote->isHidden());

    // Separate PDF files: the pages keep the pictures' size, the rename page still names them.
    Control<QAbstractButton>("ToPdf")->click();
    EXPECT_FALSE(resizeNote->isHidden());
    EXPECT_EQ(resizeNote->text(), PdfResizeNote());
    EXPECT_TRUE(renameNote->isHidden());
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siResize), QStringLiteral("Own size"));
    EXPECT_EQ(Summary()->Hint(TSettingsSummary::siResize), PdfResizeNote());
    EXPECT_FALSE(Summary()->Active(TSettingsSummary::siResize));
    EXPECT_TRUE(OutputLineOf(0, Line(QStringLiteral("wide.pdf"), 300, 200)))
        << OutputLine().toStdString();

    // One document: named on the format page, each picture a page of it.
    Control<QCheckBox>("cb_pdfInOne")->setChecked(true);
    Control<QLineEdit>("edt_pdfName")->setText(QStringLiteral("Wedding"));
    EXPECT_FALSE(renameNote->isHidden());
    EXPECT_EQ(renameNote->text(), OneDocumentRenameNote());
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siRename), QStringLiteral("Wedding.pdf"));
    EXPECT_EQ(Summary()->Hint(TSettingsSummary::siRename),
              QStringLiteral("One document: Wedding.pdf"));
    EXPECT_TRUE(OutputLineOf(1, Line(QStringLiteral("Wedding.pdf, picture 2 of 2"), 200, 300)))
        << OutputLine().toStdString();

    // Back to JPEG, the pages work again and say nothing.
    Control<QAbstractButton>("ToJpeg")->click();
    EXPECT_TRUE(resizeNote->isHidden());
    EXPECT_TRUE(renameNote->isHidden());
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siResize), QStringLiteral("2048 X 2048 pixel"));
    EXPECT_TRUE(OutputLineOf(0, Line(QStringLiteral("wide.jpg"), 2048, 1365)))
        << OutputLine().toStdString();
}
} // namespace
