/*
 * Exercises the image list's editing operations on a real model and manager, over files written to
 * a temporary home. It covers sorting by name, size, modification date and extension in both
 * directions, the natural name comparison, moving single images and dragged groups, removal,
 * pruning of vanished files, and rotation bookkeeping. The fixture writes files with chosen sizes
 * and modification times, appends matching entries to the model, and reads captions back to check
 * order. Manager calls take the model as an argument each time, while the manager keeps the sort
 * mode and type it last used. Rotation tests check that turns are held both on entries and in the
 * model's rotation list, and that removals and reorders carry them along.
 */
#include "imagelist/ImageListManager.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ImageListSort.h"

#include "ImageListFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <vector>

namespace {
// Describes one file for fill. Its name doubles as the caption, and Bytes sets the file's size so
// the size sort has a key.
struct TListedFile {
    const char* Name;
    int Bytes;
    int AgeSeconds; // how long before a fixed moment it was last written
};

// Each test gets a fresh temporary home, a scripted host for the manager's progress, an empty
// model and a manager bound to that host. Members are built in declaration order, so host exists
// before manager takes it.
class ImageListEdit : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TImageListModel model;
    TKoImageListManager manager{host};

    // Absolute path of a file in the temporary home; tests use it both to write files and to look
    // entries up by path.
    QString photo(const QString& name) const { return home.path() + QStringLiteral("/") + name; }
    // Entries for files of the given sizes and ages; their content does not matter here.
    void fill(const std::vector<TListedFile>& files) {
        // A fixed moment rather than the current time, so ages are exact: AgeSeconds 3600 gives a
        // modification time one hour before it, whenever the test runs.
        const QDateTime base(QDate(2024, 5, 1), QTime(12, 0));
        std::vector<TImageListEntry> entries;
        for (const TListedFile& listed : files) {
            const QString path =
                WriteBytes(photo(QString::fromLatin1(listed.Name)), QByteArray(listed.Bytes, 'x'));
            QFile file(path);
            // The file is reopened only to stamp its time, and stamping after WriteBytes keeps the
            // write from replacing the chosen modification time.
            file.open(QIODevice::ReadWrite);
            file.setFileTime(base.addSecs(-listed.AgeSeconds), QFileDevice::FileModificationTime);
            entries.push_back({path, QString::fromLatin1(listed.Name), {}, 0});
        }
        // One append for all entries, so the model starts in listing order, the unsorted order
        // each sort case begins from.
        model.append(std::move(entries));
    }
    // Reads the model's order back as captions, which every ordering expectation compares against.
    QStringList captions() const {
        QStringList result;
        for (int row = 0; row < model.count(); ++row)
            result << model.entry(row).Caption;
        return result;
    }
};

// One sort case: the files to write, the key and direction passed to SortImages, and the captions
// expected afterwards; Title names the generated test.
struct TSortCase {
    const char* Title;
    TSortMode Mode;
    TSortType Type;
    std::vector<TListedFile> Files;
    QStringList Expected;
};

class ImageListSort : public ImageListEdit, public testing::WithParamInterface<TSortCase> {};

// Sorts once, then checks the order and that the manager remembers the mode and type it was given.
TEST_P(ImageListSort, OrdersByKeyAndDirection) {
    fill(GetParam().Files);
    manager.SortImages(GetParam().Mode, GetParam().Type, model);
    EXPECT_EQ(captions(), GetParam().Expected);
    EXPECT_EQ(manager.SortMode(), GetParam().Mode);
    EXPECT_EQ(manager.SortType(), GetParam().Type);
}

// Three files that tie on size and age, so only the name can order them; their listing order b, C,
// a is neither ascending nor descending.
const std::vector<TListedFile> SameSizeAndAge{{"b.jpg", 1, 0}, {"C.jpg", 1, 0}, {"a.jpg", 1, 0}};

