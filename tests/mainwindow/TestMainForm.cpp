/*
 * Tests drive the main window through the object names of its controls and menu items. They check
 * that format buttons and menu items switch the settings page, and that check boxes enable or
 * disable the panels that depend on them. They also check that file, folder, skin and help
 * commands reach their dialogs, the desktop URL handlers and the saved settings. Modal dialogs are
 * answered by a TModalAnswerer queue of callbacks, used in the order the dialogs open. Tests that
 * check stored settings close the form first, then reload the config from the temporary home's
 * program-data folder.
 */
#include "mainwindow/MainForm.h"
#include "mainwindow/OpenAddress.h"
#include "mainwindow/SelectFolderDlg.h"

#include "core/ui/Skin.h"
#include "engine/ui/QtHost.h"
#include "imagelist/ImageListModel.h"
#include "settings/Config.h"
#include "settings/ImageFilter.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {
// Adds short lookups on top of the base fixture's Control lookup, which finds a child of Form by
// object name.
class MainFormTest : public TWindowTest {
protected:
    QAction* Item(const char* name) const { return Control<QAction>(name); }
    bool Enabled(const char* name) const { return Control<QWidget>(name)->isEnabled(); }
    // Returns the object name of the page the stack shows, so tests compare against names such as
    // pg_Jpg.
    QString ShownPage() const {
        return Control<QStackedWidget>("pgcl_PagCtl")->currentWidget()->objectName();
    }
    // setChecked emits toggled only when the state really changes and never emits clicked, so only
    // handlers tied to the check state run.
    void Tick(const char* name, bool ticked) const { Control<QCheckBox>(name)->setChecked(ticked); }
};

// One row per output format: the button's object name, the menu item's object name (which is also
// its caption), the page it shows, and its enum value.
struct FormatCase {
    const char* Name;
    const char* Button;
    const char* Item;
    const char* Page;
    TImageFormat Format;
};

// Bmp and psd have no page of their own and both show pg_Other.
const FormatCase FormatCases[] = {
    {"jpeg", "ToJpeg", "Jpeg", "pg_Jpg", ifJpg}, {"bmp", "ToBmp", "Bmp", "pg_Other", ifBmp},
    {"png", "ToPng", "Png", "pg_Png", ifPng},    {"pdf", "ToPdf", "Pdf", "pg_Pdf", ifPdf},
    {"tga", "ToTga", "Tga", "pg_Tga", ifTga},    {"tiff", "ToTiff", "Tiff", "pg_Tiff", ifTiff},
    {"gif", "ToGif", "Gif", "pg_Gif", ifGif},    {"psd", "ToPsd", "Psd", "pg_Other", ifPsd},
};

TEST_F(MainFormTest, EachFormatButtonAndMenuItemSelectsItsPage) {
    for (bool byMenu : {false, true}) {
        for (const FormatCase& c : FormatCases) {
            SCOPED_TRACE(std::string(c.Name) + (byMenu ? " from the menu" : " from the button"));
            // Start from another format so that every choice is a change.
            Control<QAbstractButton>(c.Format == ifPng ? "ToJpeg" : "ToPng")->click();
            if (byMenu)
                Item(c.Item)->trigger();
            else
                Control<QAbstractButton>(c.Button)->click();
            EXPECT_EQ(Form->Format(), c.Format);
            EXPECT_EQ(ShownPage(), QString::fromLatin1(c.Page));
            EXPECT_TRUE(Control<QAbstractButton>(c.Button)->isChecked());
            EXPECT_TRUE(Item(c.Item)->isChecked());
            // PDF pages take the picture as it is: no resizing at all.
            EXPECT_EQ(Enabled("cb_originalSize"), c.Format != ifPdf);
            EXPECT_FALSE(Enabled("pgcl_resize")); // "Original Size" is ticked at start
            // The rename group stays enabled for every format here because no one-document switch
            // is ticked yet.
            EXPECT_TRUE(Enabled("gp_rename"));
        }
    }
}

