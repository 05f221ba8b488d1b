/*
 * Tests how a TMainForm starts and shuts down against a temporary home folder. It covers the
 * folders a first start creates and what shutdown leaves in the temporary folder. It covers the
 * message boxes and fallbacks when program information, the profile library, the log folder or the
 * profile store cannot be used. It also covers the round trip of the settings file, an unreadable
 * settings file that is set aside, the template dialog shown at first display, and template
 * thumbnails that decode watermark pictures through the engine and its decode limits. Message
 * boxes and dialogs are answered by TModalAnswerer steps, which are queued before the call that
 * opens them.
 */
#include "mainwindow/MainForm.h"
#include "mainwindow/TempFiles.h"

#include "engine/ImageManager.h"
#include "settings/Config.h"
#include "templates/StarterTemplates.h"
#include "templates/TemplateManager.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
const QString DataName = QStringLiteral("Orvelle Photo Watermark");

// Runs the test in a working folder of its own: without program information the log lands
// there.
class WorkingFolder {
public:
    // The current folder is saved before it is changed, and the destructor restores it. A later
    // test therefore does not inherit this case's working folder, where a fallback log may be
    // written.
    explicit WorkingFolder(const QString& folder) : FSaved(QDir::currentPath()) {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(FSaved); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString FSaved;
};

// The tree with the files of the starter templates, which a start writes into the templates
// folder it creates.
QStringList WithStarters(QStringList tree) {
    // A tree without a templates folder gets nothing added. The start that ends early expects only
    // {"profile"}, and no starters are written for it.
    if (!tree.contains(QStringLiteral("templates")))
        return tree;
    tree << QStringLiteral("templates/Orvelle mark.png");
    for (const QString& name : StarterTemplateNames())
        tree << QStringLiteral("templates/") + name + QStringLiteral(".jpg")
             << QStringLiteral("templates/") + name + QStringLiteral(".xml");
    // Sorting puts the appended starter files among the given entries in name order.
    tree.sort();
    return tree;
}

TEST(Startup, FirstRunCreatesTheListedFoldersAndShutdownEmptiesTheTemporaryFolder) {
    TTempHome home;
    const QString temp = TempFolder();
    EXPECT_EQ(temp, home.tempDir() + QStringLiteral("/Temps/Orvelle Photo Watermark/"));
    home.writeFile(QStringLiteral("tmp/Temps/Orvelle Photo Watermark/left.tmp"), "x");
    home.writeFile(QStringLiteral("tmp/Temps/Orvelle Photo Watermark/.hidden"), "x");
    home.writeFile(QStringLiteral("tmp/Temps/Orvelle Photo Watermark/kept/inner.tmp"), "x");

    auto form = std::make_unique<TMainForm>(BuiltProgramFolder());
    ASSERT_FALSE(form->Terminated());
    const QString data = ProgramDataFolder(home);
    // The images folder is only remembered, never created.
    EXPECT_EQ(TreeOf(data), WithStarters({"config", "log", "log/log.txt", "profile",
                                          "profile/preset", "templates"}));
    // The log file exists after start but is empty: nothing is written to it by a clean start.
    EXPECT_EQ(QFileInfo(data + QStringLiteral("log/log.txt")).size(), 0);
    EXPECT_EQ(form->AppFolders().Images, data + QStringLiteral("images/"));

    form->close();
    // config.ini appears only after close, so settings are written at shutdown and not at start.
    EXPECT_EQ(TreeOf(data), WithStarters({"config", "config/config.ini", "log", "log/log.txt",
                                          "profile", "profile/preset", "templates"}));
    EXPECT_EQ(TreeOf(temp), (QStringList{"kept", "kept/inner.tmp"}));
}

// One failing-start scenario, together with everything it is expected to produce.
struct FallbackCase {
    const char* Name;
    bool ProgramInfo;
    bool Library;
    const char* Blocked; // a file where the program expects a folder
    // Expected message box texts, in order. A "%1" in a text is replaced by the program folder
    // before it is compared.
    QStringList Messages;
    bool Terminated;
    // Whether a log.txt is expected in the working folder instead of the data folder's log folder.
    bool LogInWorkingFolder;
    // Expected data folder entries before starters are added. The Blocked entry is removed from
    // both sides before the comparison.
    QStringList Tree;
};

TEST(Startup, FallbacksWhenSomethingIsMissing) {
    // Example: in "profile store not usable" a file named profile blocks the folder. The start
    // shows one message and ends. WithStarters({"profile"}) adds nothing because there is no
    // templates entry. Removing "profile" then leaves an empty expected tree, so the failed start
    // must create no other entry.
    const FallbackCase cases[] = {
        {"no program information",
         false,
         false,
         nullptr,
         {QStringLiteral("Can't load program data.\n\rCheck file \"%1data/const.dat\" exists."),
          QStringLiteral("Can't load ProfileManager.dll")},
         false,
         true,
         {"config", "profile", "profile/preset", "templates"}},
        {"profile library missing",
         true,
         false,
         nullptr,
         {QStringLiteral("Can't load ProfileManager.dll")},
         false,
         false,
         {"config", "log", "log/log.txt", "profile", "profile/preset", "templates"}},
        {"log folder not creatable",
         true,
         true,
         "log",
         {},
         false,
         true,
         {"config", "profile", "profile/preset", "templates"}},
        {"profile store not usable",
         true,
         true,
         "profile",
         {QStringLiteral("Can't init ProfileManager")},
         true,
         false,
         {"profile"}},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempHome home;
        // Declared before the form, so the working folder is already current when the start falls
        // back to writing log.txt there.
        const WorkingFolder working(home.path() + QStringLiteral("/work"));
        const QString data = ProgramDataFolder(home);
        if (c.Blocked)
            home.writeFile(QStringLiteral(".local/share/Orvelle Photo Watermark/") +
                               QLatin1String(c.Blocked),
                           "not a folder");
        // Cases that lack the library get a program folder from ProgramFolderWithout;
        // c.ProgramInfo tells it whether the program information stays.
        const QString program =
            c.Library ? BuiltProgramFolder() : ProgramFolderWithout(home, c.ProgramInfo);
        QStringList expected;
        for (const QString& message : c.Messages)
            expected << (message.contains(QLatin1String("%1")) ? message.arg(program) : message);

        TModalAnswerer answerer;
        // One Ok press is queued for each expected message. Each box is then answered in turn, and
        // Texts records what the boxes said.
        for (qsizetype i = 0; i < expected.size(); ++i)
            answerer.Add(PressBox(QMessageBox::Ok));
        auto form = std::make_unique<TMainForm>(program);
        EXPECT_EQ(answerer.Texts(), expected);
        EXPECT_EQ(form->Terminated(), c.Terminated);
        EXPECT_EQ(form->ProgramInfo().has_value(), c.ProgramInfo);
        // The relative name resolves against the folder set by WorkingFolder.
        EXPECT_EQ(QFileInfo::exists(QStringLiteral("log.txt")), c.LogInWorkingFolder);
        // The form is destroyed before the data folder is listed, so anything done at destruction
        // is already in the tree.
        form.reset();
        QStringList tree = TreeOf(data);
        // The blocking file was written by the test and not by the program, so it is kept out of
        // both lists.
        tree.removeAll(QLatin1String(c.Blocked));
        QStringList expectedTree = WithStarters(c.Tree);
        expectedTree.removeAll(QLatin1String(c.Blocked));
        // Settings are written when the window closes, and never by a start-up that ended.
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("config/config.ini")));
        EXPECT_EQ(tree, expectedTree);
    }
}

