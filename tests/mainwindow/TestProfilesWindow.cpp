/*
 * Tests the window's profile selector: saving the set-up of every page under a name, applying it
 * back, deleting it, and the return to "Custom" on any change. Each modal dialog is answered by a
 * TModalAnswerer that is built before the call opening it; its steps run in order, one per dialog.
 * Afterwards, Done tells whether every step ran and Texts gives what the message boxes said.
 * SetEverything and ChangeEverything move the pages to two different states, so a restore can be
 * told apart from no change at all.
 */
#include "mainwindow/MainForm.h"

#include "core/ui/ColorButton.h"
#include "imagelist/ImageListModel.h"
#include "settings/ui/ProfileController.h"
#include "watermark/ui/WatermarkPanel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/ProfileCompare.h"
#include "support/TestPictures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {
// A conversion in the window and a command-line run each get up to a minute.
constexpr int RunTimeoutMs = 60000;
const QString TooLongLine = QStringLiteral("The profile name is to long.");

// The name dialog: the name typed, then OK.
TModalAnswerer::Step TypeName(const QString& name) {
    // The step receives the open modal. When the modal has no edt_name box nothing is typed, but
    // OK is still pressed.
    return [name](QWidget* modal) {
        if (auto* box = modal->findChild<QLineEdit*>(QStringLiteral("edt_name")))
            box->setText(name);
        PressNamed("btn_ok")(modal);
    };
}

class ProfilesWindow : public TWindowTest {
protected:
    void SetUp() override {
        // The config and the 40 x 30 logo are written before StartWindow, so both exist when the
        // window starts.
        WriteQuietConfig(Home);
        Logo = Home.path() + QStringLiteral("/logo.png");
        SolidPicture(40, 30, {0, 0, 255}).write_to_file(Logo.toUtf8().constData());
        StartWindow();
        Selector = Control<QComboBox>("cbb_proFileList");
    }

    // Both watermarks: a tiled text with a shadow and a logo in a corner.
    TWatermarkInfo BothWatermarks() const {
        // Both the text and the image watermark are filled, so a restore must bring back both
        // optional parts.
        TWatermarkInfo info;
        info.TwmInfo.emplace();
        info.TwmInfo->TextInfo.Text = {QStringLiteral("{Original_Name}"), QStringLiteral("(c)")};
        info.TwmInfo->Mode = wmTile;
        info.TwmInfo->Scale = 30;
        info.TwmInfo->Gap = 40;
        info.TwmInfo->Rotate = 30;
        info.TwmInfo->Opacity = 60;
        info.TwmInfo->Shadow = TShadowInfo{90, 10, 70, 2.5f, RgbToColor(64, 64, 64)};
        info.IwmInfo.emplace();
        info.IwmInfo->ImageFileName = Logo;
        info.IwmInfo->Align = {amButtomRight, -5, -5};
        info.IwmInfo->Scale = 20;
        info.IwmInfo->Opacity = 70;
        return info;
    }

    // Every page away from its start: PNG interlaced, a size box, both watermarks,
    // corrections, a pattern and a border set per side.
    void SetEverything() const {
        Control<QAbstractButton>("ToPng")->click();
        Control<QCheckBox>("cb_pngInterlaced")->setChecked(true);
        Control<QCheckBox>("cb_originalSize")->setChecked(false);
        Control<QAbstractButton>("btn_resizeBySize")->click();
        Control<QDoubleSpinBox>("edt_resizeDocumentWidth")->setValue(320);
        Control<QDoubleSpinBox>("edt_resizeDocumentHeight")->setValue(200);
        Choose("cbb_resizeDocumentRule", "Stretch");
        Form->WatermarkPanel().Fill(BothWatermarks());
        Control<QSlider>("tkb_brightness")->setValue(25);
        Control<QSlider>("tkb_contrast")->setValue(-10);
        Control<QSlider>("tkb_Saturation")->setValue(40);
        Control<QSlider>("tkb_Blur")->setValue(-20);
        Choose("cbb_GrayScale", "Grayscale");
        Choose("cbb_Preset", "Custom");
        Control<QLineEdit>("edt_renameText")->setText(QStringLiteral("trip_{Counter}"));
        Control<QCheckBox>("cb_ApplyBorder")->setChecked(true);
        Control<QAbstractButton>("btn_borderbyAdvance")->click();
        Choose("cb_BorderMethod", "pixel");
        Control<QSpinBox>("sedt_Left")->setValue(4);
        Control<QSpinBox>("sedt_Right")->setValue(6);
        Control<QSpinBox>("sedt_Top")->setValue(8);
        Control<QSpinBox>("sedt_Bottom")->setValue(10);
        Control<TColorButton>("cb_Color")->SetColor(RgbToColor(0, 128, 0));
    }