// A button caption is "To " plus the menu caption, e.g. "To Jpeg" for the menu item "Jpeg".
TEST_F(MainFormTest, ButtonsAndMenuItemsCarryTheFormatNames) {
    for (const FormatCase& c : FormatCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Control<QAbstractButton>(c.Button)->text(),
                  QStringLiteral("To ") + QString::fromLatin1(c.Item));
        EXPECT_EQ(Item(c.Item)->text(), QString::fromLatin1(c.Item));
    }
    // Jpeg is the format chosen at start, and its page is shown.
    EXPECT_TRUE(Control<QAbstractButton>("ToJpeg")->isChecked());
    EXPECT_EQ(ShownPage(), QStringLiteral("pg_Jpg"));
}

// Traced: unticking Original Size enables resizing; PDF then disables both controls; Jpeg enables
// both again because the box is still unticked. With the box ticked, a trip through PDF leaves
// resizing disabled, so the state is worked out again from the box and not merely restored.
TEST_F(MainFormTest, ResizeControlsFollowOriginalSizeExceptForPdf) {
    Tick("cb_originalSize", false);
    EXPECT_TRUE(Enabled("pgcl_resize"));
    Control<QAbstractButton>("ToPdf")->click();
    EXPECT_FALSE(Enabled("cb_originalSize"));
    EXPECT_FALSE(Enabled("pgcl_resize"));
    Control<QAbstractButton>("ToJpeg")->click();
    EXPECT_TRUE(Enabled("cb_originalSize"));
    EXPECT_TRUE(Enabled("pgcl_resize"));
    Tick("cb_originalSize", true);
    Control<QAbstractButton>("ToPdf")->click();
    Control<QAbstractButton>("ToJpeg")->click();
    EXPECT_FALSE(Enabled("pgcl_resize"));
}

// Names the format button, the switch that writes all pictures into one file, and that file's name
// box.
struct OneDocumentCase {
    const char* Name;
    const char* Button;
    const char* Switch;
    const char* NameBox;
};

// Switching away to Jpeg re-enables renaming, and switching back disables it again while the
// switch stays ticked. So the rename group follows both the format and its switch.
TEST_F(MainFormTest, OneDocumentOutputsDisableRenaming) {
    const OneDocumentCase cases[] = {
        {"pdf in one document", "ToPdf", "cb_pdfInOne", "edt_pdfName"},
        {"tiff in one document", "ToTiff", "cb_tiffInOne", "edt_tiffName"},
        {"animated gif", "ToGif", "cb_animatedGif", "edt_gifName"},
    };
    for (const OneDocumentCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Control<QAbstractButton>(c.Button)->click();
        Tick(c.Switch, true);
        EXPECT_FALSE(Enabled("gp_rename"));
        EXPECT_TRUE(Enabled(c.NameBox));
        Control<QAbstractButton>("ToJpeg")->click();
        EXPECT_TRUE(Enabled("gp_rename"));
        Control<QAbstractButton>(c.Button)->click();
        EXPECT_FALSE(Enabled("gp_rename"));
        Tick(c.Switch, false);
        EXPECT_TRUE(Enabled("gp_rename"));
        EXPECT_FALSE(Enabled(c.NameBox));
    }
}