TEST(Startup, SettingsFileRoundTrips) {
    TTempHome home;
    const QString a = home.path() + QStringLiteral("/out/a");
    const QString b = home.path() + QStringLiteral("/out/b");
    const QString logos = home.path() + QStringLiteral("/logos");
    const QString photos = home.path() + QStringLiteral("/photos");
    // Folder b is left uncreated: only a, the logo folder and the photo folder exist on disk.
    for (const QString& folder : {a, logos, photos})
        QDir().mkpath(folder);
    TConfig written;
    written.RecentFolders = {a, b};
    written.AlwaysShow = false;
    written.DontShowTempDlg = true;
    written.WatermarkImageDir = logos;
    written.OpenImageDir = photos;
    written.SelFolderDir = photos;
    written.Recursive = true;
    written.DesFolderDir = a;
    const QString configFolder = ProgramDataFolder(home) + QStringLiteral("config/");
    // The settings are written directly, before any form exists, so the start below reads them
    // rather than defaults.
    ASSERT_TRUE(SaveConfig(configFolder, written).ok());

    auto form = std::make_unique<TMainForm>(BuiltProgramFolder());
    auto* destination = ChildNamed<QComboBox>(form.get(), "Edit_Dir");
    EXPECT_EQ(destination->currentText(), a);
    // Both recent folders fill the destination box, and the first one, a, is the current text.
    EXPECT_EQ(destination->count(), 2);
    EXPECT_TRUE(ChildNamed<QPushButton>(form.get(), "btn_openDir")->isEnabled());
    EXPECT_FALSE(ChildNamed<QAction>(form.get(), "mni_Alwaysshowdialogwhenconvertioniscompleted")
                     ->isChecked());
    // DontShowTempDlg true shows up as this action unchecked: the stored flag and the menu check
    // are inverses.
    EXPECT_FALSE(ChildNamed<QAction>(form.get(), "mni_AlwaysShowTemplateDialog")->isChecked());
    form->close();

    // Defaults are the starting point, and LoadConfig overwrites them with what the closing form
    // wrote.
    TConfig read = DefaultConfig(GetAppFolders(nullptr), QString());
    ASSERT_TRUE(LoadConfig(configFolder, read).ok());
    EXPECT_EQ(read.RecentFolders, written.RecentFolders);
    EXPECT_EQ(read.AlwaysShow, written.AlwaysShow);
    EXPECT_EQ(read.DontShowTempDlg, written.DontShowTempDlg);
    EXPECT_EQ(read.WatermarkImageDir, written.WatermarkImageDir);
    EXPECT_EQ(read.OpenImageDir, written.OpenImageDir);
    EXPECT_EQ(read.SelFolderDir, written.SelFolderDir);
    EXPECT_EQ(read.Recursive, written.Recursive);
    EXPECT_EQ(read.DesFolderDir, written.DesFolderDir);
}

