/*
 * Tests adding pictures to the image list model through TKoImageListManager, and the folder-scan
 * and drop-splitting helpers. The fixture's helpers send mdAddFolder or mdAddSelected requests
 * through AddAndWait. The scripted host records progress captions, progress values and not-added
 * reports, and can cancel after a number of steps or run a callback at each step. The tests cover
 * duplicates and unreadable files reported as Existing and Invalid in request order, upright sizes
 * and camera facts on entries, cancel and Stop, and the folder scan's order, what it follows and
 * how it reports names that are not text.
 */
#include "imagelist/DroppedPaths.h"
#include "imagelist/ImageListManager.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ImageListSort.h"

#include "ImageListFiles.h"
#include "support/ListWork.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
class ImageListAdd : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TImageListModel model;
    TKoImageListManager manager{host};

    QString photos(const QString& relative = {}) const {
        return home.path() + QStringLiteral("/photos/") + relative;
    }
    void addFolder(bool recursive = false) {
        // The request's fields are the mode, the selected files, the folder and whether to
        // recurse; the result lands in model.
        AddAndWait(manager, {mdAddFolder, {}, photos(), recursive}, model);
    }
    void addFiles(const QStringList& files) {
        AddAndWait(manager, {mdAddSelected, files, {}, false}, model);
    }
};

TEST_F(ImageListAdd, FolderAddedTwiceListsEveryFileAsExisting) {
    WriteImage(photos(QStringLiteral("a.jpg")));
    WriteImage(photos(QStringLiteral("b.png")));
    WriteImage(photos(QStringLiteral("c.tif")));
    // WriteImage puts JPEG bytes in the .bmp file, and the test still expects it to be added.
    WriteImage(photos(QStringLiteral("d.bmp")));

    addFolder();
    ASSERT_EQ(model.count(), 4);
    EXPECT_TRUE(host.notAddedReports().empty());
    // The Analysing caption comes before Loading, and a progress value of 4 means one step per
    // picture.
    EXPECT_EQ(host.progressCaptions(),
              (QStringList{QStringLiteral("Analysing..."), QStringLiteral("Loading...")}));
    EXPECT_EQ(host.progressValue(), 4);
    EXPECT_FALSE(host.progressOpen());

    // Adding the same folder again adds nothing, and every listed path comes back once as
    // Existing.
    addFolder();
    EXPECT_EQ(model.count(), 4);
    ASSERT_EQ(host.notAddedReports().size(), 1u);
    EXPECT_EQ(host.notAddedReports()[0].Existing, model.paths());
    EXPECT_TRUE(host.notAddedReports()[0].Invalid.isEmpty());
}

TEST_F(ImageListAdd, DuplicateAndUnreadableFileAreReportedInThatOrder) {
    const QString kept = WriteImage(photos(QStringLiteral("kept.jpg")));
    addFiles({kept});
    const QString unreadable =
        WriteBytes(photos(QStringLiteral("unreadable.jpg")), "not a picture");
    const QString fresh = WriteImage(photos(QStringLiteral("fresh.jpg")));

    addFiles({unreadable, kept, fresh});

    // kept stays first from the earlier add, fresh is appended after it, and unreadable is
    // dropped.
    EXPECT_EQ(model.paths(), (QStringList{kept, fresh}));
    ASSERT_EQ(host.notAddedReports().size(), 1u);
    EXPECT_EQ(host.notAddedReports()[0].Existing, QStringList{kept});
    EXPECT_EQ(host.notAddedReports()[0].Invalid, QStringList{unreadable});
}