TEST_F(MainFormTest, MenusReadAsTheProgramShowsThem) {
    QStringList captions;
    for (QAction* item : Control<QMenu>("mni_File")->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // The trailing spaces belong to the captions and must match exactly; separators are written as
    // "-".
    EXPECT_EQ(captions, (QStringList{"&Add", "Add &Folder     ", "Add from &URL", "-",
                                     "R&emove         ", "&Remove All   ", "-", "Convert &to", "-",
                                     "Choose &Skin", "&Options", "-", "Ex&it"}));
    captions.clear();
    for (QAction* item : Control<QMenu>("mni_HelpMenu")->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"&Help", "-", "Submit &Feedback", "Home &Page", "&About"}));
    EXPECT_EQ(Item("mni_Alwaysshowdialogwhenconvertioniscompleted")->text(),
              QStringLiteral("Always show conversion completed dialog"));
    EXPECT_EQ(Item("mni_AlwaysShowTemplateDialog")->text(),
              QStringLiteral("Always show template dialog"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Orvelle Photo Watermark"));
}

TEST_F(MainFormTest, OptionSwitchesFollowTheSettingsAndAreKept) {
    QAction* always = Item("mni_Alwaysshowdialogwhenconvertioniscompleted");
    QAction* templates = Item("mni_AlwaysShowTemplateDialog");
    // The settings file of the fixture keeps the template dialog closed.
    EXPECT_TRUE(always->isChecked());
    EXPECT_FALSE(templates->isChecked());
    // Triggering a checkable action flips its check state.
    always->trigger();
    templates->trigger();
    EXPECT_FALSE(always->isChecked());
    EXPECT_TRUE(templates->isChecked());
    // The config is read only after the form has closed, so the stored values are what the form
    // left at closing.
    Form->close();
    TConfig config;
    ASSERT_TRUE(LoadConfig(ProgramDataFolder(Home) + QStringLiteral("config/"), config).ok());
    EXPECT_FALSE(config.AlwaysShow);
    // Ticking "Always show template dialog" is stored as DontShowTempDlg false, so that setting is
    // kept inverted.
    EXPECT_FALSE(config.DontShowTempDlg);
}

TEST_F(MainFormTest, DestinationControlsFollowSaveInSourceFolder) {
    auto* destination = Control<QComboBox>("Edit_Dir");
    // The destination starts at the temporary home's Pictures folder, with a trailing slash.
    EXPECT_EQ(destination->currentText(), Home.path() + QStringLiteral("/Pictures/"));
    EXPECT_FALSE(Enabled("btn_openDir")); // until the box's change handling runs
    // setEditText emits editTextChanged, so the box's handler runs: any non-empty text enables
    // Open and empty text disables it.
    destination->setEditText(QStringLiteral("/photos/out"));
    EXPECT_TRUE(Enabled("btn_openDir"));
    destination->setEditText(QString());
    EXPECT_FALSE(Enabled("btn_openDir"));

    Tick("cb_originalFolder", true);
    for (const char* name : {"lbl_desFolder", "Edit_Dir", "btn_Browse", "btn_openDir"})
        EXPECT_FALSE(Enabled(name)) << name;
    Tick("cb_originalFolder", false);
    // Unticking enables btn_openDir even though the box text is still empty from above, so this
    // path enables all four controls without the empty-text rule.
    for (const char* name : {"lbl_desFolder", "Edit_Dir", "btn_Browse", "btn_openDir"})
        EXPECT_TRUE(Enabled(name)) << name;
}

// Collects what the desktop was asked to open instead of starting a program.
class TOpenedUrls : public QObject {
    Q_OBJECT
public:
    // QDesktopServices now calls the Open slot for every file URL instead of starting a program.
    // The destructor removes the handler, so later tests see the default again.
    TOpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TOpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl& url) { Urls << url; }
};

class TOpenedAddresses : public QObject {
    Q_OBJECT
public:
    // The same capture for https addresses, used by the help commands and OpenAddress.
    TOpenedAddresses() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    ~TOpenedAddresses() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl& url) { Urls << url; }
};

// A valid address goes to the https handler and yields true. An address that cannot be opened
// yields false and a critical box whose text is "Can't open URL:" with the address joined
// directly, and whose buttons come from the third argument.
TEST(OpenAddress, OpensTheAddressOrSaysItCannot) {
    TOpenedAddresses opened;
    TQtHost host(nullptr);
    EXPECT_TRUE(
        OpenAddress(host, QStringLiteral("https://orvelle.example.org/help/"), TMsgButtons::Ok));
    EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl(QStringLiteral("https://orvelle.example.org/help/"))});

    TModalAnswerer answerer({PressBox(QMessageBox::Yes)});
    EXPECT_FALSE(OpenAddress(host, QStringLiteral("https://[broken"), TMsgButtons::Yes));
    EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral("Can't open URL:https://[broken")});
    EXPECT_EQ(answerer.Icons().front(), QMessageBox::Critical);
}

TEST_F(MainFormTest, OpenShowsAnExistingDestinationOrSaysItIsMissing) {
    TOpenedUrls opened;
    const QString folder = Home.path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    auto* destination = Control<QComboBox>("Edit_Dir");
    destination->setEditText(folder);
    Control<QPushButton>("btn_openDir")->click();
    // An existing folder is opened as a file URL built from its local path.
    EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(folder)});

    destination->setEditText(folder + QStringLiteral("/gone"));
    TModalAnswerer answerer({PressBox(QMessageBox::Ok)});
    Control<QPushButton>("btn_openDir")->click();
    EXPECT_EQ(answerer.Texts(),
              QStringList{QStringLiteral("The destination folder does't exist.")});
    EXPECT_EQ(answerer.Icons().front(), QMessageBox::Critical);
    // A missing folder shows a critical box and opens nothing, so the count stays at one.
    EXPECT_EQ(opened.Urls.size(), 1);
}

