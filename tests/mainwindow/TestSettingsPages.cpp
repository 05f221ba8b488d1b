/*
 * Checks the settings pages of the main window through TWindowTest, whose Home, Form, StartWindow
 * and Control members the tests use. SetUp writes a quiet configuration and a Postcard size preset
 * before the window starts. The tests change controls and check how linked controls follow: sizes
 * across units, the resize rule and aspect box, presets against Custom, the rename preview and
 * wildcards, and border widths between the simple and advanced pages. Others read the summary
 * list's captions, hints and active flags, the preview toggle, and the names given for screen
 * readers.
 */
#include "mainwindow/MainForm.h"

#include "mainwindow/SettingsSummary.h"
#include "mainwindow/SummaryTexts.h"

#include "core/ui/ColorButton.h"
#include "templates/TemplateManager.h"
#include "templates/ui/TemplateController.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// A preset named Postcard that sets 640 by 480; the tests choose it by that name.
const QByteArray SizePreset =
    "<?xml version=\"1.0\"?>\n<Preset Name=\"Postcard\"><SizeSettings><BySize width=\"640\" "
    "height=\"480\" unit=\"0\" resolution=\"300\"/></SizeSettings></Preset>";

class SettingsPagesTest : public TWindowTest {
protected:
    // The preset file goes into the profile's preset folder before StartWindow, so it is there
    // when the window loads.
    void SetUp() override {
        WriteQuietConfig(Home);
        Home.writeFile(QStringLiteral(".local/share/Orvelle Photo Watermark/profile/preset/"
                                      "postcard.xml"),
                       SizePreset);
        StartWindow();
    }

    QComboBox* List(const char* name) const { return Control<QComboBox>(name); }
    // Reads the text a spin box shows, so the tests compare the rounding the user sees.
    QString Text(const char* box) const { return Control<QAbstractSpinBox>(box)->text(); }
    TSettingsSummary* Summary() const { return Control<TSettingsSummary>("lst_Common"); }
    void ClickItem(TSettingsSummary::TItem item) const {
        TSettingsSummary* list = Summary();
        const QRect area = list->visualItemRect(list->item(item));
        // A real mouse click on the item's centre, so the page changes as it would for the user
        // rather than by setting the row directly.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, area.center());
    }
    // Unticking the original size turns resizing on, and the summary goes from None to a size.
    void UseSize() const { Control<QCheckBox>("cb_originalSize")->setChecked(false); }
};

TEST_F(SettingsPagesTest, SizeBoxesFollowTheUnitAndComeBack) {
    UseSize();
    const struct {
        const char* Unit;
        const char* Width;
        const char* Height;
    } steps[] = {{"inches", "3.4133", "2.56"}, {"mm", "86.7", "65.02"}, {"pixel", "1024", "768"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Unit);
        Choose("cbb_resizeDocumentUnit", step.Unit);
        EXPECT_EQ(Text("edt_resizeDocumentWidth"), QString::fromLatin1(step.Width));
        EXPECT_EQ(Text("edt_resizeDocumentHeight"), QString::fromLatin1(step.Height));
    }
    // After the round trip the summary shows the pixel size unchanged, so no rounding was kept.
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siResize), QStringLiteral("1024 X 768 pixel"));
}

TEST_F(SettingsPagesTest, RuleAndAspectBoxFollowEachOther) {
    UseSize();
    auto* ratio = Control<QCheckBox>("cb_resizeDocumentRatio");
    auto* background = Control<TColorButton>("btn_resizeDocumentBackground");
    // Stretch clears the aspect box, and ticking the box switches the rule to Fit.
    Choose("cbb_resizeDocumentRule", "Stretch");
    EXPECT_FALSE(ratio->isChecked());
    ratio->click();
    EXPECT_EQ(List("cbb_resizeDocumentRule")->currentText(), QStringLiteral("Fit"));
    EXPECT_TRUE(background->isHidden());
    Choose("cbb_resizeDocumentRule", "Center");
    EXPECT_FALSE(background->isHidden());
    EXPECT_FALSE(ratio->isChecked());
    // The colour set under Center must survive a rule that hides the button.
    background->SetColor(RgbToColor(0, 0, 255));
    Choose("cbb_resizeDocumentRule", "Crop");
    EXPECT_TRUE(background->isHidden());
    EXPECT_EQ(background->Color(), RgbToColor(0, 0, 255));
}