TEST_F(ImageListAdd, WhatCannotBeReadIsReportedAsInvalid) {
    const QString picture = WriteImage(photos(QStringLiteral("picture.jpg")));
    const QString fifo = photos(QStringLiteral("pipe.jpg"));
    // A named pipe with a picture's extension, which is expected in the report rather than in the
    // list.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = photos(QStringLiteral("folder.jpg"));
    QDir().mkpath(folder);
    const QString missing = photos(QStringLiteral("missing.jpg"));
    const QString empty = WriteBytes(photos(QStringLiteral("empty.jpg")), {});
    // The imaging library would read "[...]" as load options.
    const QString bracketed = WriteImage(photos(QStringLiteral("shot.jpg[page=1]")));
    // 400 megapixels announced by a header of 19 bytes.
    const QString huge = WriteBytes(photos(QStringLiteral("huge.pgm")), "P5\n20000 20000\n255\n");

    // picture appears twice, so its second copy is expected under Existing.
    addFiles({fifo, picture, folder, missing, empty, picture, bracketed, huge});

    EXPECT_EQ(model.paths(), QStringList{picture});
    ASSERT_EQ(host.notAddedReports().size(), 1u);
    EXPECT_EQ(host.notAddedReports()[0].Existing, QStringList{picture});
    // Invalid keeps the request order and leaves out the duplicate.
    EXPECT_EQ(host.notAddedReports()[0].Invalid,
              (QStringList{fifo, folder, missing, empty, bracketed, huge}));
    // A picture beyond the decoding limits is readable, only too large: it says so, with
    // the limit.
    const QString invalid = QStringLiteral("Invalid image");
    // Types pairs with Invalid entry by entry. The 400,000,000 pixels of 20000 by 20000 exceed the
    // 250,000,000 limit, so the last entry gets the too-large message.
    EXPECT_EQ(host.notAddedReports()[0].Types,
              (QStringList{invalid, invalid, invalid, invalid, invalid,
                           QStringLiteral("The picture is too large: 20000 x 20000 pixels (the "
                                          "limit is 250,000,000 pixels)")}));
}

// A folder's entries named like pictures that are no regular file are reported, not dropped.
TEST_F(ImageListAdd, AFolderReportsWhatIsNoRegularFile) {
    const QString picture = WriteImage(photos(QStringLiteral("picture.jpg")));
    const QString fifo = photos(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = photos(QStringLiteral("dangling.png"));
    // A relative link to gone.png, which does not exist, so the link dangles.
    ASSERT_EQ(::symlink("gone.png", QFile::encodeName(dangling).constData()), 0);
    // pipe.txt is not named like a picture, so it is expected neither in the list nor in the
    // report.
    ASSERT_EQ(::mkfifo(QFile::encodeName(photos(QStringLiteral("pipe.txt"))).constData(), 0600), 0);

    addFolder();

    EXPECT_EQ(model.paths(), QStringList{picture});
    ASSERT_EQ(host.notAddedReports().size(), 1u);
    QStringList invalid = host.notAddedReports()[0].Invalid;
    // Sorted first, because the order of folder entries follows the file system.
    invalid.sort();
    EXPECT_EQ(invalid, (QStringList{dangling, fifo}));
}

TEST_F(ImageListAdd, EntriesCarryTheirNameAndUprightSize) {
    const QString plain = WriteImage(photos(QStringLiteral("plain.jpg")), 64, 32);
    vips::VImage turned =
        vips::VImage::black(64, 32, vips::VImage::option()->set("bands", 3)).copy();
    // Orientation 6 is a quarter turn, so the upright size expected for this 64 by 32 picture is
    // 32 by 64.
    turned.set(VIPS_META_ORIENTATION, 6);
    const QString sideways = photos(QStringLiteral("sideways.jpg"));
    turned.cast(VIPS_FORMAT_UCHAR).jpegsave(QFile::encodeName(sideways).constData());

    addFiles({plain, sideways});

    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.entry(0).Caption, QStringLiteral("plain.jpg"));
    EXPECT_EQ(model.entry(0).Info.OriginalWidth, 64);
    EXPECT_EQ(model.entry(0).Info.OriginalHeight, 32);
    EXPECT_EQ(model.entry(1).Info.OriginalWidth, 32);
    EXPECT_EQ(model.entry(1).Info.OriginalHeight, 64);
}

TEST_F(ImageListAdd, EntriesCarryTheCameraFacts) {
    const QString photo = photos(QStringLiteral("Canon_40D.jpg"));
    QDir().mkpath(photos());
    // The photo comes from the folder in ORVELLE_SHARED_DATA, and the test is skipped when it
    // cannot be copied.
    if (!QFile::copy(qEnvironmentVariable("ORVELLE_SHARED_DATA") +
                         QStringLiteral("/camera/Canon_40D.jpg"),
                     photo))
        GTEST_SKIP() << "camera photographs not found";

    addFiles({photo});

    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.entry(0).Info.EXIF_Model, QStringLiteral("Canon EOS 40D"));
    EXPECT_EQ(model.entry(0).Info.EXIF_DateTimeOriginal, QStringLiteral("2008:05:30 15:56:01"));
    EXPECT_EQ(model.entry(0).Info.OriginalWidth, 100);
}