TEST_F(MainFormTest, BrowseStartsInTheBoxFolderOrTheLastAddedFolder) {
    const QString out = Home.path() + QStringLiteral("/out");
    const QString chosen = Home.path() + QStringLiteral("/chosen");
    QDir().mkpath(out);
    QDir().mkpath(chosen);
    auto* destination = Control<QComboBox>("Edit_Dir");
    QStringList startedIn;
    // Builds one modal answer: it records where the chooser started, checks that the subfolder
    // switch is hidden when picking a destination, selects the folder and presses OK.
    auto choose = [&](const QString& folder) {
        // The folder is captured by value because this callback runs long after choose has
        // returned.
        return [&startedIn, folder](QWidget* modal) {
            auto* chooser = qobject_cast<TselectFolderDlg*>(modal);
            startedIn << chooser->SelectedPath();
            EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select A Folder"));
            EXPECT_TRUE(chooser->findChild<QCheckBox*>(QStringLiteral("cb_traverse"))->isHidden());
            auto* tree = chooser->findChild<QTreeView*>(QStringLiteral("TreeView"));
            tree->setCurrentIndex(static_cast<QFileSystemModel*>(tree->model())->index(folder));
            PressNamed("btn_ok")(modal);
        };
    };
    // Answers are used in order: the first Browse picks chosen, the second picks out.
    TModalAnswerer answerer({choose(chosen), choose(out)});
    destination->setEditText(out);
    Control<QPushButton>("btn_Browse")->click();
    EXPECT_EQ(destination->currentText(), chosen);
    destination->setEditText(Home.path() + QStringLiteral("/gone"));
    Control<QPushButton>("btn_Browse")->click();
    // With the box naming a missing folder, the chooser starts in the home's Pictures folder,
    // written without a trailing slash.
    EXPECT_EQ(destination->currentText(), out);
    EXPECT_EQ(startedIn, (QStringList{out, Home.path() + QStringLiteral("/Pictures")}));
}

// One call switches the panels, the convert button and image, a format button and the whole menu
// bar together.
TEST_F(MainFormTest, SetControlsEnabledReachesEveryPanelAndTheMenu) {
    Form->SetControlsEnabled(false);
    for (const char* name :
         {"pgcl_Common", "panel_imageList", "gp_convert", "ToJpeg", "img_convert"})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_FALSE(Form->menuBar()->isEnabled());
    Form->SetControlsEnabled(true);
    for (const char* name :
         {"pgcl_Common", "panel_imageList", "gp_convert", "ToJpeg", "img_convert"})
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_TRUE(Form->menuBar()->isEnabled());
}

