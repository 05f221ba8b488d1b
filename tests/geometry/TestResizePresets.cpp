/*
 * Tests how resize presets are read from XML documents, loaded from a preset folder and offered as
 * list entries. Preset wraps a settings fragment in a root element with a Name attribute and one
 * SizeSettings child. The document tests pass that text straight to ReadResizePresets, while the
 * folder tests write it into files under a temporary home and let the manager read them. The
 * fixture's loaded() calls Init with the folder before LoadResizePreset, which reads the folder
 * Init stored. The entry lists put Custom first and then the presets in the manager's order.
 */
#include "geometry/ResizeManager.h"
#include "geometry/ResizePanelDefaults.h"
#include "geometry/ResizePresetFile.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// The name and settings are pasted in without escaping, so a test name must not hold a quote,
// ampersand or angle bracket, or the document stops being well formed.
QByteArray Preset(const char* name, const QByteArray& settings) {
    return QByteArray("<?xml version=\"1.0\"?>\n<Preset Name=\"") + name + "\"><SizeSettings>" +
           settings + "</SizeSettings></Preset>";
}

// An element with no attributes takes the reader's value for every missing attribute, and these
// expectations pin those values down.
TEST(PresetDocument, EmptyBySizeTakesTheMissingValues) {
    const auto presets = ReadResizePresets(Preset("Empty", "<BySize/>"));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].Name, QStringLiteral("Empty"));
    EXPECT_EQ(presets[0].Info.ResizeType, rtBySize);
    const TBySizeInfo* size = presets[0].Info.BySize();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Width, 1204.0f);
    EXPECT_EQ(size->Height, 768.0f);
    EXPECT_EQ(size->Unit, suPixel);
    EXPECT_EQ(size->Resolution, 300);
    EXPECT_EQ(size->Rule, srFit);
    EXPECT_FALSE(size->Switch);
    EXPECT_EQ(size->Mode, rmEnlargeOrReduce);
    EXPECT_EQ(size->Filter, rfBilinear);
    EXPECT_EQ(size->Background, clBlack);
}

// A number written with a leading dollar sign is read as hexadecimal: $12C is 1×256 + 2×16 + 12 =
// 300, and the background $00FF8000 keeps all eight digits. Enumerations are given by their
// numbers: unit 1 is inches, rule 2 is centre, mode 2 is only-reduce and filter 0 is nearest.
TEST(PresetDocument, BySizeReadsEveryAttribute) {
    const auto presets = ReadResizePresets(
        Preset("Print", "<BySize width=\"4\" height=\"6\" unit=\"1\" resolution=\"$12C\" "
                        "rule=\"2\" switch=\"true\" mode=\"2\" filter=\"0\" "
                        "background=\"$00FF8000\"/>"));
    ASSERT_EQ(presets.size(), 1u);
    const TBySizeInfo* size = presets[0].Info.BySize();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Width, 4.0f);
    EXPECT_EQ(size->Height, 6.0f);
    EXPECT_EQ(size->Unit, suInches);
    EXPECT_EQ(size->Resolution, 300);
    EXPECT_EQ(size->Rule, srCenter);
    EXPECT_TRUE(size->Switch);
    EXPECT_EQ(size->Mode, rmOnlyReduce);
    EXPECT_EQ(size->Filter, rfNearest);
    EXPECT_EQ(size->Background, 0x00FF8000u);
}

// Each size element under SizeSettings becomes its own preset under the document's one name, in
// document order, so two ByPercent elements give two presets. Filter 2 reads as bicubic, and the
// bare element falls back to 100 percent and bilinear.
TEST(PresetDocument, ByPercentAndItsMissingValues) {
    const auto presets = ReadResizePresets(Preset("Half", "<ByPercent percent=\"50\" filter=\"2\"/>"
                                                          "<ByPercent/>"));
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].Info.ResizeType, rtByPercent);
    EXPECT_EQ(presets[0].Info.ByPercent()->Percent, 50);
    EXPECT_EQ(presets[0].Info.ByPercent()->Filter, rfBicubic);
    EXPECT_EQ(presets[1].Info.ByPercent()->Percent, 100);
    EXPECT_EQ(presets[1].Info.ByPercent()->Filter, rfBilinear);
}