// Ties on the chosen key fall back to the name in the same direction. With size descending, a and
// b at 10 bytes come out b before a, and with ascending a before b. Extensions over the shorter
// length compare jpe against jpg, so jpeg precedes jpg, and JPG leads because uppercase code units
// sort below lowercase.
INSTANTIATE_TEST_SUITE_P(
    Keys, ImageListSort,
    testing::Values(
        TSortCase{
            "NameIgnoresCase", smByName, stAscend, SameSizeAndAge, {"a.jpg", "b.jpg", "C.jpg"}},
        TSortCase{
            "NameDescending", smByName, stDescend, SameSizeAndAge, {"C.jpg", "b.jpg", "a.jpg"}},
        TSortCase{
            "NameCountsNumbersByValue",
            smByName,
            stAscend,
            {{"IMG_10.jpg", 1, 0}, {"img_2.jpg", 1, 0}, {"IMG_1.jpg", 1, 0}, {"IMG_9.jpg", 1, 0}},
            {"IMG_1.jpg", "img_2.jpg", "IMG_9.jpg", "IMG_10.jpg"}},
        TSortCase{"SizeDescendingEqualSizesByNameDescending",
                  smBySize,
                  stDescend,
                  {{"a.jpg", 10, 0}, {"c.jpg", 5, 0}, {"b.jpg", 10, 0}, {"d.jpg", 20, 0}},
                  {"d.jpg", "b.jpg", "a.jpg", "c.jpg"}},
        TSortCase{"SizeAscendingEqualSizesByName",
                  smBySize,
                  stAscend,
                  {{"b.jpg", 10, 0}, {"d.jpg", 20, 0}, {"a.jpg", 10, 0}},
                  {"a.jpg", "b.jpg", "d.jpg"}},
        TSortCase{"DateOldestFirstSameSecondByName",
                  smByDateModified,
                  stAscend,
                  {{"new.jpg", 1, 0}, {"old.jpg", 1, 3600}, {"b.jpg", 1, 60}, {"a.jpg", 1, 60}},
                  {"old.jpg", "a.jpg", "b.jpg", "new.jpg"}},
        TSortCase{"DateDescending",
                  smByDateModified,
                  stDescend,
                  {{"old.jpg", 1, 3600}, {"new.jpg", 1, 0}},
                  {"new.jpg", "old.jpg"}},
        // Extensions compare code unit by code unit over the shorter one, case as stored.
        TSortCase{
            "TypeByCodeUnitsThenName",
            smByType,
            stAscend,
            {{"p.png", 1, 0}, {"g.jpg", 1, 0}, {"e.jpeg", 1, 0}, {"u.JPG", 1, 0}, {"f.jpg", 1, 0}},
            {"u.JPG", "e.jpeg", "f.jpg", "g.jpg", "p.png"}},
        TSortCase{"TypeDescending",
                  smByType,
                  stDescend,
                  {{"g.jpg", 1, 0}, {"p.png", 1, 0}, {"f.jpg", 1, 0}},
                  {"p.png", "g.jpg", "f.jpg"}}),
    [](const testing::TestParamInfo<TSortCase>& info) { return std::string(info.param.Title); });

// A run of digits counts by its value; the rest by code units without regard to case.
TEST(ImageNames, CompareAsAPersonCounts) {
    // Each pair is in ascending order, and the loop checks both directions, so the comparison must
    // be antisymmetric, not merely negative one way.
    const struct {
        const char* First;
        const char* Second;
    } ordered[] = {
        {"IMG_2.jpg", "IMG_10.jpg"},
        {"img_2.jpg", "IMG_10.jpg"},
        {"a.jpg", "B.jpg"},
        {"2.jpg", "10.jpg"},
        {"IMG_7.jpg", "IMG_008.jpg"},
        {"IMG_007.jpg", "IMG_7.jpg"}, // equal values: the code units decide
        {"IMG_1.jpg", "IMG_1a.jpg"},
        {"IMG_1.jpg", "IMG_99999999999999999999999.jpg"},
        {"IMG 2.jpg", "IMG_2.jpg"},
    };
    // IMG_7 precedes IMG_008 by value despite its fewer digits. A run of 23 nines, more than a
    // 64-bit integer holds, still orders after 1. A space sorts below an underscore, and a prefix
    // such as IMG_1 comes before IMG_1a.
    for (const auto& pair : ordered) {
        SCOPED_TRACE(std::string(pair.First) + " < " + pair.Second);
        const QString a = QString::fromLatin1(pair.First), b = QString::fromLatin1(pair.Second);
        EXPECT_LT(CompareImageNames(a, b), 0);
        EXPECT_GT(CompareImageNames(b, a), 0);
    }
    // Names differing only in case compare as exactly equal.
    EXPECT_EQ(CompareImageNames(QStringLiteral("Photo.JPG"), QStringLiteral("photo.jpg")), 0);
}

