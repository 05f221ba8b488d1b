/*
 * Exercises the convert command end to end on a window in a temporary home. A test adds pictures,
 * waits for the list work, types a destination into the editable combo box and calls ConvertClick.
 * TModalAnswerer answers message boxes and the completion dialog as they open, and WaitForRun
 * polls Converting() until the background run ends. Checks then read the recorded texts, the files
 * written, the remembered folders and the saved settings. ReadOnlyFolder provides folders that
 * cannot be written, and TOpenedFolders catches requests to open a folder on the desktop.
 */
#include "mainwindow/MainForm.h"

#include "engine/ui/ProcessDlg.h"
#include "engine/ui/QtHost.h"
#include "imagelist/ImageListModel.h"
#include "settings/Config.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <iostream>
#include <memory>

namespace {
// One minute for a run to end, far above WaitFor's default, because the large pictures take a
// while.
constexpr int RunTimeoutMs = 60000;

// Message texts are compared exactly, including the "\r\n" line breaks and the trailing space of
// the question.
const QString ForbiddenMessage =
    QStringLiteral("Output file name can not contain any of the following characters: "
                   "\\/:*?\"<>|");
const QString EmptyPatternMessage = QStringLiteral("Please input valid output file name");
const QString EmptyFolderMessage =
    QStringLiteral("The specified destination folder can't be empty.");
const QString AccessDeniedMessage =
    QStringLiteral("Access is denied.\r\nWe recommend you change a Directory to save image(s).");
const QString MissingFolderQuestion = QStringLiteral(
    "The specified destination folder does not exist.\r\nDo you want to create it? ");
const QString CreateFailedMessage = QStringLiteral(
    "Failed to create specified folder.\r\nWe recommend you change a Directory to save image(s).");

// A photograph-sized picture that takes a while to convert, so a run can be stopped half way.
QString SaveLargeJpeg(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // A 6000×4000 coordinate image: band 0 holds x and band 1 holds y.
    const vips::VImage xy = vips::VImage::xyz(6000, 4000);
    // (x + y) mod 256 as bytes gives a diagonal gradient; pixel (300, 10) becomes 310 % 256 = 54.
    const vips::VImage gray = ((xy[0] + xy[1]) % 256).cast(VIPS_FORMAT_UCHAR);
    // Joining the gray band with two copies of itself gives three equal bands, tagged sRGB so the
    // file is saved as a colour JPEG.
    gray.bandjoin({gray, gray})
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .jpegsave(path.toLocal8Bit().constData());
    return path;
}

QStringList FilesIn(const QString& folder) {
    // Files only, hidden ones included, sorted by name so lists compare in a fixed order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Collects the folders the desktop was asked to open.
class TOpenedFolders : public QObject {
    Q_OBJECT
public:
    // Makes this object the handler for file URLs, so QDesktopServices::openUrl calls Open instead
    // of launching a file manager. A scheme has one handler, so the destructor removes it.
    TOpenedFolders() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TOpenedFolders() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl& url) { Urls << url; }
};

// A read-only file system: folders in it exist but cannot be written or created.
class ReadOnlyFolder {
public:
    // The folder is created first because mount needs an existing mount point.
    explicit ReadOnlyFolder(const QString& folder) : FFolder(folder) {
        QDir().mkpath(folder);
        // Mounting needs privileges. When it fails, FMounted stays false and callers skip the row
        // instead of failing. The size option keeps the tmpfs tiny.
        FMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY,
                           "size=64k") == 0;
    }
    ~ReadOnlyFolder() {
        // MNT_DETACH unmounts lazily, so the unmount goes through even if something still uses the
        // folder.
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
    }
    // Not copyable, so exactly one object unmounts the folder.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Mounted() const { return FMounted; }

private:
    QString FFolder;
    bool FMounted = false;
};