// Count is the number of presets expected from Document, and 0 means the whole document yields
// nothing.
struct DocumentCase {
    const char* Name;
    QByteArray Document;
    size_t Count;
};

TEST(PresetDocument, WhatIsReadAndWhatIsPassedOver) {
    // One bad value rejects the whole document: in MalformedNumber the valid ByPercent before the
    // bad width is lost too. Numbers must be plain integers with no exponent or decimal point,
    // enumerations must lie in their lists, and the unit may not be negative. A switch value that
    // is not exactly true does not reject the preset. The root element's name is never examined,
    // and unknown children and comments are skipped. A missing Name, a missing or empty
    // SizeSettings, a SizeSettings below a child of the root, a DTD and 20 extra levels of nesting
    // all give nothing.
    const DocumentCase cases[] = {
        {"OnlyExactTrueSwitches", Preset("a", "<BySize switch=\"True\"/>"), 1},
        {"RootNameIsNotExamined", "<x Name=\"a\"><SizeSettings><BySize/></SizeSettings></x>", 1},
        {"OtherChildrenIgnored", Preset("a", "<Other/><BySize/><Note>text</Note>") + "<!-- c -->",
         1},
        {"NoName", "<Preset><SizeSettings><BySize/></SizeSettings></Preset>", 0},
        {"NoSizeSettings", "<Preset Name=\"a\"><BySize/></Preset>", 0},
        {"NothingInside", Preset("a", ""), 0},
        {"SizeSettingsDeeperIsNotOne",
         "<Preset Name=\"a\"><G><SizeSettings><BySize/></SizeSettings></G></Preset>", 0},
        {"MalformedNumber", Preset("a", "<ByPercent percent=\"50\"/><BySize width=\"1e3\"/>"), 0},
        {"DecimalPoint", Preset("a", "<BySize width=\"3.5\"/>"), 0},
        {"RuleOutOfItsList", Preset("a", "<BySize rule=\"4\"/>"), 0},
        {"NegativeUnit", Preset("a", "<BySize unit=\"-1\"/>"), 0},
        {"FilterOutOfItsList", Preset("a", "<ByPercent filter=\"3\"/>"), 0},
        {"NotWellFormed", "<Preset Name=\"a\"><SizeSettings><BySize>", 0},
        {"Empty", "", 0},
        {"Dtd",
         "<!DOCTYPE P [<!ENTITY n \"x\">]><Preset Name=\"&n;\"><SizeSettings><BySize/>"
         "</SizeSettings></Preset>",
         0},
        {"TooDeep",
         Preset("a", "<BySize/>")
             .replace("</Preset>", QByteArray("<d>").repeated(20) +
                                       QByteArray("</d>").repeated(20) + "</Preset>"),
         0},
    };
    // SCOPED_TRACE labels a failure with its case, since every case shares this one expectation.
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadResizePresets(c.Document).size(), c.Count);
    }
}

// Each test gets its own temporary home, so files written by one test never reach another.
// folder() ends in a slash so that a file name can be appended directly.
class PresetFolder : public testing::Test {
protected:
    TTempHome home;
    QString folder() const { return home.path() + QStringLiteral("/profile/preset/"); }
    void write(const char* name, const QByteArray& content) {
        home.writeFile(QStringLiteral("profile/preset/") + QLatin1String(name), content);
    }
    // The manager is returned after loading, so the tests see its state as LoadResizePreset left
    // it.
    TKoResizeManager loaded() {
        TKoResizeManager manager;
        manager.Init(folder());
        manager.LoadResizePreset();
        return manager;
    }
};

