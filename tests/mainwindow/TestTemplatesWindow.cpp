/*
 * Tests the templates gallery in the main window's watermark panel. It covers saving the current
 * watermark as a named template, and what happens with a bad name or a name already taken. It also
 * covers applying a template, deleting one, a thumbnail rendered again in the background after it
 * went missing, and starter templates written only at a first start. The fixture starts each
 * window with quiet settings and an empty templates folder. SaveTemplate fills the panel and then
 * drives the name dialog through a TModalAnswerer queued before the click. Gallery always points
 * at the list of the window started last.
 */
#include "mainwindow/MainForm.h"

#include "settings/ui/ProfileController.h"
#include "templates/StarterTemplates.h"
#include "templates/TemplateManager.h"
#include "templates/ui/TemplateController.h"
#include "watermark/ui/WatermarkPanel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The index of the templates page in WatermarkPanel, used to open it and to check that it stays
// open after applying.
constexpr int TemplatesTab = 2;

TModalAnswerer::Step TypeName(const QString& name) {
    // The name is typed only when the dialog has an edt_name box; btn_ok is pressed either way.
    return [name](QWidget* modal) {
        if (auto* box = modal->findChild<QLineEdit*>(QStringLiteral("edt_name")))
            box->setText(name);
        PressNamed("btn_ok")(modal);
    };
}

TWatermarkInfo TextOnly(const QString& text) {
    TWatermarkInfo info;
    info.TwmInfo.emplace();
    info.TwmInfo->TextInfo.Text = {text};
    return info;
}

class TemplatesWindow : public TWindowTest {
protected:
    void SetUp() override {
        // The order matters. Starters are written only when the templates folder is missing, so
        // the folder is created before Start.
        WriteQuietConfig(Home);
        // A templates folder that exists gets no starter templates: the gallery starts empty.
        QDir().mkpath(Templates());
        Start();
    }

    // Gallery is looked up again on each start because it belongs to the form, which is replaced
    // when a test restarts the window.
    void Start() {
        StartWindow();
        Gallery = ChildNamed<QListWidget>(Form.get(), "iem_template");
    }
    QString Templates() const { return ProgramDataFolder(Home) + QStringLiteral("templates/"); }

    void SaveTemplate(const QString& name, const TWatermarkInfo& info) {
        // The template is taken from what the watermark panel holds, so the panel is filled before
        // the save button is clicked.
        Form->WatermarkPanel().Fill(info);
        // The answerer exists before the click because the name dialog is modal and opens inside
        // SaveTemplateClick.
        TModalAnswerer answerer({TypeName(name)});
        Form->Templates().SaveTemplateClick();
        ASSERT_TRUE(answerer.Done());
    }
    // The window shown on the "Templates" page, so the gallery takes the mouse and the keys.
    void ShowGallery() const {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Control<QStackedWidget>("pgcl_Common")->setCurrentWidget(Control<QWidget>("pg_Watermark"));
        Form->WatermarkPanel().setCurrentIndex(TemplatesTab);
        Gallery->setFocus();
    }
    QStringList Captions() const {
        QStringList captions;
        for (int i = 0; i < Gallery->count(); ++i)
            captions << Gallery->item(i)->text();
        return captions;
    }
    void Select(const QString& name) const {
        // Exact matching is required, so a name must appear exactly once in the gallery.
        const QList<QListWidgetItem*> found = Gallery->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        Gallery->setCurrentItem(found.first());
    }

    QListWidget* Gallery = nullptr;
};