class ConvertTest : public TWindowTest {
protected:
    // Fixed subfolders of the home; SaveJpeg and CameraPhotos create the source folder as they
    // write into it.
    QString Out() const { return Home.path() + QStringLiteral("/out"); }
    QString Sources() const { return Home.path() + QStringLiteral("/photos"); }
    void SetDestination(const QString& folder) const {
        // setEditText only changes the typed text and adds no item, so the list of recent folders
        // changes only when a run records one.
        ChildNamed<QComboBox>(Form.get(), "Edit_Dir")->setEditText(folder);
    }
    QStringList Recent() const {
        auto* box = ChildNamed<QComboBox>(Form.get(), "Edit_Dir");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    bool WaitForRun() const {
        // A check that fails before any run starts also leaves Converting false, so this returns
        // true at once in that case.
        return WaitFor([&] { return !Form->Converting(); }, RunTimeoutMs);
    }
    // Answers the completion dialog with a button, keeping what it said.
    TModalAnswerer::Step Completed(const char* button) {
        // Records the label text, whether Yes is shown (isHidden, so a hidden parent does not
        // count) and the No caption, then presses the named button. The step captures this, so it
        // must run while the fixture lives.
        return [this, button](QWidget* modal) {
            CompletedInfo = ChildNamed<QLabel>(modal, "lbl_info")->text();
            CompletedYesShown = !ChildNamed<QPushButton>(modal, "btn_yes")->isHidden();
            CompletedNoCaption = ChildNamed<QPushButton>(modal, "btn_no")->text();
            PressNamed(button)(modal);
        };
    }

    QString CompletedInfo;
    bool CompletedYesShown = false;
    QString CompletedNoCaption;
};

// One row of the checks table: rename settings, where to convert, the answers in order, the
// expected texts, whether the rename page ends up shown, and whether the image converts.
struct CheckCase {
    const char* Name;
    TRenameInfo Rename;
    const char* Destination; // under the home; "ro:" marks a folder in a read-only file system
    std::deque<TModalAnswerer::Step> Answers;
    QStringList Messages;
    bool RenamePageShown;
    bool Converted;
};

TEST_F(ConvertTest, ChecksGiveTheirMessagesInOrder) {
    Form->AddSelectedImages({SaveJpeg(Sources() + QStringLiteral("/a.jpg"), 40, 30)});
    WaitForListWork(*Form);
    // Without an image, Convert would open the add dialog instead of running the checks.
    ASSERT_EQ(Form->ImageList().count(), 1);
    // Original names pass the pattern check, so these rows reach the folder checks.
    const TRenameInfo originalName{rpOriginalName, QStringLiteral("{Original_Name}"), false};
    // Rows run in order on one window and one list. A folder created by one row would stay for the
    // rows after it.
    const CheckCase cases[] = {
        // The rename pattern is checked before the folder, so each row shows one message.
        {"empty custom pattern",
         {rpCustom, QString(), false},
         "",
         {PressBox(QMessageBox::Ok)},
         {EmptyPatternMessage},
         true,
         false},
        {"forbidden character",
         {rpCustom, QStringLiteral("a?b"), false},
         "missing",
         {PressBox(QMessageBox::Ok)},
         {ForbiddenMessage},
         true,
         false},
        {"empty folder",
         originalName,
         "",
         {PressBox(QMessageBox::Yes)},
         {EmptyFolderMessage},
         false,
         false},
        {"unwritable folder",
         originalName,
         "ro:",
         {PressBox(QMessageBox::Ok)},
         {AccessDeniedMessage},
         false,
         false},
        {"missing folder, not created",
         originalName,
         "missing",
         {PressBox(QMessageBox::No)},
         {MissingFolderQuestion},
         false,
         false},
        {"missing folder that cannot be created",
         originalName,
         "ro:/missing",
         {PressBox(QMessageBox::Yes), PressBox(QMessageBox::Ok)},
         {MissingFolderQuestion, CreateFailedMessage},
         false,
         false},
        {"missing folder, created",
         originalName,
         "created",
         {PressBox(QMessageBox::Yes), Completed("btn_no")},
         {MissingFolderQuestion},
         false,
         true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // An empty destination stays empty; any other becomes a path under the home. A "ro:" row
        // is placed under the mount, so "ro:/missing" becomes home + "/ro/missing".
        QString destination = QString::fromLatin1(c.Destination);
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (destination.startsWith(QLatin1String("ro:"))) {
            // A new mount for each such row, unmounted when readOnly goes out of scope at the end
            // of the turn.
            readOnly = std::make_unique<ReadOnlyFolder>(Home.path() + QStringLiteral("/ro"));
            if (!readOnly->Mounted()) {
                std::cout << "cannot mount a read-only tmpfs here; row skipped\n";
                continue;
            }
            destination = Home.path() + QStringLiteral("/ro") + destination.mid(3);
        } else if (!destination.isEmpty()) {
            destination = Home.path() + QLatin1Char('/') + destination;
        }
        Form->SetRenameInfo(c.Rename);
        SetDestination(destination);
        // Starting on page 0 shows whether a rename failure switched to the rename page.
        ChildNamed<QStackedWidget>(Form.get(), "pgcl_Common")->setCurrentIndex(0);
        // Cleared so that a row which never reaches the completion dialog compares against an
        // empty string.
        CompletedInfo.clear();
        // The row's steps are copied in, and this answerer lasts only for this turn.
        TModalAnswerer answerer(c.Answers);
        Form->ConvertClick();
        ASSERT_TRUE(WaitForRun());
        // Every planned answer must have been used, so a dialog that never opened fails the row.
        ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
        EXPECT_EQ(answerer.Texts(), c.Messages);
        EXPECT_EQ(
            ChildNamed<QStackedWidget>(Form.get(), "pgcl_Common")->currentWidget()->objectName(),
            c.RenamePageShown ? QStringLiteral("pg_Rename") : QStringLiteral("pg_format"));
        EXPECT_EQ(CompletedInfo,
                  c.Converted ? QStringLiteral("1/1 image(s) are converted.") : QString());
        // Checked only for real folders outside the mount: after the row, the folder exists
        // exactly when the image was converted.
        if (!destination.isEmpty() && !readOnly) {
            EXPECT_EQ(QFileInfo(destination).isDir(), c.Converted);
        }
    }
}

// Whether to make a missing destination is a question, asked as one.
TEST_F(ConvertTest, MissingDestinationIsAskedWithAQuestionIcon) {
    Form->AddSelectedImages({SaveJpeg(Sources() + QStringLiteral("/a.jpg"), 40, 30)});
    WaitForListWork(*Form);
    SetDestination(Home.path() + QStringLiteral("/missing"));
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // This step reads the box's window title, which the answerer does not record, then answers No.
    TModalAnswerer answerer({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        PressBox(QMessageBox::No)(modal);
    }});
    Form->ConvertClick();
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(answerer.Texts(), QStringList{MissingFolderQuestion});
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(title, QStringLiteral("Confirm"));
}

TEST_F(ConvertTest, TwoPhotosConvertAndTheDestinationIsRemembered) {
    // Real camera pictures from the shared data; the test is skipped where they are absent.
    const QStringList photos =
        CameraPhotos(Sources(), {QStringLiteral("Canon_40D.jpg"), QStringLiteral("Nikon_D70.jpg")});
    if (photos.isEmpty())
        GTEST_SKIP() << "camera photographs not found";
    Form->AddSelectedImages(photos);
    WaitForListWork(*Form);
    ASSERT_EQ(Form->ImageList().count(), 2);
    QDir().mkpath(Out());
    SetDestination(Out());
    // Set up before the run, so the folder-opening request from the Yes button is caught here.
    TOpenedFolders opened;

    TModalAnswerer answerer({Completed("btn_yes")});
    Form->ConvertClick();
    // The run is under way and the window waits for it without blocking.
    EXPECT_TRUE(Form->Converting());
    // Read right after ConvertClick returns, before any event runs. This shows the run continues
    // in the background while the convert group is disabled.
    EXPECT_FALSE(ChildNamed<QWidget>(Form.get(), "gp_convert")->isEnabled());
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(CompletedInfo, QStringLiteral("2/2 image(s) are converted."));
    EXPECT_TRUE(CompletedYesShown);
    // Outputs keep their original names and format.
    EXPECT_EQ(FilesIn(Out()), (QStringList{"Canon_40D.jpg", "Nikon_D70.jpg"}));
    EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(Out())});
    EXPECT_TRUE(ChildNamed<QWidget>(Form.get(), "gp_convert")->isEnabled());
    // A single remembered folder, since the home started with none.
    EXPECT_EQ(Recent(), QStringList{Out()});
}