TEST_F(PresetFolder, PercentPresetsAscendAndBadFilesAreSkipped) {
    write("b.xml", Preset("Fifty", "<ByPercent percent=\"50\"/>"));
    write("a.xml", Preset("Quarter", "<ByPercent percent=\"25\"/>"));
    write("c.XML", Preset("Three quarters", "<ByPercent percent=\"75\"/>"));
    write("d.xml", Preset("Web", "<BySize width=\"800\" height=\"600\"/>"));
    write("e.xml", Preset("Broken", "<BySize width=\"eight\"/>"));
    write("f.txt", Preset("Not a preset file", "<BySize/>"));
    write("g.xml", Preset("Huge", "<BySize/>") + QByteArray(MaxPresetFileBytes, ' '));
    QDir(folder()).mkdir(QStringLiteral("h.xml"));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder() + QStringLiteral("i.xml")).constData(), 0600), 0);

    const TKoResizeManager manager = loaded();
    ASSERT_EQ(manager.PercentPresetCount(), 3);
    EXPECT_EQ(manager.GetPercentPreset(0)->Name, QStringLiteral("Quarter"));
    EXPECT_EQ(manager.GetPercentPreset(1)->Name, QStringLiteral("Fifty"));
    EXPECT_EQ(manager.GetPercentPreset(2)->Name, QStringLiteral("Three quarters"));
    ASSERT_EQ(manager.SizePresetCount(), 1);
    EXPECT_EQ(manager.GetSizePreset(0)->Name, QStringLiteral("Web"));

    EXPECT_EQ(PercentPresetEntries(manager),
              QStringList({"Custom", "Quarter", "Fifty", "Three quarters"}));
    EXPECT_EQ(SizePresetEntries(manager), QStringList({"Custom", "Web"}));
}

// Indices outside 0 to count − 1 give nullptr instead of failing, and so does index 0 of the empty
// size list.
TEST_F(PresetFolder, OutOfRangeIndicesGiveNone) {
    write("a.xml", Preset("Half", "<ByPercent percent=\"50\"/>"));
    const TKoResizeManager manager = loaded();
    EXPECT_NE(manager.GetPercentPreset(0), nullptr);
    EXPECT_EQ(manager.GetPercentPreset(-1), nullptr);
    EXPECT_EQ(manager.GetPercentPreset(manager.PercentPresetCount()), nullptr);
    EXPECT_EQ(manager.GetSizePreset(0), nullptr);
}

// Init creates a missing folder and keeps the path as given. When the folder cannot be made, here
// because a regular file stands where its parent should be, the path is left empty and a later
// load finds no presets, leaving only the Custom entry. The same manager is initialised twice, so
// the second Init replaces the first path.
TEST_F(PresetFolder, InitCreatesTheFolderOrLeavesThePathEmpty) {
    TKoResizeManager manager;
    manager.Init(folder());
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_EQ(manager.PresetPath(), folder());

    const QString blocked = home.writeFile(QStringLiteral("file"), "x");
    manager.Init(blocked + QStringLiteral("/preset"));
    EXPECT_TRUE(manager.PresetPath().isEmpty());
    manager.LoadResizePreset();
    EXPECT_EQ(manager.PercentPresetCount(), 0);
    EXPECT_EQ(SizePresetEntries(manager), QStringList({"Custom"}));
}

// AddPercentPreset keeps percent presets in ascending percent and keeps equal percents in the
// order they were added. b50 was added before c50 and stays ahead of it, and d10, added last, goes
// first.
TEST(PercentPresets, EqualPercentsKeepTheirOrder) {
    TKoResizeManager manager;
    const auto add = [&](const char* name, int percent) {
        manager.AddPercentPreset(
            {QString::fromLatin1(name), {rtByPercent, TByPercentInfo{percent, 1}, 0, 0}});
    };
    add("b50", 50);
    add("a200", 200);
    add("c50", 50);
    add("d10", 10);
    EXPECT_EQ(PercentPresetEntries(manager), QStringList({"Custom", "d10", "b50", "c50", "a200"}));
}

// Entry 0 is Custom, so entry 4 is the fourth preset. With fewer than four presets the panel
// starts at Custom.
TEST(ResizePanel, StartsAtTheFourthPercentPresetWhenThereIsOne) {
    EXPECT_EQ(InitialPercentPresetEntry(0), 0);
    EXPECT_EQ(InitialPercentPresetEntry(3), 0);
    EXPECT_EQ(InitialPercentPresetEntry(4), 4);
    EXPECT_EQ(InitialPercentPresetEntry(9), 4);
}
} // namespace