TEST_F(ImageListEdit, SortKeepsTheSelectionByPath) {
    fill({{"c.jpg", 3, 0}, {"a.jpg", 1, 0}, {"b.jpg", 2, 0}});
    // The selection model sits on the list model, so the sort must carry the selection and the
    // current index with their files.
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select);
    // setCurrentIndex with the Select flag also selects b.jpg, so c.jpg and b.jpg are both
    // selected before sorting.
    selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::Select);

    manager.SortImages(smByName, stAscend, model);

    ASSERT_EQ(captions(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    QList<int> rows;
    for (const QModelIndex& index : selection.selectedIndexes())
        rows << index.row();
    // selectedIndexes has no set order, so the rows are sorted before comparing.
    std::sort(rows.begin(), rows.end());
    // c.jpg moves from row 0 to 2 and b.jpg from 2 to 1, so the selection becomes rows 1 and 2 and
    // the current row 1.
    EXPECT_EQ(rows, (QList<int>{1, 2}));
    EXPECT_EQ(selection.currentIndex().row(), 1);
}

TEST_F(ImageListEdit, MoveTakesOneImageToItsTarget) {
    fill({{"a.jpg", 1, 0}, {"b.jpg", 1, 0}, {"c.jpg", 1, 0}});
    // Moving row 0 to 1 swaps a and b. Moving row 2 to 1 then gives b, c, a. Targets 3 and -1 are
    // outside the three rows and leave the order unchanged.
    manager.MoveImage(0, 1, model);
    EXPECT_EQ(captions(), (QStringList{"b.jpg", "a.jpg", "c.jpg"}));
    manager.MoveImage(2, 1, model);
    EXPECT_EQ(captions(), (QStringList{"b.jpg", "c.jpg", "a.jpg"}));
    manager.MoveImage(2, 3, model);
    manager.MoveImage(0, -1, model);
    EXPECT_EQ(captions(), (QStringList{"b.jpg", "c.jpg", "a.jpg"}));
    // Lookup by path follows the moves: a.jpg is found at its new row.
    EXPECT_EQ(model.indexOfPath(photo(QStringLiteral("a.jpg"))), 2);
}

TEST_F(ImageListEdit, DraggedImagesLandBeforeTheDropPlace) {
    struct TCase {
        QList<int> Rows;
        int Before;
        QStringList Expected;
    };
    // Moved rows keep list order whatever order they are given: rows 3 and 0 before row 2 give b,
    // a, d, c, e. Before 5, the count, means the end, while before 6 is out of range and changes
    // nothing. Moving rows 1 and 2 before 2 leaves them in place.
    const std::vector<TCase> cases{
        {{0}, 2, {"b", "a", "c", "d", "e"}},    {{4}, 0, {"e", "a", "b", "c", "d"}},
        {{1, 3}, 5, {"a", "c", "e", "b", "d"}}, {{3, 0}, 2, {"b", "a", "d", "c", "e"}},
        {{1, 2}, 2, {"a", "b", "c", "d", "e"}}, {{1}, 6, {"a", "b", "c", "d", "e"}},
    };
    fill({{"a", 1, 0}, {"b", 1, 0}, {"c", 1, 0}, {"d", 1, 0}, {"e", 1, 0}});
    const QStringList original = model.paths();
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Expected.join(QLatin1Char(',')).toStdString());
        model.moveImages(test.Rows, test.Before);
        EXPECT_EQ(captions(), test.Expected);
        // back[i] is the current row of the i-th original path, and reorder with it puts the list
        // back to a to e, so every case starts from the same order.
        std::vector<int> back;
        for (const QString& path : original)
            back.push_back(model.indexOfPath(path));
        model.reorder(back);
    }
}