TEST_F(ConvertTest, CancelAfterConfirmationReportsTheImagesFinishedBeforeIt) {
    // Two small images come first, then three large ones. The bar reaches 2 quickly, and the run
    // is still busy when it is cancelled.
    QStringList sources = {SaveJpeg(Sources() + QStringLiteral("/1.jpg"), 64, 48),
                           SaveJpeg(Sources() + QStringLiteral("/2.jpg"), 64, 48)};
    const QString large = SaveLargeJpeg(Sources() + QStringLiteral("/3.jpg"));
    for (const char* name : {"4.jpg", "5.jpg"}) {
        QFile::copy(large, Sources() + QLatin1Char('/') + QLatin1String(name));
        sources << Sources() + QLatin1Char('/') + QLatin1String(name);
    }
    // The list is [1, 2, 4, 5]; inserting at index 2 gives [1, 2, 3, 4, 5], so the large ones
    // follow the small ones.
    sources.insert(2, large);
    Form->AddSelectedImages(sources);
    WaitForListWork(*Form);
    ASSERT_EQ(Form->ImageList().count(), 5);
    QDir().mkpath(Out());
    SetDestination(Out());

    // Yes answers the stop question that Cancel raises; the completion dialog comes next.
    TModalAnswerer answerer({PressBox(QMessageBox::Yes), Completed("btn_no")});
    Form->ConvertClick();
    QProgressBar* gauge = nullptr;
    // The progress dialog may not exist yet, so it is looked up on each poll. A value of 2 or more
    // means at least two images are done.
    ASSERT_TRUE(WaitFor(
        [&] {
            TprocessDlg* progress = Form->Host().ProgressDialog();
            gauge = progress ? progress->findChild<QProgressBar*>(QStringLiteral("sg_progress"))
                             : nullptr;
            return gauge && gauge->value() >= 2;
        },
        RunTimeoutMs));
    // Cancel opens the question box, and the answerer's first step presses Yes in it.
    ChildNamed<QPushButton>(Form->Host().ProgressDialog(), "btn_cancel")->click();
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(answerer.Texts().front(),
              QStringLiteral("Are you sure you want to stop converting?"));
    const QStringList written = FilesIn(Out());
    // Both small images are written, and fewer than five because the run stopped. The dialog's
    // count must match the files on disk: three files give "3/5 image(s) are converted.".
    EXPECT_GE(written.size(), 2);
    EXPECT_LT(written.size(), 5);
    EXPECT_EQ(CompletedInfo, QStringLiteral("%1/5 image(s) are converted.").arg(written.size()));
}