TEST_F(ImageListAdd, CancelWhileLoadingKeepsTheImagesAddedSoFar) {
    QStringList files;
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"})
        files << WriteImage(photos(QString::fromLatin1(name)));
    // The host cancels after two steps, so only the first two files are expected in the model.
    host.CancelAfterSteps = 2;

    addFiles(files);

    EXPECT_EQ(model.paths(), files.mid(0, 2));
    EXPECT_TRUE(host.notAddedReports().empty());
}

// Stop ends an add at once: every picture read so far is in the list, and neither a report (of
// the file that is no picture) nor the done call comes, then or later.
TEST_F(ImageListAdd, StopKeepsWhatWasReadAndReportsNothing) {
    QStringList pictures;
    for (int i = 0; i < 20; ++i)
        pictures << WriteImage(photos(QStringLiteral("%1.jpg").arg(i)));
    const QString text = WriteBytes(photos(QStringLiteral("text.jpg")), "no picture");
    // The worker waits after its third picture until Stop is under way.
    std::atomic<bool> release{false};
    // Holds the worker at step 3 until release is set, so Stop starts while a picture is still in
    // progress.
    host.OnStep = [&](int steps) {
        while (steps == 3 && !release)
            std::this_thread::yield();
    };
    bool done = false;
    // The text file comes first, so a report about it could only appear if the add were to finish.
    manager.AddImages({mdAddSelected, QStringList{text} + pictures, {}, false}, model,
                      [&] { done = true; });
    // Waits until three pictures have been counted before stopping.
    ASSERT_TRUE(SpinUntil([&] { return host.progressValue() == 3; }));

    // release is set from a second thread while Stop runs here, so the worker resumes only once
    // Stop is under way.
    std::thread releaser([&] { release = true; });
    manager.Stop();
    releaser.join();
    EXPECT_FALSE(manager.Busy());
    // At least the three counted pictures are in the model, and there may be more if the worker
    // went on before Stop took effect.
    EXPECT_GE(model.count(), 3);
    EXPECT_EQ(model.count(), host.progressValue());
    // The model holds an ordered prefix of the pictures, with nothing skipped.
    EXPECT_EQ(model.paths(), pictures.mid(0, model.count()));
    // Runs queued events, so any late addition, report or done call would now show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.count(), host.progressValue());
    EXPECT_FALSE(done);
    EXPECT_TRUE(host.notAddedReports().empty());
}

TEST_F(ImageListAdd, CancelWhileAnalysingAddsNothing) {
    WriteImage(photos(QStringLiteral("a.jpg")));
    // Cancelled before the add starts, so the add stops in the Analysing stage with nothing
    // loaded.
    host.cancel();

    addFolder();

    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(host.progressCaptions(), QStringList{QStringLiteral("Analysing...")});
    EXPECT_TRUE(host.notAddedReports().empty());
}

TEST_F(ImageListAdd, FolderOfOtherJpegAndTiffSpellingsIsFound) {
    WriteImage(photos(QStringLiteral("photo.jpeg")));
    WriteImage(photos(QStringLiteral("scan.tiff")));

    addFolder();

    EXPECT_EQ(model.count(), 2);
    EXPECT_TRUE(host.notAddedReports().empty());
}

TEST_F(ImageListAdd, DropsSplitIntoFilesAndFoldersInTheirOrder) {
    const QString dotted = photos(QStringLiteral("2024.06 Holiday"));
    const QString plain = photos(QStringLiteral("plain"));
    QDir().mkpath(dotted);
    QDir().mkpath(plain);
    const QString jpeg = WriteImage(photos(QStringLiteral("b.jpeg")));
    const QString tiff = WriteImage(photos(QStringLiteral("a.TIFF")));
    const QString text = WriteBytes(photos(QStringLiteral("notes.txt")), "x");
    const QString bare = WriteBytes(photos(QStringLiteral("README")), "x");

    const TDroppedPaths dropped = SplitDroppedPaths({jpeg, dotted, text, tiff, bare, plain});

    // Files are picked by picture extension regardless of case (a.TIFF). A folder with a dot in
    // its name still counts as a folder. The text file and the name without an extension are
    // dropped.
    EXPECT_EQ(dropped.Files, (QStringList{jpeg, tiff}));
    EXPECT_EQ(dropped.Folders, (QStringList{dotted, plain}));
}

class ImageListScan : public ImageListAdd {
protected:
    QStringList scan(bool recursive, QStringList* unrepresentable = nullptr) {
        // unrepresentable, when given, receives the names that could not be turned into text.
        return manager.ScanFolder(photos(), recursive, unrepresentable);
    }
    void link(const QString& target, const QString& name) {
        // Relative to photos() only for the link's own name; the target is used as given.
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(photos(name)).constData()),
                  0);
    }
};