TEST_F(ImageListEdit, RemovedImagesTakeTheirRotationsWithThem) {
    fill({{"a.jpg", 1, 0}, {"b.jpg", 1, 0}, {"c.jpg", 1, 0}, {"d.jpg", 1, 0}});
    // All four files are turned by 90, giving four rotation entries.
    manager.RotateImages(model, {0, 1, 2, 3}, 90, false);

    // Rows may be given in any order: removing 3, 0 and 2 leaves b.jpg, whose rotation is the only
    // one left.
    manager.RemoveImages(mdRemoveSelected, model, {3, 0, 2});

    EXPECT_EQ(captions(), QStringList{"b.jpg"});
    const TRotateInfoList turned = model.rotations();
    ASSERT_EQ(turned.InfoList.size(), 1u);
    EXPECT_EQ(turned.InfoList[0].FileName, photo(QStringLiteral("b.jpg")));
    EXPECT_FALSE(manager.ImageExists(photo(QStringLiteral("a.jpg")), model));
    EXPECT_TRUE(manager.ImageExists(photo(QStringLiteral("b.jpg")), model));

    // mdRemoveAll ignores the row list and empties both the list and the rotations.
    manager.RemoveImages(mdRemoveAll, model, {});
    EXPECT_EQ(model.count(), 0);
    EXPECT_TRUE(model.rotations().InfoList.empty());
}

TEST_F(ImageListEdit, MissingFilesLeaveTheList) {
    fill({{"a.jpg", 1, 0}, {"b.jpg", 1, 0}, {"c.jpg", 1, 0}});
    // Rotations are recorded first, so the pruning must drop the rotations of the deleted a.jpg
    // and c.jpg too.
    manager.RotateImages(model, {0, 1, 2}, 90, false);
    QFile::remove(photo(QStringLiteral("a.jpg")));
    QFile::remove(photo(QStringLiteral("c.jpg")));

    manager.RemoveMissingImages(model);

    EXPECT_EQ(captions(), QStringList{"b.jpg"});
    const TRotateInfoList turned = model.rotations();
    ASSERT_EQ(turned.InfoList.size(), 1u);
    EXPECT_EQ(turned.InfoList[0].FileName, photo(QStringLiteral("b.jpg")));
}

TEST_F(ImageListEdit, TurnsAddUpPerFileAndShowOnTheThumbnail) {
    fill({{"a.jpg", 1, 0}, {"b.jpg", 1, 0}});
    // Turns add per file: -90 then 90 leaves a.jpg at 0, both in the model's lookup and in the
    // role the view reads.
    manager.RotateImages(model, {0}, -90, false);
    manager.RotateImages(model, {0}, 90, false);
    EXPECT_EQ(model.rotation(photo(QStringLiteral("a.jpg"))), 0.0f);
    EXPECT_EQ(model.data(model.index(0, 0), TImageListModel::RotationRole).toFloat(), 0.0f);

    // 180 plus 270 is 450, reported as 90, so the sum is kept within one full turn.
    manager.RotateImages(model, {1}, 180, false);
    manager.RotateImages(model, {1}, 270, false);
    EXPECT_EQ(model.entry(1).Rotation, 90.0f);
    // With false as the last argument, no progress is shown and the host records no captions.
    EXPECT_TRUE(host.progressCaptions().isEmpty());

    // The turn goes with its picture when the list is put in another order.
    model.reorder({1, 0});
    EXPECT_EQ(model.rotation(photo(QStringLiteral("b.jpg"))), 90.0f);
    // After reorder b.jpg is row 0, so row 0's rotation role reports its 90; GetRotation finds the
    // same value by path in the rotation list.
    EXPECT_EQ(model.data(model.index(0, 0), TImageListModel::RotationRole).toFloat(), 90.0f);
    EXPECT_EQ(GetRotation(model.rotations(), photo(QStringLiteral("b.jpg"))), 90.0f);
}

TEST_F(ImageListEdit, CancelledRotateAllKeepsTheTurnsMadeSoFar) {
    fill({{"a.jpg", 1, 0}, {"b.jpg", 1, 0}, {"c.jpg", 1, 0}, {"d.jpg", 1, 0}});
    // With true as the last argument, progress is shown under Rotating..., and the host cancels
    // after two steps. So only the first two files keep their -90, the last two stay at 0, and two
    // rotation entries exist.
    host.CancelAfterSteps = 2;

    manager.RotateImages(model, {0, 1, 2, 3}, -90, true);

    EXPECT_EQ(host.progressCaptions(), QStringList{QStringLiteral("Rotating...")});
    EXPECT_EQ(model.entry(0).Rotation, -90.0f);
    EXPECT_EQ(model.entry(1).Rotation, -90.0f);
    EXPECT_EQ(model.entry(2).Rotation, 0.0f);
    EXPECT_EQ(model.rotations().InfoList.size(), 2u);
}
} // namespace