    // Every page somewhere else.
    void ChangeEverything() const {
        // Only some fields move here, but at least one each on the format, resize, watermark,
        // correction, rename and border pages. A restore that skipped a page would leave a
        // difference ExpectSameProfile sees.
        Control<QAbstractButton>("ToTiff")->click();
        Control<QCheckBox>("cb_originalSize")->setChecked(true);
        Form->WatermarkPanel().Fill(TWatermarkInfo());
        Control<QSlider>("tkb_brightness")->setValue(0);
        Control<QSlider>("tkb_Blur")->setValue(5);
        Choose("cbb_GrayScale", "Original Photo");
        Control<QLineEdit>("edt_renameText")->setText(QStringLiteral("other"));
        Control<QCheckBox>("cb_ApplyBorder")->setChecked(false);
    }

    void SaveProfile(const QString& name) {
        // The answerer is set up before the click, since the name dialog is modal and blocks until
        // a step closes it.
        TModalAnswerer answerer({TypeName(name)});
        Form->Profiles().SaveProfileClick();
        // A failing ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(answerer.Done());
    }

    // findText gives -1 for a name not listed; SaveChecksTheName relies on that through Item(...)
    // > 0.
    int Item(const QString& name) const { return Selector->findText(name); }

    QString Logo;
    QComboBox* Selector = nullptr;
};

TEST_F(ProfilesWindow, StartsOnCustomWithSaveOnly) {
    // A fresh home holds no stored profiles, so "Custom" is the only item.
    EXPECT_EQ(Selector->count(), 1);
    EXPECT_EQ(Selector->currentText(), QStringLiteral("Custom"));
    EXPECT_TRUE(Control<QPushButton>("btn_saveProfile")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("btn_deleteProfile")->isEnabled());
    EXPECT_EQ(Selector->accessibleName(), QStringLiteral("Profile"));
    EXPECT_EQ(Control<QPushButton>("btn_saveProfile")->accessibleName(),
              QStringLiteral("Save Profile"));
    EXPECT_EQ(Control<QPushButton>("btn_deleteProfile")->accessibleName(),
              QStringLiteral("Delete Profile"));
}

// A saved set-up comes back on every page after all of them changed; a later change returns
// the selector to "Custom" and changes nothing else.
TEST_F(ProfilesWindow, AppliedProfileRestoresEveryPage) {
    SetEverything();
    // Gathered before saving, so the copy compared later holds the pages exactly as set.
    const TProfile saved = Form->GetProfileInfo(QStringLiteral("Everything"));
    SaveProfile(QStringLiteral("Everything"));
    ASSERT_EQ(Selector->currentText(), QStringLiteral("Everything"));
    EXPECT_FALSE(Control<QPushButton>("btn_saveProfile")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("btn_deleteProfile")->isEnabled());

    ChangeEverything();
    EXPECT_EQ(Selector->currentIndex(), 0) << "a change returns the selector to Custom";
    EXPECT_EQ(Form->Format(), ifTiff);

    // Choosing the item by index applies the profile, as a choice in the list would.
    Selector->setCurrentIndex(Item(QStringLiteral("Everything")));
    EXPECT_EQ(Form->Format(), ifPng);
    ExpectSameProfile(Form->GetProfileInfo(QStringLiteral("Everything")), saved);
    EXPECT_TRUE(Control<QCheckBox>("cb_pngInterlaced")->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>("btn_borderbyAdvance")->isChecked());
    EXPECT_EQ(Selector->currentText(), QStringLiteral("Everything")) << "applying is no change";

    Control<QSlider>("tkb_contrast")->setValue(15);
    EXPECT_EQ(Selector->currentIndex(), 0);
    EXPECT_TRUE(Control<QPushButton>("btn_saveProfile")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("btn_deleteProfile")->isEnabled());
    // Contrast is the only change. Putting the saved contrast back must give the saved profile
    // again, which shows the return to Custom left the other pages alone.
    TProfile changed = Form->GetProfileInfo(QStringLiteral("Everything"));
    EXPECT_EQ(changed.CorrectionPointer->Contrast, 15);
    changed.CorrectionPointer->Contrast = saved.CorrectionPointer->Contrast;
    ExpectSameProfile(changed, saved);
}