// A saved template is a file and a thumbnail rendered from it, shown, named and selected.
TEST_F(TemplatesWindow, SaveRendersTheThumbnailAndShowsIt) {
    EXPECT_EQ(Gallery->count(), 0);
    EXPECT_FALSE(Control<QPushButton>("btn_applyTemp")->isEnabled());
    SaveTemplate(QStringLiteral("Signature"), TextOnly(QStringLiteral("Orvelle")));
    EXPECT_TRUE(QFileInfo::exists(Templates() + QStringLiteral("Signature.xml")));
    const QImage thumb(Templates() + QStringLiteral("Signature.jpg"));
    ASSERT_FALSE(thumb.isNull());
    ASSERT_EQ(Captions(), QStringList{QStringLiteral("Signature")});
    QListWidgetItem* item = Gallery->item(0);
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Signature"));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(Control<QPushButton>("btn_applyTemp")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("btn_deleteTemp")->isEnabled());
    for (const char* name : {"btn_saveTemp", "btn_applyTemp", "btn_deleteTemp"}) {
        auto* button = Control<QPushButton>(name);
        EXPECT_EQ(button->accessibleName(), button->text()) << name;
    }
    EXPECT_EQ(Gallery->accessibleName(), QStringLiteral("Templates"));
}

struct NameCase {
    const char* Name;
    QString Typed;
    QStringList Messages;
};