// Tab reads the size as it is written: width, height, then their unit.
TEST_F(SettingsPagesTest, TabGoesFromWidthToHeightThenTheUnit) {
    UseSize();
    Control<QStackedWidget>("pgcl_Common")->setCurrentWidget(Control<QWidget>("pg_resize"));
    Form->show();
    Form->activateWindow();
    // Tab moves focus only in the active window, so the test waits for the window to become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QWidget* at = Control<QWidget>("edt_resizeDocumentWidth");
    at->setFocus();
    for (const char* next : {"edt_resizeDocumentHeight", "cbb_resizeDocumentUnit"}) {
        SCOPED_TRACE(next);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        const QWidget* expected = Control<QWidget>(next);
        // A combo box or spin box may pass focus to an inner part, so the focus proxy or any child
        // of the expected control counts.
        EXPECT_TRUE(focused == expected || focused->focusProxy() == expected ||
                    expected->isAncestorOf(focused))
            << focused->objectName().toStdString();
    }
}

TEST_F(SettingsPagesTest, PresetWritesTheBoxesAndAnEditReturnsToCustom) {
    UseSize();
    Choose("cbb_resizeDocumentPreset", "Postcard");
    EXPECT_EQ(Text("edt_resizeDocumentWidth"), QStringLiteral("640"));
    EXPECT_EQ(Text("edt_resizeDocumentHeight"), QStringLiteral("480"));
    EXPECT_EQ(List("cbb_resizeDocumentPreset")->currentText(), QStringLiteral("Postcard"));
    // Any edit to a box the preset wrote turns the list back to Custom.
    Control<QDoubleSpinBox>("edt_resizeDocumentWidth")->setValue(700);
    EXPECT_EQ(List("cbb_resizeDocumentPreset")->currentText(), QStringLiteral("Custom"));
}

TEST_F(SettingsPagesTest, RenamePreviewIsCutAfterThirtyFourCharacters) {
    auto* pattern = Control<QLineEdit>("edt_renameText");
    // Sixty letters are cut to the first 34 plus three dots, with no extension; 33 letters fit,
    // with .jpg after them. Changing the pattern also sets the rename preset list to Custom.
    pattern->setText(QString(60, QLatin1Char('a')));
    EXPECT_EQ(Control<QLabel>("lbl_RenamePreview")->text(),
              QString(34, QLatin1Char('a')) + QStringLiteral("..."));
    EXPECT_EQ(List("cbb_Preset")->currentText(), QStringLiteral("Custom"));
    pattern->setText(QString(33, QLatin1Char('b')));
    EXPECT_EQ(Control<QLabel>("lbl_RenamePreview")->text(),
              QString(33, QLatin1Char('b')) + QStringLiteral(".jpg"));
}

TEST_F(SettingsPagesTest, WildcardGoesInAtTheCaret) {
    auto* pattern = Control<QLineEdit>("edt_renameText");
    pattern->setText(QStringLiteral("abcdefgh"));
    // The caret sits after abcd, so {Counter} goes in there and the caret moves past its 9
    // characters, from 4 to 13.
    pattern->setCursorPosition(4);
    QAction* counter = nullptr;
    for (QAction* item : Control<QMenu>("skpm_wildcard")->actions()) {
        if (item->text() == QStringLiteral("Counter"))
            counter = item;
    }
    ASSERT_NE(counter, nullptr);
    counter->trigger();
    EXPECT_EQ(pattern->text(), QStringLiteral("abcd{Counter}efgh"));
    EXPECT_EQ(pattern->cursorPosition(), 13);
}

TEST_F(SettingsPagesTest, SummaryWordsEachGroup) {
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siResize), QStringLiteral("None"));
    EXPECT_FALSE(Summary()->Active(TSettingsSummary::siResize));
    UseSize();
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siResize), QStringLiteral("1024 X 768 pixel"));
    EXPECT_TRUE(Summary()->Active(TSettingsSummary::siResize));

    Control<QAbstractButton>("ToPng")->click();
    // With PNG chosen, the rename hint ends in .png.
    Choose("cbb_Preset", "Original Name + Counter");
    EXPECT_EQ(Summary()->Hint(TSettingsSummary::siRename),
              QStringLiteral("{Original_Name}_{Counter}.png"));

    // Three corrections are changed, but the caption gives only the brightness line, followed by
    // dots.
    Control<QSlider>("tkb_brightness")->setValue(10);
    Control<QSlider>("tkb_contrast")->setValue(-20);
    Choose("cbb_GrayScale", "Grayscale");
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siCorrections),
              QStringLiteral("Brightness: 10\r......"));

    Control<QCheckBox>("cb_ApplyBorder")->setChecked(true);
    Control<QSpinBox>("sedt_BorderWidth")->setValue(5);
    // A simple width of 5 shows as 5% on each of the four sides.
    EXPECT_EQ(Summary()->Hint(TSettingsSummary::siBorder),
              QStringLiteral("Color: clBlack\rLeft: 5%\rRight: 5%\rTop: 5%\rBottom: 5%\r"));
    EXPECT_TRUE(Summary()->Active(TSettingsSummary::siBorder));
}