// A one-document output counts the pictures that went into it and names the document.
TEST_F(ConvertTest, OneDocumentCountsItsPicturesAndIsNamedBesideThem) {
    QStringList sources;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        sources << SaveJpeg(Sources() + QLatin1Char('/') + QLatin1String(name), 40, 30);
    Form->AddSelectedImages(sources);
    WaitForListWork(*Form);
    ASSERT_EQ(Form->ImageList().count(), 3);
    QDir().mkpath(Out());
    SetDestination(Out());
    // Each row gives a format button, its "in one" check box, its name box and the file it must
    // produce.
    const struct {
        const char* Button;
        const char* InOne;
        const char* Name;
        const char* File;
    } cases[] = {{"ToPdf", "cb_pdfInOne", "edt_pdfName", "Wedding.pdf"},
                 {"ToTiff", "cb_tiffInOne", "edt_tiffName", "Wedding.tif"},
                 {"ToGif", "cb_animatedGif", "edt_gifName", "Wedding.gif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // Clicking selects the format as a user would, before its options are set.
        ChildNamed<QAbstractButton>(Form.get(), c.Button)->click();
        ChildNamed<QCheckBox>(Form.get(), c.InOne)->setChecked(true);
        ChildNamed<QLineEdit>(Form.get(), c.Name)->setText(QStringLiteral("Wedding"));
        // All rows share one destination, so files from earlier rows stay; each row checks only
        // its own document.
        CompletedInfo.clear();
        TModalAnswerer answerer({Completed("btn_no")});
        Form->ConvertClick();
        ASSERT_TRUE(WaitForRun());
        ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
        // The count covers all three inputs, and a second line names the document: "Wedding" gives
        // "Wedding.pdf" for the first row.
        EXPECT_EQ(CompletedInfo, QStringLiteral("3/3 image(s) are converted.\nDocument: ") +
                                     QLatin1String(c.File));
        EXPECT_TRUE(FilesIn(Out()).contains(QLatin1String(c.File)));
    }
}

TEST_F(ConvertTest, ImagesThatFailAreListedOnceAtTheEnd) {
    QStringList sources;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        sources << SaveJpeg(Sources() + QLatin1Char('/') + QLatin1String(name), 40, 30);
    Form->AddSelectedImages(sources);
    WaitForListWork(*Form);
    ASSERT_EQ(Form->ImageList().count(), 3);
    // Two files go bad after they were added.
    for (const QString& broken : {sources[1], sources[2]}) {
        // The files are overwritten after they were added, so the list accepts them but two of
        // them fail to convert.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture any more");
    }
    QDir().mkpath(Out());
    SetDestination(Out());

    QString listed;
    // The first step answers the failure box and keeps its text; the second answers the completion
    // dialog.
    TModalAnswerer answerer({[&](QWidget* modal) {
                                 listed = static_cast<QMessageBox*>(modal)->text();
                                 PressBox(QMessageBox::Ok)(modal);
                             },
                             Completed("btn_no")});
    Form->ConvertClick();
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    // Exactly one message box, so the failures are gathered into one list instead of being
    // reported one by one.
    EXPECT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed.contains(sources[1])) << listed.toStdString();
    EXPECT_TRUE(listed.contains(sources[2])) << listed.toStdString();
    // Only a.jpg converts: 1 of 3.
    EXPECT_EQ(CompletedInfo, QStringLiteral("1/3 image(s) are converted."));
}