// Each kind of setting handler turns the selector back to "Custom".
TEST_F(ProfilesWindow, EveryPageChangeReturnsToCustom) {
    // A profile of the start set-up gives a named item to go back to before each case.
    SaveProfile(QStringLiteral("Plain"));
    const struct {
        const char* Name;
        std::function<void()> Change;
    } cases[] = {
        {"format button", [&] { Control<QAbstractButton>("ToBmp")->click(); }},
        {"format option", [&] { Control<QSlider>("sksl_JpgQuality")->setValue(33); }},
        {"resize", [&] { Control<QCheckBox>("cb_originalSize")->toggle(); }},
        {"watermark", [&] { Control<QCheckBox>("cb_twmAddText")->click(); }},
        {"correction", [&] { Control<QSlider>("tkb_Saturation")->setValue(12); }},
        {"rename", [&] { Control<QLineEdit>("edt_renameText")->setText(QStringLiteral("x")); }},
        {"border", [&] { Control<QCheckBox>("cb_ApplyBorder")->toggle(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reselecting Plain each round applies its set-up first, so each change starts from a
        // named profile.
        Selector->setCurrentIndex(Item(QStringLiteral("Plain")));
        ASSERT_EQ(Selector->currentText(), QStringLiteral("Plain"));
        c.Change();
        EXPECT_EQ(Selector->currentText(), QStringLiteral("Custom"));
    }
}

struct NameCase {
    const char* Name;
    QString Typed;
    QStringList Messages; // the error boxes before the dialog opens again
};

// Refused names say why and ask again; 128 characters are a name, 129 are too many.
TEST_F(ProfilesWindow, SaveChecksTheName) {
    // 128 and 129 sit on either side of the length bound.
    const QString longest(128, QLatin1Char('n'));
    const QString tooLong(129, QLatin1Char('n'));
    // For the name that is too long, the message shows the name cut to 122 characters plus "...",
    // then the reason and a hint, with the lines split by \r\n.
    const NameCase cases[] = {
        {"empty", QString(), {QStringLiteral("Profile name can't be empty")}},
        {"129 characters",
         tooLong,
         {QString(122, QLatin1Char('n')) + QStringLiteral("...\r\n") + TooLongLine +
          QStringLiteral("\r\nTry a shorter name.")}},
        {"128 characters", longest, {}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TModalAnswerer answerer({TypeName(c.Typed)});
        // Each expected error box is answered Yes, then the name dialog that opens again is
        // cancelled. With no messages, only the typing step runs.
        for (qsizetype i = 0; i < c.Messages.size(); ++i) {
            answerer.Add(PressBox(QMessageBox::Yes));
            answerer.Add(PressNamed("btn_cancel"));
        }
        Form->Profiles().SaveProfileClick();
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(answerer.Texts(), c.Messages);
        // Index 0 is Custom, so a found name has an index above 0; the name is listed only when no
        // error came.
        EXPECT_EQ(Item(c.Typed) > 0, c.Messages.isEmpty());
        // Custom is selected again so the next case starts from the same selector state.
        Selector->setCurrentIndex(0);
    }
}

struct ClashCase {
    const char* Name;
    const char* Button;
    QStringList Expected;
    const char* Selected;
};

// A name that is taken, in any case: Rename stores the name typed with _001 (then _002),
// Overwrite replaces the stored profile under the name typed, Cancel stores nothing.
TEST_F(ProfilesWindow, SaveOverATakenName) {
    SaveProfile(QStringLiteral("Trip"));
    // The cases run in order and build on each other: the list each one expects includes what the
    // earlier cases stored.
    const ClashCase cases[] = {
        {"rename", "btn_rename", {"Custom", "Trip", "trip_001"}, "trip_001"},
        {"rename again", "btn_rename", {"Custom", "Trip", "trip_001", "trip_002"}, "trip_002"},
        {"overwrite", "btn_overwrite", {"Custom", "trip", "trip_001", "trip_002"}, "trip"},
        {"cancel", "btn_cancel", {"Custom", "trip", "trip_001", "trip_002"}, "Custom"},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round starts from Custom, so the save dialog asks for a name for the current pages.
        Selector->setCurrentIndex(0);
        QString shown;
        // The second step runs on the clash dialog: it checks the title, keeps the label's text
        // and presses the case's button.
        TModalAnswerer answerer({TypeName(QStringLiteral("trip")), [&](QWidget* modal) {
                                     EXPECT_EQ(modal->windowTitle(),
                                               QStringLiteral("Profile Already Exists"));
                                     shown = ChildNamed<QLabel>(modal, "lbl_text")->text();
                                     PressNamed(c.Button)(modal);
                                 }});
        Form->Profiles().SaveProfileClick();
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(shown, QStringLiteral("The profile already exists : trip"));
        QStringList items;
        for (int i = 0; i < Selector->count(); ++i)
            items << Selector->itemText(i);
        EXPECT_EQ(items, c.Expected);
        EXPECT_EQ(Selector->currentText(), QLatin1String(c.Selected));
    }
}

// Deleting asks first; the profile goes, "Custom" is selected and the pages stay as they are.
TEST_F(ProfilesWindow, DeleteLeavesCustomAndThePages) {
    SetEverything();
    SaveProfile(QStringLiteral("Gone"));
    // Both readings use the same name "x", so only the pages can differ.
    const TProfile before = Form->GetProfileInfo(QStringLiteral("x"));
    {
        // No on the confirmation leaves the profile and its selection in place.
        TModalAnswerer answerer({PressBox(QMessageBox::No)});
        Form->Profiles().DeleteProfileClick();
        EXPECT_EQ(answerer.Texts(), QStringList{"Are you sure to remove the profile?"});
        EXPECT_EQ(Selector->currentText(), QStringLiteral("Gone"));
    }
    TModalAnswerer answerer({PressBox(QMessageBox::Yes)});
    Form->Profiles().DeleteProfileClick();
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(Selector->count(), 1);
    EXPECT_EQ(Selector->currentText(), QStringLiteral("Custom"));
    // The stored file in the program data folder's profile directory goes with the item.
    EXPECT_FALSE(QFile::exists(ProgramDataFolder(Home) + QStringLiteral("profile/Gone.xml")));
    ExpectSameProfile(Form->GetProfileInfo(QStringLiteral("x")), before);
}

// One set-up, two front ends: a profile saved in the window and run by orvelle-cli gives the
// files the window's own conversion gives.
TEST_F(ProfilesWindow, CommandLineRunsTheWindowsProfileAlike) {
    const QString source = SaveJpeg(Folder("photos/harbour.jpg"), 480, 360);
    Form->AddSelectedImages({source});
    WaitForListWork(*Form);
    ASSERT_EQ(Form->ImageList().count(), 1);
    Control<QCheckBox>("cb_originalSize")->setChecked(false);
    Control<QAbstractButton>("btn_resizeByPercent")->click();
    // 50 percent of 480 x 360 gives the 240 x 180 checked at the end.
    Control<QSpinBox>("edt_resizePercent")->setValue(50);
    Form->WatermarkPanel().Fill(BothWatermarks());
    Choose("cbb_Preset", "Custom");
    Control<QLineEdit>("edt_renameText")->setText(QStringLiteral("{Original_Name}_web"));
    SaveProfile(QStringLiteral("Web copy"));
    // Output folder for the window's run; the command line gets a folder of its own through -d.
    Control<QComboBox>("Edit_Dir")->setEditText(Folder("window"));

    // Two dialogs follow this conversion: a message box answered Yes, then a dialog whose btn_no
    // is pressed.
    TModalAnswerer answerer({PressBox(QMessageBox::Yes), PressNamed("btn_no")});
    Form->ConvertClick();
    // The conversion ends first; the answerer may finish its second step after that, so it is
    // awaited on its own.
    ASSERT_TRUE(WaitFor([&] { return !Form->Converting(); }, RunTimeoutMs));
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));

    QProcess cli;
    // The command line looks the profile up by the name saved in the window and reads the same
    // source file.
    cli.start(QStringLiteral(ORVELLE_CLI), {"--profile", "Web copy", "-d", Folder("cli"), source});
    ASSERT_TRUE(cli.waitForFinished(RunTimeoutMs));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QStringList names = QDir(Folder("window")).entryList(QDir::Files);
    ASSERT_EQ(names, QStringList{QStringLiteral("harbour_web.jpg")});
    EXPECT_EQ(QDir(Folder("cli")).entryList(QDir::Files), names);
    QFile window(Folder("window/harbour_web.jpg"));
    QFile command(Folder("cli/harbour_web.jpg"));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly) && command.open(QIODevice::ReadOnly));
    // The two outputs must match byte for byte, not only in name and size.
    EXPECT_EQ(window.readAll(), command.readAll()) << "the two files differ";
    EXPECT_EQ(QImage(Folder("window/harbour_web.jpg")).size(), QSize(240, 180));
}

// A name the library cannot store as a file is refused with its message; nothing is stored.
TEST_F(ProfilesWindow, ANameThatCannotBeAFileIsNotSaved) {
    // A name with a slash cannot be stored as a file; the failure box is answered OK.
    TModalAnswerer answerer({TypeName(QStringLiteral("a/b")), PressBox(QMessageBox::Ok)});
    Form->Profiles().SaveProfileClick();
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(answerer.Texts(), QStringList{"Failed to save profile"});
    // Only Custom is left, so nothing was listed.
    EXPECT_EQ(Selector->count(), 1);
}
} // namespace