// A .skn file is applied as the application style sheet. A file of another kind is recorded as the
// chosen SkinName, but CurrentSkin and the applied sheet stay those of the .skn file.
TEST_F(MainFormTest, ChosenSkinIsKeptForTheRunAndLoadedByItsKind) {
    const QString sheet =
        Home.writeFile(QStringLiteral("skin/Plain.skn"), "QPushButton { color: #123456; }");
    const QString other = Home.writeFile(QStringLiteral("skin/Notes.txt"), "QWidget { }");
    Form->ChooseSkin(sheet);
    EXPECT_EQ(Form->SkinName(), sheet);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QPushButton { color: #123456; }"));
    Form->ChooseSkin(other);
    EXPECT_EQ(Form->SkinName(), other);
    EXPECT_EQ(CurrentSkin(), sheet);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QPushButton { color: #123456; }"));
}

TEST_F(MainFormTest, ListCommandsShow) {
    for (const char* name :
         {"mni_Add", "mni_AddFolder", "mni_AddFromURL", "mni_Remove", "mni_RemoveAll"})
        EXPECT_TRUE(Item(name)->isVisible()) << name;
    EXPECT_TRUE(Control<QMenu>("mni_HelpMenu")->menuAction()->isVisible());
}

TEST_F(MainFormTest, AddOffersTheProgramsFileTypesAndRemembersTheFolder) {
    const QString photos = Home.path() + QStringLiteral("/photos");
    const QStringList files{SaveJpeg(photos + QStringLiteral("/a.jpg"), 40, 30),
                            SaveJpeg(photos + QStringLiteral("/b.jpg"), 30, 40)};
    QStringList filters;
    QString startedIn;
    // Answers the Add dialog: it records the filters and the start folder, then selects two files
    // from photos by typing quoted names into the dialog's file name box and accepting.
    TModalAnswerer answerer({[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select images"));
        filters = dialog->nameFilters();
        startedIn = dialog->directory().absolutePath();
        dialog->setDirectory(photos);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"a.jpg\" \"b.jpg\""));
        static_cast<QDialog*>(dialog)->accept();
    }});
    Item("mni_Add")->trigger();
    // First wait for the dialog to be answered, then for the list's background work to finish
    // before reading paths.
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    ASSERT_TRUE(WaitForListWork(*Form));
    EXPECT_EQ(Form->ImageList().paths(), files);
    // The filters are the image filter in the built program folder, converted to Qt's filter form.
    EXPECT_EQ(filters, ImageFilterToQt(LoadImageFilter(BuiltProgramFolder()).Filter));
    EXPECT_EQ(startedIn, Home.path() + QStringLiteral("/Pictures"));

    Form->close();
    TConfig config;
    ASSERT_TRUE(LoadConfig(ProgramDataFolder(Home) + QStringLiteral("config/"), config).ok());
    // The folder the files came from is saved as OpenImageDir.
    EXPECT_EQ(config.OpenImageDir, photos);
}

// What File > Add cannot read, a FIFO or a picture beyond the decoding limits, is reported
// with why, never dropped in silence.
TEST_F(MainFormTest, AddReportsWhatItCannotTake) {
    const QString photos = Home.path() + QStringLiteral("/photos");
    const QString picture = SaveJpeg(photos + QStringLiteral("/a.jpg"), 40, 30);
    const QString fifo = photos + QStringLiteral("/pipe.jpg");
    // A named pipe with a .jpg name, readable and writable only by the owner.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // 400 megapixels announced by a header of 19 bytes.
    const QString bomb =
        Home.writeFile(QStringLiteral("photos/bomb.pgm"), "P5\n20000 20000\n255\n");
    // Each report row is collected as "path|reason" from the first two columns.
    QStringList rows;
    TModalAnswerer answerer(
        {[&](QWidget* modal) {
             auto* dialog = qobject_cast<QFileDialog*>(modal);
             ASSERT_NE(dialog, nullptr);
             dialog->setDirectory(photos);
             dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                 ->setText(QStringLiteral("\"pipe.jpg\" \"a.jpg\" \"bomb.pgm\""));
             static_cast<QDialog*>(dialog)->accept();
         },
         [&](QWidget* modal) {
             // The second modal is the report dialog. A missing list leaves rows empty instead of
             // crashing.
             const auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("lv1"));
             for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                 rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') +
                             list->topLevelItem(i)->text(1);
             PressNamed("btn_ok")(modal);
         }});
    Item("mni_Add")->trigger();
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    ASSERT_TRUE(WaitForListWork(*Form));
    // Only the readable picture joins the list. The report names the pipe first and then the
    // oversized picture, whose 20000 × 20000 = 400,000,000 pixels exceed the 250,000,000 limit.
    EXPECT_EQ(Form->ImageList().paths(), QStringList{picture});
    EXPECT_EQ(rows,
              (QStringList{fifo + QStringLiteral("|Invalid image"),
                           bomb + QStringLiteral("|The picture is too large: 20000 x 20000 "
                                                 "pixels (the limit is 250,000,000 pixels)")}));
}