TEST_F(ConvertTest, SameFolderAsSourceSkipsTheFolderAndOffersOnlyOk) {
    Form->AddSelectedImages({SaveJpeg(Sources() + QStringLiteral("/a.jpg"), 40, 30)});
    WaitForListWork(*Form);
    // PNG gives the output beside the source a different name, a.png, so the source is not
    // replaced.
    ChildNamed<QAbstractButton>(Form.get(), "ToPng")->click();
    ChildNamed<QCheckBox>(Form.get(), "cb_originalFolder")->setChecked(true);
    // An empty destination shows that the folder is ignored; otherwise the empty-folder message
    // would appear.
    SetDestination(QString());
    TModalAnswerer answerer({Completed("btn_no")});
    Form->ConvertClick();
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(answerer.Texts(), QStringList());
    EXPECT_EQ(CompletedInfo, QStringLiteral("1/1 image(s) are converted."));
    // With no output folder to open, the dialog shows a single button captioned OK.
    EXPECT_FALSE(CompletedYesShown);
    EXPECT_EQ(CompletedNoCaption, QStringLiteral("OK"));
    EXPECT_EQ(FilesIn(Sources()), (QStringList{"a.jpg", "a.png"}));
}

TEST_F(ConvertTest, DontShowAgainSuppressesTheNextCompletionDialog) {
    Form->AddSelectedImages({SaveJpeg(Sources() + QStringLiteral("/a.jpg"), 40, 30)});
    WaitForListWork(*Form);
    QDir().mkpath(Out());
    SetDestination(Out());
    TModalAnswerer answerer({[&](QWidget* modal) {
        // Ticking the dialog's box must also clear the matching menu action.
        ChildNamed<QCheckBox>(modal, "cb_alwysShow")->setChecked(true);
        PressNamed("btn_no")(modal);
    }});
    Form->ConvertClick();
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_FALSE(ChildNamed<QAction>(Form.get(), "mni_Alwaysshowdialogwhenconvertioniscompleted")
                     ->isChecked());

    // Overwrite the first output; no dialog follows the second run. The end of the run is
    // where the dialog would open: once the run is over it has opened and been answered, or not.
    bool completedShown = false;
    // The second run writes a.jpg again, so the overwrite question comes first; the second step
    // catches a completion dialog if one opens.
    TModalAnswerer second({PressNamed("btn_Overwrite"), [&](QWidget* modal) {
                               completedShown = true;
                               PressNamed("btn_no")(modal);
                           }});
    Form->ConvertClick();
    ASSERT_TRUE(WaitForRun());
    // Checked as soon as the run ends, which is when the dialog would have opened.
    EXPECT_FALSE(completedShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ConvertTest, RecentDestinationsKeepEightAndSurviveARestart) {
    // The window is destroyed first, so the new window reads the settings written here at startup.
    Form.reset();
    TConfig config;
    for (int i = 0; i < 8; ++i)
        config.RecentFolders << Home.path() + QStringLiteral("/old%1").arg(i);
    // Set again so that the restarted window still skips the template dialog.
    config.DontShowTempDlg = true;
    const QString configFolder = ProgramDataFolder(Home) + QStringLiteral("config/");
    ASSERT_TRUE(SaveConfig(configFolder, config).ok());
    Form = std::make_unique<TMainForm>(BuiltProgramFolder());

    Form->AddSelectedImages({SaveJpeg(Sources() + QStringLiteral("/a.jpg"), 40, 30)});
    WaitForListWork(*Form);
    QDir().mkpath(Out());
    SetDestination(Out());
    TModalAnswerer answerer({Completed("btn_no")});
    Form->ConvertClick();
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    // The new folder goes first and the oldest is dropped. With eight stored, the list keeps Out
    // plus old0 to old6, eight in all.
    QStringList expected = QStringList{Out()} + config.RecentFolders.mid(0, 7);
    EXPECT_EQ(Recent(), expected);
    // Closing saves the settings, which are then read back as a restart would read them.
    Form->close();

    TConfig read;
    ASSERT_TRUE(LoadConfig(configFolder, read).ok());
    EXPECT_EQ(read.RecentFolders, expected);
    EXPECT_EQ(read.DesFolderDir, Out());
}

TEST_F(ConvertTest, EmptyListOpensTheAddDialogAndStopsWhenItStaysEmpty) {
    QString caption;
    // With an empty list, Convert opens the add dialog. Rejecting it leaves the list empty, so no
    // run starts.
    TModalAnswerer answerer({[&](QWidget* modal) {
        caption = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    }});
    Form->ConvertClick();
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(caption, QStringLiteral("Select images"));
    EXPECT_FALSE(Form->Converting());
    // No message box was shown.
    EXPECT_EQ(answerer.Texts(), QStringList());
}

TEST_F(ConvertTest, ExitDuringARunStopsItAndShutsDown) {
    // Four large copies, so the run is still going when close is called.
    const QString large = SaveLargeJpeg(Sources() + QStringLiteral("/1.jpg"));
    QStringList sources{large};
    for (int i = 2; i <= 4; ++i) {
        sources << Sources() + QStringLiteral("/%1.jpg").arg(i);
        QFile::copy(large, sources.back());
    }
    Form->AddSelectedImages(sources);
    WaitForListWork(*Form);
    QDir().mkpath(Out());
    SetDestination(Out());
    Form->ConvertClick();
    // Asserted straight after ConvertClick, so the run must still be going when it returns.
    ASSERT_TRUE(Form->Converting());
    // Closing asks first, as Cancel does: No keeps the window and the run, Yes stops both.
    TModalAnswerer keep({PressBox(QMessageBox::No)});
    // close() runs the question box's loop itself, and the answerer's timer answers inside it.
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(keep.Texts(),
              QStringList{QStringLiteral("Are you sure you want to stop converting?")});
    EXPECT_TRUE(Form->Converting());
    TModalAnswerer stop({PressBox(QMessageBox::Yes)});
    EXPECT_TRUE(Form->close());
    // Done is already true when close returns, so the question was both asked and answered inside
    // close.
    EXPECT_TRUE(stop.Done());
    EXPECT_FALSE(Form->Converting());
    // Stopped before the end, with whole files only, and the settings written.
    EXPECT_LT(FilesIn(Out()).size(), 4);
    // Every output name is a source name, so no partial or temporary files remain.
    for (const QString& name : FilesIn(Out()))
        EXPECT_TRUE(sources.contains(Sources() + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(ProgramDataFolder(Home) + QStringLiteral("config/config.ini")));

    // After shutdown the engine is gone.
    TModalAnswerer answerer({PressBox(QMessageBox::Ok)});
    // After shutdown, Convert only shows an error box. Texts are read straight after the call, so
    // that box opens and is answered within it.
    Form->ConvertClick();
    EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral("ImageManager.dll is invalid.")});
}
} // namespace

#include "TestConvert.moc"