TEST_F(TemplatesWindow, SaveChecksTheName) {
    const NameCase cases[] = {
        {"empty", QString(), {QStringLiteral("Template file name can't be empty")}},
        {"129 characters",
         QString(129, QLatin1Char('t')),
         {QString(122, QLatin1Char('t')) +
          QStringLiteral("...\r\nThe template name is to long.\r\nTry a shorter name.")}},
        {"128 characters", QString(128, QLatin1Char('t')), {}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->WatermarkPanel().Fill(TextOnly(QStringLiteral("x")));
        QString caption;
        TModalAnswerer answerer({[&](QWidget* modal) {
            caption = modal->windowTitle() + QLatin1Char('|') +
                      ChildNamed<QLabel>(modal, "lbl_name")->text();
            // The name box is named by its caption's words.
            EXPECT_EQ(ChildNamed<QLineEdit>(modal, "edt_name")->accessibleName(),
                      ChildNamed<QLabel>(modal, "lbl_name")->text());
            TypeName(c.Typed)(modal);
        }});
        // Each message takes two steps: Yes on the box, then Cancel on the name dialog that
        // follows it.
        for (qsizetype i = 0; i < c.Messages.size(); ++i) {
            answerer.Add(PressBox(QMessageBox::Yes));
            answerer.Add(PressNamed("btn_cancel"));
        }
        Form->Templates().SaveTemplateClick();
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(caption, QStringLiteral("Save template|Tempalte name :"));
        EXPECT_EQ(answerer.Texts(), c.Messages);
        // Only a name that drew no message shows up in the gallery and leaves an .xml file.
        EXPECT_EQ(Captions().contains(c.Typed), c.Messages.isEmpty());
        EXPECT_EQ(QFileInfo::exists(Templates() + c.Typed + QStringLiteral(".xml")),
                  c.Messages.isEmpty());
    }
}

struct ClashCase {
    const char* Name;
    const char* Button;
    QStringList Captions;
    const char* Text; // of Logo afterwards
};

// Saving "Logo" over "logo": Rename stores Logo_001, Overwrite replaces it, Cancel keeps it.
TEST_F(TemplatesWindow, SaveOverATakenName) {
    SaveTemplate(QStringLiteral("logo"), TextOnly(QStringLiteral("first")));
    // The cases share one folder and run in order. Rename adds Logo_001 with "second" and leaves
    // logo as "first". Cancel then changes nothing. Overwrite finally replaces logo with Logo
    // holding "second".
    const ClashCase cases[] = {
        {"rename", "btn_rename", {"logo", "Logo_001"}, "first"},
        {"cancel", "btn_cancel", {"logo", "Logo_001"}, "first"},
        {"overwrite", "btn_overwrite", {"Logo", "Logo_001"}, "second"},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QString shown;
        Form->WatermarkPanel().Fill(TextOnly(QStringLiteral("second")));
        TModalAnswerer answerer({TypeName(QStringLiteral("Logo")), [&](QWidget* modal) {
                                     shown = modal->windowTitle() + QLatin1Char('|') +
                                             ChildNamed<QLabel>(modal, "lbl_text")->text();
                                     PressNamed(c.Button)(modal);
                                 }});
        Form->Templates().SaveTemplateClick();
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(shown,
                  QStringLiteral("Template Already Exists|The template already exists: Logo"));
        EXPECT_EQ(Captions(), c.Captions);
        Select(c.Captions.first());
        Form->Templates().ApplyTemplateClick();
        EXPECT_EQ(Form->GatherWatermarkInfo(true)->TwmInfo->TextInfo.Text,
                  QStringList{QLatin1String(c.Text)});
    }
    // Only two template files remain, the overwritten one now stored as Logo.xml.
    EXPECT_EQ(QDir(Templates()).entryList({"*.xml"}, QDir::Files, QDir::Name),
              (QStringList{"Logo.xml", "Logo_001.xml"}));
}

// Applying writes the watermark tabs: a template with only a text takes the logo away, shows
// the watermark page and returns the profile selector to "Custom".
TEST_F(TemplatesWindow, ApplyingATextOnlyTemplateRemovesTheImageWatermark) {
    SaveTemplate(QStringLiteral("Words"), TextOnly(QStringLiteral("Words only")));
    const QString logo = Home.path() + QStringLiteral("/logo.png");
    SolidPicture(20, 20, {255, 0, 0}).write_to_file(logo.toUtf8().constData());
    TWatermarkInfo both = TextOnly(QStringLiteral("before"));
    both.IwmInfo.emplace();
    both.IwmInfo->ImageFileName = logo;
    Form->WatermarkPanel().Fill(both);
    // The same name dialog step saves a profile named "Both", which the profile selector then
    // shows.
    TModalAnswerer answerer({TypeName(QStringLiteral("Both"))});
    Form->Profiles().SaveProfileClick();
    ASSERT_EQ(Control<QComboBox>("cbb_proFileList")->currentText(), QStringLiteral("Both"));

    ShowGallery();
    Select(QStringLiteral("Words"));
    // A double click as the mouse gives it: a click, then the second press.
    const QPoint at = Gallery->visualItemRect(Gallery->currentItem()).center();
    QTest::mouseClick(Gallery->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Gallery->viewport(), Qt::LeftButton, {}, at);
    const std::optional<TWatermarkInfo> applied = Form->GatherWatermarkInfo(true);
    ASSERT_TRUE(applied.has_value());
    EXPECT_FALSE(applied->IwmInfo.has_value());
    ASSERT_TRUE(applied->TwmInfo.has_value());
    EXPECT_EQ(applied->TwmInfo->TextInfo.Text, QStringList{QStringLiteral("Words only")});
    // Applying a template changed the watermark, so the selector no longer names the saved
    // profile.
    EXPECT_EQ(Control<QComboBox>("cbb_proFileList")->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(Form->WatermarkPanel().currentIndex(), TemplatesTab) << "the page stays open";
}

// Delete (the button or the Delete key) asks first, then removes the item and both files.
TEST_F(TemplatesWindow, DeleteRemovesTheItemAndItsFiles) {
    SaveTemplate(QStringLiteral("Old"), TextOnly(QStringLiteral("old")));
    Select(QStringLiteral("Old"));
    {
        // Answering No must leave the template in place; the second round answers Yes through the
        // Delete key instead.
        TModalAnswerer answerer({PressBox(QMessageBox::No)});
        Form->Templates().DeleteTemplateClick();
        EXPECT_EQ(answerer.Texts(), QStringList{"Are you sure to remove the template?"});
        EXPECT_EQ(Captions(), QStringList{"Old"});
    }
    ShowGallery();
    TModalAnswerer answerer({PressBox(QMessageBox::Yes)});
    QTest::keyClick(Gallery, Qt::Key_Delete);
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    // Both action buttons turn off once nothing is left to select.
    EXPECT_EQ(Gallery->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(Templates() + QStringLiteral("Old.xml")));
    EXPECT_FALSE(QFileInfo::exists(Templates() + QStringLiteral("Old.jpg")));
    EXPECT_FALSE(Control<QPushButton>("btn_applyTemp")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("btn_deleteTemp")->isEnabled());
}

// A thumbnail deleted while the program is closed is rendered again at the next start, in the
// background: the start lists the template at once and does not wait for the drawing, which
// lands in the gallery once the window's events run.
TEST_F(TemplatesWindow, MissingThumbnailIsRenderedAtTheNextStart) {
    SaveTemplate(QStringLiteral("Again"), TextOnly(QStringLiteral("again")));
    Form->close();
    Form.reset();
    const QString thumb = Templates() + QStringLiteral("Again.jpg");
    ASSERT_TRUE(QFile::remove(thumb));
    Start();
    EXPECT_EQ(Captions(), QStringList{"Again"});
    // Right after Start the thumbnail is still pending and the item has no icon, so the start did
    // not wait for the render.
    EXPECT_TRUE(Form->TemplateManager()->IsPending(thumb));
    EXPECT_TRUE(Gallery->item(0)->icon().isNull());
    // Waiting lets the window's events run. The background render finishes, writes the file and
    // sets the icon without changing the list.
    ASSERT_TRUE(WaitFor([&] { return !Form->TemplateManager()->IsPending(thumb); }));
    EXPECT_FALSE(QImage(thumb).isNull());
    EXPECT_EQ(Captions(), QStringList{"Again"});
    EXPECT_FALSE(Gallery->item(0)->icon().isNull());
}

// A first start writes the starter templates with their thumbnails; one deleted stays deleted.
TEST(StarterTemplates, WrittenAtFirstStartOnly) {
    TTempHome home;
    WriteQuietConfig(home);
    const QString templates = ProgramDataFolder(home) + QStringLiteral("templates/");
    auto form = std::make_unique<TMainForm>(BuiltProgramFolder());
    auto* gallery = ChildNamed<QListWidget>(form.get(), "iem_template");
    QStringList starters = StarterTemplateNames();
    starters.sort();
    QStringList shown;
    for (int i = 0; i < gallery->count(); ++i)
        shown << gallery->item(i)->text();
    // The gallery lists the starters in sorted name order, so row 0 is starters.first().
    EXPECT_EQ(shown, starters);
    for (const QString& name : starters)
        EXPECT_FALSE(QImage(templates + name + QStringLiteral(".jpg")).isNull())
            << name.toStdString();

    gallery->setCurrentRow(0);
    TModalAnswerer answerer({PressBox(QMessageBox::Yes)});
    form->Templates().DeleteTemplateClick();
    form->close();
    // The templates folder now exists, so this start does not write the starters again, and the
    // deleted one stays gone.
    form = std::make_unique<TMainForm>(BuiltProgramFolder());
    gallery = ChildNamed<QListWidget>(form.get(), "iem_template");
    EXPECT_EQ(gallery->count(), starters.size() - 1);
    EXPECT_FALSE(QFileInfo::exists(templates + starters.first() + QStringLiteral(".xml")));
}

TEST_F(TemplatesWindow, ANameThatCannotBeAFileIsNotSaved) {
    Form->WatermarkPanel().Fill(TextOnly(QStringLiteral("x")));
    // A slash cannot be part of a file name, so the save fails with one Ok box, no gallery item
    // and no file in the templates folder.
    TModalAnswerer answerer({TypeName(QStringLiteral("a/b")), PressBox(QMessageBox::Ok)});
    Form->Templates().SaveTemplateClick();
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(answerer.Texts(), QStringList{"Can't save the template"});
    EXPECT_EQ(Gallery->count(), 0);
    EXPECT_TRUE(QDir(Templates()).entryList(QDir::Files).isEmpty());
}
} // namespace