TEST_F(MainFormTest, AddFolderTakesItsSubFoldersWhenAsked) {
    const QString photos = Home.path() + QStringLiteral("/photos");
    const QStringList files{SaveJpeg(photos + QStringLiteral("/a.jpg"), 40, 30),
                            SaveJpeg(photos + QStringLiteral("/sub/b.jpg"), 30, 40)};
    // Adding a folder shows the subfolder switch and hides New Folder. Ticking the switch brings
    // in sub/b.jpg as well.
    TModalAnswerer answerer({[&](QWidget* modal) {
        auto* chooser = qobject_cast<TselectFolderDlg*>(modal);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select A Folder"));
        auto* traverse = chooser->findChild<QCheckBox*>(QStringLiteral("cb_traverse"));
        EXPECT_FALSE(traverse->isHidden());
        EXPECT_TRUE(chooser->findChild<QPushButton*>(QStringLiteral("btn_newFolder"))->isHidden());
        auto* tree = chooser->findChild<QTreeView*>(QStringLiteral("TreeView"));
        tree->setCurrentIndex(static_cast<QFileSystemModel*>(tree->model())->index(photos));
        traverse->setChecked(true);
        PressNamed("btn_ok")(modal);
    }});
    Item("mni_AddFolder")->trigger();
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    ASSERT_TRUE(WaitForListWork(*Form));
    EXPECT_EQ(Form->ImageList().paths(), files);

    Form->close();
    TConfig config;
    ASSERT_TRUE(LoadConfig(ProgramDataFolder(Home) + QStringLiteral("config/"), config).ok());
    EXPECT_EQ(config.SelFolderDir, photos);
    // Both the chosen folder and the subfolder choice are saved.
    EXPECT_TRUE(config.Recursive);
}

TEST_F(MainFormTest, HelpCommandsAndStatusLinksOpenTheProgramsAddresses) {
    TOpenedAddresses opened;
    Item("mni_Help")->trigger();
    Item("mni_HomePage")->trigger();
    Item("mni_SubmitFeedback")->trigger();
    // The links are emitted with "#", yet fixed addresses are opened, so the labels' link text is
    // not used.
    Q_EMIT Control<QLabel>("llbl_SubmitFeedback")->linkActivated(QStringLiteral("#"));
    Q_EMIT Control<QLabel>("llbl_HomePage")->linkActivated(QStringLiteral("#"));
    const QString site = QStringLiteral("https://orvelle.example.org/");
    // Help opens help/, Home Page the site root, and both feedback commands open feedback/, in
    // trigger order.
    EXPECT_EQ(opened.Urls, (QList<QUrl>{QUrl(site + QStringLiteral("help/")), QUrl(site),
                                        QUrl(site + QStringLiteral("feedback/")),
                                        QUrl(site + QStringLiteral("feedback/")), QUrl(site)}));

    QString title;
    // The About dialog is accepted straight away; only its title is checked.
    TModalAnswerer answerer({[&](QWidget* modal) {
        title = modal->windowTitle();
        static_cast<QDialog*>(modal)->accept();
    }});
    Item("mni_About")->trigger();
    EXPECT_EQ(title, QStringLiteral("About Orvelle Photo Watermark"));
}

TEST(MainFormWithoutProgramInfo, HelpCommandsSayTheProgramDataIsInvalid) {
    TTempHome home;
    WriteQuietConfig(home);
    // Start-up reports the missing program data and profile library first.
    TModalAnswerer answerer({PressBox(QMessageBox::Ok), PressBox(QMessageBox::Ok)});
    TMainForm form(ProgramFolderWithout(home, false));
    ASSERT_TRUE(answerer.Done());
    for (const char* name : {"mni_Help", "mni_HomePage", "mni_SubmitFeedback", "mni_About"}) {
        SCOPED_TRACE(name);
        // One answer is queued before each trigger because the box is modal and would block the
        // trigger call.
        answerer.Add(PressBox(QMessageBox::Ok));
        form.findChild<QAction*>(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(answerer.Texts().back(), QStringLiteral("Invalid program data."));
    }
    // Two start-up boxes plus one box for each of the four commands make 6.
    EXPECT_EQ(answerer.Texts().size(), 6);
}

TEST_F(MainFormTest, ExitClosesTheWindow) {
    Form->show();
    // The window is exposed first, so the hidden state afterwards comes from Exit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Item("mni_Exit")->trigger();
    EXPECT_FALSE(Form->isVisible());
}
} // namespace

#include "TestMainForm.moc"