TEST_F(ImageListScan, FilesOfAFolderComeBeforeThoseOfItsSubFolders) {
    const QString top = WriteImage(photos(QStringLiteral("top.jpg")));
    const QString one = WriteImage(photos(QStringLiteral("one/1.jpg")));
    const QString deep = WriteImage(photos(QStringLiteral("one/deep/d.jpg")));
    const QString two = WriteImage(photos(QStringLiteral("two/2.jpg")));
    WriteBytes(photos(QStringLiteral("notes.txt")), "text");

    // Without recursion, only the top folder's picture is found.
    EXPECT_EQ(scan(false), QStringList{top});
    const QStringList all = scan(true);
    // Siblings come in the order the file system lists them; each folder's tree stays together.
    EXPECT_TRUE(all == (QStringList{top, one, deep, two}) ||
                all == (QStringList{top, two, one, deep}))
        << all.join(QLatin1Char(' ')).toStdString();
}

// A folder's files and sub-folders come in name order, as sorting by name puts them.
TEST_F(ImageListScan, FilesComeInTheOrderOfSortingByName) {
    QStringList written;
    for (const char* name : {"IMG_10.jpg", "IMG_2.jpg", "img_1.jpg", "IMG_9.jpg"})
        written << WriteImage(photos(QString::fromLatin1(name)));
    const QString inTen = WriteImage(photos(QStringLiteral("day10/a.jpg")));
    const QString inNine = WriteImage(photos(QStringLiteral("day9/a.jpg")));

    // img_1 comes before IMG_2, IMG_9 and IMG_10, so case is ignored and numbers compare by value;
    // day9 likewise comes before day10.
    EXPECT_EQ(scan(true),
              (QStringList{written[2], written[1], written[3], written[0], inNine, inTen}));
    const QStringList top = scan(false);
    // Sorting the scan's result by name must leave every index in place, so the scan already gives
    // name order.
    const std::vector<int> byName = SortedImageOrder(top, smByName, stAscend);
    for (int i = 0; i < static_cast<int>(byName.size()); ++i)
        EXPECT_EQ(byName[i], i);
}

TEST_F(ImageListScan, OnlyRegularFilesAndEveryFolderOnce) {
    const QString hidden = WriteImage(photos(QStringLiteral(".hidden.jpg")));
    const QString inner = WriteImage(photos(QStringLiteral("inner/i.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(photos(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    link(hidden, QStringLiteral("link.jpg"));
    link(photos(QStringLiteral("gone.jpg")), QStringLiteral("dangling.jpg"));
    // A link from inner back to photos forms a loop, which the recursive scan must not follow
    // again.
    link(photos(), QStringLiteral("inner/loop"));

    QStringList found = scan(true);
    found.sort();
    // The hidden file and the link to a file are found, and the link keeps its own path. The pipe,
    // the dangling link and the loop are left out, and inner's picture appears once.
    EXPECT_EQ(found, (QStringList{hidden, inner, photos(QStringLiteral("link.jpg"))}));
}

TEST_F(ImageListScan, NamesThatAreNotTextAreReportedNotDropped) {
    const QString good = WriteImage(photos(QStringLiteral("good.jpg")));
    // The name's \xff byte is not valid UTF-8, so the name cannot be decoded into text.
    const QByteArray badName = QFile::encodeName(photos()) + "bad\xff.jpg";
    QDir().mkpath(photos());
    FILE* raw = ::fopen(badName.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    const QByteArray bytes = ImageBytes();
    ::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), raw);
    ::fclose(raw);

    addFolder();
    // The temporary home cannot remove what it cannot name either.
    ::unlink(badName.constData());

    EXPECT_EQ(model.paths(), QStringList{good});
    ASSERT_EQ(host.notAddedReports().size(), 1u);
    ASSERT_EQ(host.notAddedReports()[0].Invalid.size(), 1);
    // The reported path can only be checked by its readable start, since the bad byte has no exact
    // spelling in text.
    EXPECT_TRUE(host.notAddedReports()[0].Invalid[0].startsWith(photos(QStringLiteral("bad"))));
}

TEST_F(ImageListScan, MissingFolderGivesNothing) {
    EXPECT_TRUE(scan(true).isEmpty());
    addFolder(true);
    // A missing folder shows only the Analysing caption; no loading stage follows.
    EXPECT_EQ(host.progressCaptions(), QStringList{QStringLiteral("Analysing...")});
}
} // namespace