TEST_F(SettingsPagesTest, BorderPagesCarryTheirWidthsAcross) {
    Control<QCheckBox>("cb_ApplyBorder")->setChecked(true);
    Control<QAbstractButton>("btn_borderbyAdvance")->click();
    const char* sides[] = {"sedt_Left", "sedt_Right", "sedt_Top", "sedt_Bottom"};
    // The sides get 10, 20, 30 and 40; the simple page takes the left width of 10, and going back
    // spreads it to all four.
    for (int i = 0; i < 4; ++i)
        Control<QSpinBox>(sides[i])->setValue(10 * (i + 1));
    Control<QAbstractButton>("btn_borderbySimple")->click();
    EXPECT_EQ(Control<QSpinBox>("sedt_BorderWidth")->value(), 10);
    Control<QAbstractButton>("btn_borderbyAdvance")->click();
    for (const char* side : sides)
        EXPECT_EQ(Control<QSpinBox>(side)->value(), 10) << side;
}

TEST_F(SettingsPagesTest, WatermarkItemNamesTheWatermarksOfTheTemplate) {
    TKoTemplateManager store;
    ASSERT_TRUE(store
                    .Initialize(ProgramDataFolder(Home) + QStringLiteral("templates/"),
                                BuiltProgramFolder() + QStringLiteral("data/default.jpg"))
                    .ok());
    TWatermarkInfo both;
    both.TwmInfo.emplace();
    both.TwmInfo->TextInfo.Text = QStringList{QStringLiteral("(c) Orvelle")};
    both.IwmInfo.emplace();
    both.IwmInfo->ImageFileName = Home.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(store.SaveTemplate(QStringLiteral("Both"), both, nullptr).ok());
    // The form is built again after the template is saved, so it can read it; no watermark shows
    // until the template is applied.
    Form = std::make_unique<TMainForm>(BuiltProgramFolder());
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siWatermark), QStringLiteral("None"));
    EXPECT_FALSE(Summary()->Active(TSettingsSummary::siWatermark));
    Form->Templates().ApplyTemplate(QStringLiteral("Both"));
    // Image is named before Text when both are on.
    EXPECT_EQ(Summary()->Caption(TSettingsSummary::siWatermark), QStringLiteral("Image, Text"));
    EXPECT_TRUE(Summary()->Active(TSettingsSummary::siWatermark));
}

TEST(WatermarkSummary, NamesTheWatermarksThatAreOn) {
    EXPECT_EQ(WatermarkSummary(true, false), QStringLiteral("Image"));
    EXPECT_EQ(WatermarkSummary(false, true), QStringLiteral("Text"));
}

TEST_F(SettingsPagesTest, EditingPagesShowThePreviewAndLockTheToggle) {
    Form->show();
    auto* toggle = Control<QAbstractButton>("btn_preview");
    ASSERT_TRUE(toggle->isEnabled());
    // On the watermark page the toggle is locked with the caption Thumbnail; moving to another
    // page unlocks it and keeps that caption.
    ClickItem(TSettingsSummary::siWatermark);
    EXPECT_EQ(Control<QStackedWidget>("pgcl_Common")->currentWidget()->objectName(),
              QStringLiteral("pg_Watermark"));
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_EQ(toggle->text(), QStringLiteral("Thumbnail"));
    ClickItem(TSettingsSummary::siFormats);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->text(), QStringLiteral("Thumbnail"));
}

TEST_F(SettingsPagesTest, ControlsAndItemsAreNamedForScreenReaders) {
    for (const char* page : {"pg_resize", "pg_Rename", "pg_correction", "pg_border"}) {
        for (QWidget* control : Control<QWidget>(page)->findChildren<QWidget*>()) {
            // The controls the user operates; Qt's parts inside them are named by them.
            const bool operable =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QSlider*>(control) ||
                (qobject_cast<QLineEdit*>(control) &&
                 !qobject_cast<QAbstractSpinBox*>(control->parent()));
            if (!operable)
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_FALSE(control->accessibleName().isEmpty());
        }
    }
    // The size boxes take the text of their labels, colon included.
    EXPECT_EQ(Control<QWidget>("edt_resizeDocumentWidth")->accessibleName(),
              QStringLiteral("Width:"));
    EXPECT_EQ(Control<QWidget>("edt_resizeDocumentHeight")->accessibleName(),
              QStringLiteral("Height:"));
    UseSize();
    Control<QDoubleSpinBox>("edt_resizeDocumentWidth")->setValue(800);
    Control<QDoubleSpinBox>("edt_resizeDocumentHeight")->setValue(600);
    // The summary item carries the group name as its accessible text and its caption as its
    // description.
    QListWidgetItem* resize = Summary()->item(TSettingsSummary::siResize);
    EXPECT_EQ(resize->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Resize"));
    EXPECT_EQ(resize->data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("800 X 600 pixel"));
}
} // namespace