// A settings file the window cannot read is kept aside, the user is told once at the start,
// and the settings written at the end go to a fresh file beside it.
TEST(Startup, AnUnreadableSettingsFileIsKeptAndNamed) {
    TTempHome home;
    const QString configFolder = ProgramDataFolder(home) + QStringLiteral("config/");
    // The length is passed explicitly because the literal holds a NUL. The count is 9 for
    // "[Folder]\n", 18 for "Folder0=/out/kept\n" and 2 for the last two bytes, 29 in all.
    const QByteArray garbage("[Folder]\nFolder0=/out/kept\n\x00\xff", 29);
    QDir().mkpath(configFolder);
    QFile file(configFolder + QStringLiteral("config.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    TModalAnswerer answerer;
    answerer.Add(PressBox(QMessageBox::Ok));
    auto form = std::make_unique<TMainForm>(BuiltProgramFolder());
    // Only one box is expected, a warning, even though the file is unreadable for the whole
    // session.
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_TRUE(answerer.Texts()[0].contains(QStringLiteral("could not be read")))
        << answerer.Texts()[0].toStdString();
    EXPECT_EQ(answerer.Icons(), std::vector<QMessageBox::Icon>{QMessageBox::Warning});
    form->close();
    form.reset();

    // Exactly one file named config.ini.<something> must exist beside the fresh config.ini. The
    // warning names it by its full path, and it holds the unchanged original bytes.
    const QStringList aside = QDir(configFolder).entryList({QStringLiteral("config.ini.*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(answerer.Texts()[0].contains(configFolder + aside[0]));
    QFile kept(configFolder + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    TConfig read = DefaultConfig(GetAppFolders(nullptr), QString());
    const TResult<QString> again = LoadConfig(configFolder, read);
    ASSERT_TRUE(again.ok());
    // The fresh file written at close loads without trouble: its result carries an empty text.
    EXPECT_TRUE(again.value().isEmpty()) << again.value().toStdString();
}

// A text watermark stored as a template of that name in the templates folder.
void SaveTextTemplate(const TTempHome& home, const QString& name) {
    // Initializing the manager on the templates folder makes that folder exist. A later start
    // therefore treats it as existing and writes no starters beside the saved template.
    TKoTemplateManager store;
    ASSERT_TRUE(store
                    .Initialize(ProgramDataFolder(home) + QStringLiteral("templates/"),
                                BuiltProgramFolder() + QStringLiteral("data/default.jpg"))
                    .ok());
    TWatermarkInfo settings;
    settings.TwmInfo.emplace();
    settings.TwmInfo->TextInfo.Text = QStringList{QStringLiteral("(c) Orvelle")};
    ASSERT_TRUE(store.SaveTemplate(name, settings, nullptr).ok());
}

bool ShowAndSettle(TMainForm& form) {
    form.show();
    // Returns whether the window got exposed; the template dialog is only expected once the window
    // has been shown.
    return QTest::qWaitForWindowExposed(&form);
}

TEST(Startup, TemplateDialogAtFirstDisplayAppliesTheChosenTemplate) {
    TTempHome home;
    SaveTextTemplate(home, QStringLiteral("Logo"));
    TMainForm form(BuiltProgramFolder());
    QStringList shown;
    // The step records the captions the dialog lists and checks that Load is enabled. It ticks
    // cb_show and confirms with btn_Ok.
    TModalAnswerer answerer({[&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Templates"));
        auto* list = ChildNamed<QListWidget>(modal, "iem");
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        EXPECT_TRUE(ChildNamed<QPushButton>(modal, "btn_Ok")->isEnabled());
        ChildNamed<QCheckBox>(modal, "cb_show")->setChecked(true);
        PressNamed("btn_Ok")(modal);
    }});
    ASSERT_TRUE(ShowAndSettle(form));
    // Waiting for no active modal widget as well ensures the dialog has closed and its choice has
    // been applied before the form is inspected.
    ASSERT_TRUE(WaitFor([&] { return answerer.Done() && !QApplication::activeModalWidget(); }));
    // Only "Logo" is listed, because the templates folder already existed when the form started,
    // so no starters were added.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Logo")});
    ASSERT_TRUE(form.GatherWatermarkInfo(true).has_value());
    ASSERT_TRUE(form.GatherWatermarkInfo(true)->TwmInfo.has_value());
    EXPECT_EQ(form.GatherWatermarkInfo(true)->TwmInfo->TextInfo.Text,
              QStringList{QStringLiteral("(c) Orvelle")});
    // Ticking cb_show in the dialog clears this menu action. That is why the next start below
    // shows no dialog.
    EXPECT_FALSE(ChildNamed<QAction>(&form, "mni_AlwaysShowTemplateDialog")->isChecked());
    EXPECT_TRUE(ChildNamed<QAbstractButton>(&form, "ToJpeg")->isChecked());
    form.close();

    // The choice is kept: the next start opens no dialog. The dialog would open in the call
    // that showing the window queues; a call queued after it runs once that one has opened
    // its dialog or returned.
    TMainForm next(BuiltProgramFolder());
    TModalAnswerer unexpected({[](QWidget* modal) { modal->close(); }});
    next.show();
    bool startupDone = false;
    QMetaObject::invokeMethod(
        &next, [&] { startupDone = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return startupDone; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_FALSE(unexpected.Done());
    // No template was applied in this second window, so no watermark info is gathered.
    EXPECT_FALSE(next.GatherWatermarkInfo(true).has_value());
}

TEST(Startup, TemplateDialogWithoutTemplatesOffersOnlyCancel) {
    TTempHome home;
    // A templates folder that exists already gets no starters.
    QDir().mkpath(ProgramDataFolder(home) + QStringLiteral("templates"));
    TMainForm form(BuiltProgramFolder());
    bool loadEnabled = true;
    TModalAnswerer answerer({[&](QWidget* modal) {
        // loadEnabled starts true, so the EXPECT_FALSE below can only pass if this step actually
        // ran and saw the button disabled.
        loadEnabled = ChildNamed<QPushButton>(modal, "btn_Ok")->isEnabled();
        PressNamed("btn_Cancel")(modal);
    }});
    ASSERT_TRUE(ShowAndSettle(form));
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_FALSE(loadEnabled);
    EXPECT_FALSE(form.GatherWatermarkInfo(true).has_value());
    // Cancelling leaves the "always show" choice on, unlike the confirmed dialog in the previous
    // test.
    EXPECT_TRUE(ChildNamed<QAction>(&form, "mni_AlwaysShowTemplateDialog")->isChecked());
}

// Template thumbnails read watermark pictures as a conversion does: a red TIFF logo, which
// Qt's own readers here cannot read, shows in the middle of the thumbnail, and the engine's
// decode limits refuse it just as a conversion would.
TEST(Startup, TemplateThumbnailsReadWatermarkPicturesAsAConversionDoes) {
    TTempHome home;
    // Quiet settings keep the template dialog from opening at start, so no answerer is needed
    // here.
    WriteQuietConfig(home);
    const QString logo = home.path() + QStringLiteral("/logo.tif");
    // The picture is a 60×60 solid red logo, written as a TIFF file.
    SolidPicture(60, 60, {255, 0, 0}).write_to_file(logo.toUtf8().constData());
    TMainForm form(BuiltProgramFolder());
    ASSERT_TRUE(form.Engine() && form.TemplateManager());
    TWatermarkInfo settings;
    settings.IwmInfo.emplace();
    settings.IwmInfo->ImageFileName = logo;
    settings.IwmInfo->Opacity = 100;
    const struct {
        const char* Name;
        TDecodeLimits Limits;
        bool Red;
    } cases[] = {
        {"within the limits", {}, true},
        {"above the pixel limit", {100, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The limits are set on the form's engine before each render, so the thumbnail is rendered
        // with this case's limits.
        form.Engine()->SetDecodeLimits(c.Limits);
        const QString thumb = home.path() + QStringLiteral("/thumb.jpg");
        ASSERT_TRUE(form.TemplateManager()->RenderTemplateThumb(thumb, &settings).ok());
        const QImage picture(thumb);
        ASSERT_FALSE(picture.isNull());
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        // The thresholds allow for JPEG loss in the thumbnail. When the logo is refused, the
        // middle pixel is not red, so the case expects false.
        EXPECT_EQ(middle.red() > 200 && middle.green() < 60 && middle.blue() < 60, c.Red)
            << middle.name().toStdString();
    }
}
} // namespace
