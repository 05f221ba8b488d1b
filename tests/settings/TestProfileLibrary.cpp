/*
 * Exercises the profile library: Load reads the library file from a folder and hands out its
 * profile manager, which saves, lists, deletes and reads profile XML files in a store folder. Each
 * fixture test loads the library, sets the store to a temporary data/profile folder with
 * InitProfiles and then calls LoadProfiles; NextRun repeats those steps with a new library object
 * to show what a later run finds on disk. Names are checked before they become file names and
 * compared without regard to case, the list stays sorted, each unreadable file is left out with
 * one load error, and reading a hand-written file reports every part it ignores. The loader tests
 * cover a missing library, a file that is no library, and a library of another interface version.
 */
#include "settings/ProfileLibrary.h"

#include "support/ProfileCompare.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// The library built alongside the tests; every fixture loads its manager from here.
const QString LibraryFolder = QStringLiteral(ORVELLE_PROFILE_LIBRARY_DIR);

// Every record holds non-default values, with &, <, > and © in the text fields, so a save and
// reload shows both the XML escaping and every field surviving.
TProfile FullProfile() {
    TProfile profile;
    profile.Format = ifGif;
    profile.Category = QStringLiteral("c");
    profile.Description = QStringLiteral("d & <e>");
    profile.FormatPointer = TProfileFormatInfo{91, true, 7, true, 0, 200, true};
    TBySizeInfo size{
        4.5f, 6, suInches, 300, srCenter, true, rmOnlyReduce, rfBicubic, RgbToColor(10, 20, 30)};
    profile.SizePointer = TResizeInfo{rtBySize, size, 640, 480};
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("<Name> ©"), QString()};
    text.TextInfo.FontStyle = fsItalic | fsStrikeout;
    text.TextInfo.FontAlign = saCenter;
    text.TextInfo.Count = 3;
    text.Shadow = TShadowInfo{90, 12, 40, 0.5f, RgbToColor(200, 100, 50)};
    text.Align = {amCenterLeft, 5, -5};
    text.Mode = wmTile;
    text.Scale = 30;
    text.Rotate = 12.5f;
    text.Gap = 250;
    text.Opacity = 40;
    TImageWatermarkInfo image;
    image.ImageFileName = QStringLiteral("/logos/mark.png");
    image.Align = {amButtomLeft, 1, 2};
    image.Scale = 17.5f;
    image.rotate = 359;
    image.Gap = 7;
    image.Opacity = 55;
    profile.WatermarkPointer = TWatermarkInfo{text, image};
    profile.CorrectionPointer = TCorrectionInfo{-100, 100, 60, -10, 3, true, true};
    profile.RenamePointer = TRenameInfo{rpCustom, QStringLiteral("<Name>_<Counter>"), true};
    profile.BorderPointer = TBorderInfo{1, 2, 3, 4, RgbToColor(1, 2, 3), byPixel, true, true};
    return profile;
}

// Format, watermark, correction and rename at their defaults, size and border absent; the base
// that several cases extend.
TProfile GatheredMinimum() {
    TProfile profile;
    profile.Format = ifPng;
    profile.FormatPointer = TProfileFormatInfo{};
    profile.WatermarkPointer = TWatermarkInfo{};
    profile.CorrectionPointer = TCorrectionInfo{};
    profile.RenamePointer = TRenameInfo{};
    return profile;
}

QStringList Names(const IKoProfileManager& manager) {
    QStringList names;
    for (const TProfile& profile : manager.GetProfiles().ProfileList)
        names << profile.Name;
    return names;
}

// A save's answer, or "failed: " and the reason it failed.
std::string Answer(const TResult<TSaveProfileAnswer>& saved) {
    if (!saved.ok())
        return "failed: " + saved.error().toStdString();
    return saved.value() == spSaved ? "saved" : "exists";
}

class ProfileLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager exists only after Load succeeds, and LoadProfiles reads the store only after
        // InitProfiles has set it, so this order is needed; a failed ASSERT here stops the test
        // before Manager() could dereference a null pointer.
        const TResult<> loaded = FLibrary.Load(LibraryFolder);
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
        FFolder = FHome.path() + QStringLiteral("/data/profile/");
        ASSERT_TRUE(Manager().InitProfiles(FFolder).ok());
        Manager().LoadProfiles();
    }

    // Valid only after a successful Load, since ProfileManager() gives null otherwise.
    IKoProfileManager& Manager() { return *FLibrary.ProfileManager(); }

    // What a later run of the program finds in the folder.
    std::unique_ptr<TProfileLibrary> NextRun() {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        auto next = std::make_unique<TProfileLibrary>();
        EXPECT_TRUE(next->Load(LibraryFolder).ok());
        EXPECT_TRUE(next->ProfileManager()->InitProfiles(FFolder).ok());
        next->ProfileManager()->LoadProfiles();
        return next;
    }

    // File names only, sorted by name, so comparisons do not depend on directory order.
    QStringList Files() const { return QDir(FFolder).entryList(QDir::Files, QDir::Name); }

    TTempHome FHome;
    // Declared after FHome, so it is destroyed first and the temporary folder outlives the
    // library.
    TProfileLibrary FLibrary;
    QString FFolder;
};

TEST_F(ProfileLibrary, ASavedProfileCarriesEveryRecord) {
    TProfile percent = GatheredMinimum();
    percent.SizePointer = TResizeInfo{rtByPercent, TByPercentInfo{250, rfNearest}, 0, 0};
    // The largest values of the panels, with 846.6 mm rounded up as a profile keeps it.
    TProfile limits = GatheredMinimum();
    limits.SizePointer = TResizeInfo{
        rtBySize, TBySizeInfo{847, 0, suMm, 300, srFit, false, rmOnlyEnlarge, rfBilinear, clWhite},
        0, 0};
    limits.BorderPointer = TBorderInfo{2000, 0, 0, 2000, clBlack, byPixel, true, true};
    const struct {
        const char* Name;
        TProfile Profile;
    } cases[] = {{"Everything", FullProfile()},
                 {"Limits", limits},
                 {"Minimum", GatheredMinimum()},
                 {"Percent", percent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Overwrite is off, so each name must be new to be "saved".
        ASSERT_EQ(Answer(Manager().SaveProfile(QString::fromLatin1(c.Name), c.Profile, false)),
                  "saved");
        // What the program writes, it reads in full.
        QStringList ignored;
        // ReadProfileFile lists every part of the file it did not use; an empty list shows the
        // writer emits nothing the reader skips.
        EXPECT_TRUE(
            Manager().ReadProfileFile(FFolder + QLatin1String(c.Name) + ".xml", ignored).ok());
        EXPECT_EQ(ignored, QStringList());
    }
    // A fresh library object reads the store as a later run would, so nothing comes from the first
    // manager's memory.
    const auto next = NextRun();
    EXPECT_TRUE(next->ProfileManager()->LoadErrors().isEmpty());
    const TProfileListInfo& list = next->ProfileManager()->GetProfiles();
    // Everything, Limits, Minimum and Percent are already in sorted order, so list index i matches
    // cases[i].
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].Name);
        TProfile expected = cases[i].Profile;
        // The case profiles leave Name empty, and the one read back is named after its file, so
        // the expected copy takes the case name.
        expected.Name = QString::fromLatin1(cases[i].Name);
        ExpectSameProfile(expected, list.ProfileList[i]);
    }
}

TEST_F(ProfileLibrary, SaveAnswers) {
    EXPECT_EQ(Answer(Manager().SaveProfile(QStringLiteral("Web"), FullProfile(), false)), "saved");
    // Names clash regardless of case: "WEB" meets "Web" and, with overwrite off, is refused as
    // existing; "web" with overwrite on replaces it, leaving one file named web.xml.
    EXPECT_EQ(Answer(Manager().SaveProfile(QStringLiteral("WEB"), FullProfile(), false)), "exists");
    EXPECT_EQ(Answer(Manager().SaveProfile(QStringLiteral("web"), GatheredMinimum(), true)),
              "saved");
    EXPECT_EQ(Files(), QStringList({QStringLiteral("web.xml")}));
    EXPECT_EQ(Names(Manager()), QStringList({QStringLiteral("web")}));
    // The replacement held no size record, so the listed profile has none.
    EXPECT_FALSE(Manager().GetProfiles().ProfileList[0].SizePointer);

    // A file that could not be read is not overwritten unasked.
    FHome.writeFile(QStringLiteral("data/profile/Broken.xml"), "<Profile");
    // The broken file never joined the list, yet its name still counts as taken.
    EXPECT_EQ(Answer(Manager().SaveProfile(QStringLiteral("Broken"), FullProfile(), false)),
              "exists");

    // A name of exactly MaxProfileNameLength characters is accepted; one character more is refused
    // below.
    const QString longest(MaxProfileNameLength, QLatin1Char('n'));
    EXPECT_EQ(Answer(Manager().SaveProfile(longest, GatheredMinimum(), false)), "saved");
    // Refused names: empty, too long, dot names, anything with a path separator or a tab, and 100
    // copies of one non-Latin character; overwrite is on, so only the name decides.
    for (const QString& name :
         {QString(), longest + QLatin1Char('n'), QStringLiteral("."), QStringLiteral(".."),
          QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral("tab\tname"),
          QString(100, QChar(0x5199))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Answer(Manager().SaveProfile(name, FullProfile(), true)),
                  "failed: the name \"" + name.toStdString() + "\" cannot be used");
    }
    // The "../escape" attempt left nothing outside the store folder.
    EXPECT_FALSE(QFileInfo::exists(FHome.path() + QStringLiteral("/data/escape.xml")));

    // A folder named Blocked.xml makes the write fail; the error is the path, "cannot be written:
    // " and a system reason that varies, so rfind at position 0 compares only the prefix.
    ASSERT_TRUE(QDir().mkpath(FFolder + QStringLiteral("Blocked.xml")));
    const std::string blocked =
        Answer(Manager().SaveProfile(QStringLiteral("Blocked"), FullProfile(), true));
    EXPECT_EQ(blocked.rfind(
                  "failed: \"" + FFolder.toStdString() + "Blocked.xml\" cannot be written: ", 0),
              0u)
        << blocked;
    // Only "web" and the longest name are listed; Broken and Blocked never joined.
    EXPECT_EQ(Manager().GetProfiles().Count(), 2);
}

TEST_F(ProfileLibrary, TheListIsSortedAndFollowsSavesAndDeletes) {
    // Saved in mixed order and mixed case.
    for (const char* name : {"b", "A", "c", "B2", "a1"})
        ASSERT_EQ(
            Answer(Manager().SaveProfile(QString::fromLatin1(name), GatheredMinimum(), false)),
            "saved");
    // Sorted without regard to case, so "A" precedes "a1" and "b" precedes "B2".
    EXPECT_EQ(Names(Manager()),
              QStringList({QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("b"),
                           QStringLiteral("B2"), QStringLiteral("c")}));
    // Deleting "B" removes the profile saved as "b" since names ignore case; a second delete fails
    // because it is gone, and "../c" is refused as a name.
    EXPECT_TRUE(Manager().DeleteProfile(QStringLiteral("B")).ok());
    EXPECT_FALSE(Manager().DeleteProfile(QStringLiteral("B")).ok());
    EXPECT_FALSE(Manager().DeleteProfile(QStringLiteral("../c")).ok());
    EXPECT_EQ(Names(Manager()), QStringList({QStringLiteral("A"), QStringLiteral("a1"),
                                             QStringLiteral("B2"), QStringLiteral("c")}));
    EXPECT_FALSE(QFileInfo::exists(FFolder + QStringLiteral("b.xml")));
    // A new run lists the same names, so the delete reached the disk.
    EXPECT_EQ(Names(*NextRun()->ProfileManager()), Names(Manager()));
}

TEST_F(ProfileLibrary, UnreadableFilesAreLeftOutAndTheRestLoads) {
    // Saved first, so "good.xml" below meets an existing name that differs only in case.
    ASSERT_EQ(Answer(Manager().SaveProfile(QStringLiteral("Good"), FullProfile(), false)), "saved");
    const struct {
        const char* File;
        QByteArray Xml;
    } bad[] = {
        {"Truncated.xml", "<Profile Format=\"0\"><Size resizeType="},
        {"Bomb.xml", "<!DOCTYPE Profile [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                     "<Profile Name=\"&b;\"/>"},
        {"WrongType.xml", "<Profile Format=\"png\"/>"},
        {"Fraction.xml", "<Profile><Correction brightness=\"1.5\"/></Profile>"},
        {"Enum.xml", "<Profile><Size resizeType=\"7\"/></Profile>"},
        {"Mismatch.xml", "<Profile><Size resizeType=\"0\"><ByPercent/></Size></Profile>"},
        {"WrongRoot.xml", "<Template/>"},
        {"Binary.xml", QByteArray("\x00\xff\x10", 3)},
        {"good.xml", "<Profile/>"}, // the same name as Good in another case
        {"Giant.xml", "<Profile><Size resizeType=\"0\"><BySize width=\"1e9\" height=\"600\"/>"
                      "</Size></Profile>"},
        {"GiantInches.xml", "<Profile><Size resizeType=\"0\"><BySize width=\"40\" height=\"6\" "
                            "unit=\"1\" resolution=\"300\"/></Size></Profile>"},
        {"NoResolution.xml", "<Profile><Size resizeType=\"0\"><BySize width=\"4\" height=\"6\" "
                             "unit=\"2\"/></Size></Profile>"},
        {"GiantPercent.xml",
         "<Profile><Size resizeType=\"1\"><ByPercent percent=\"100000\"/></Size></Profile>"},
        {"GiantBorder.xml", "<Profile><Border left=\"60\" borderMethod=\"1\"/></Profile>"},
        {"NoSuchPreset.xml", "<Profile><Rename index=\"3\"/></Profile>"},
        {"NoSuchPage.xml", "<Profile><FormatSettings pageSize=\"13\"/></Profile>"},
    };
    for (const auto& c : bad)
        FHome.writeFile(QStringLiteral("data/profile/") + QLatin1String(c.File), c.Xml);
    const auto next = NextRun();
    // good.xml clashes with Good and is left out, so only the profile saved through the manager
    // remains.
    EXPECT_EQ(Names(*next->ProfileManager()), QStringList({QStringLiteral("Good")}));
    // One load error for each of the sixteen files written above.
    EXPECT_EQ(next->ProfileManager()->LoadErrors().size(), 16);
}

TEST_F(ProfileLibrary, AHandWrittenFileTakesTheDefaultsOfWhatItLeavesOut) {
    // Outside the store, so only the file's own content and name count; the profile takes its name
    // from the file name without extension.
    const QString path = FHome.writeFile(
        QStringLiteral("elsewhere/Small web.xml"),
        "<Profile Format=\"2\">\n"
        "  <Size resizeType=\"0\"><BySize width=\"800\" height=\"600\"/></Size>\n"
        "  <Watermark><TextWatermark opacity=\"50\"><TextInfo textLine0=\"(c) me\"/>"
        "</TextWatermark></Watermark>\n"
        "  <Border left=\"10\" color=\"clWhite\" applyBorder=\"true\"/>\n"
        "</Profile>\n");
    QStringList ignored;
    const TResult<TProfile> read = Manager().ReadProfileFile(path, ignored);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const TProfile& profile = read.value();
    EXPECT_EQ(ignored, QStringList());
    EXPECT_EQ(profile.Name, QStringLiteral("Small web"));
    EXPECT_EQ(profile.Format, ifPng);
    // Records the file leaves out stay absent, as here the format settings and the correction,
    // while a record that is present takes its default for each attribute it omits, such as the
    // filter and the scale.
    EXPECT_FALSE(profile.FormatPointer);
    ASSERT_TRUE(profile.SizePointer && profile.SizePointer->BySize());
    EXPECT_EQ(profile.SizePointer->BySize()->Width, 800);
    EXPECT_EQ(profile.SizePointer->BySize()->Filter, DefaultResampleFilter);
    const TTextWatermarkInfo& text = *profile.WatermarkPointer->TwmInfo;
    EXPECT_EQ(text.TextInfo.Text, QStringList({QStringLiteral("(c) me")}));
    EXPECT_EQ(text.Opacity, 50);
    EXPECT_EQ(text.Scale, TTextWatermarkInfo{}.Scale);
    EXPECT_FALSE(profile.WatermarkPointer->IwmInfo);
    EXPECT_EQ(profile.BorderPointer->Left, 10);
    EXPECT_EQ(profile.BorderPointer->Color, clWhite);
    EXPECT_FALSE(profile.CorrectionPointer);
}

TEST_F(ProfileLibrary, AHandWrittenFileNamesEveryPartItIgnores) {
    // Each ignored part is named as an element in its parent or an attribute of its element, in
    // the order the file holds them. Text lines are read only in unbroken order from textLine0, so
    // textLine3 after a missing textLine2 and the odd textLine01 are both reported.
    const struct {
        const char* Name;
        QByteArray Xml;
        QStringList Ignored;
    } cases[] = {
        {"TemplateLayoutOfPlacement",
         "<Profile><Watermark><TextWatermark><TextInfo textLine0=\"x\"/>"
         "<Scale value=\"30\"/><Rotate value=\"10\"/></TextWatermark></Watermark></Profile>",
         {"the element <Scale> in <TextWatermark>", "the element <Rotate> in <TextWatermark>"}},
        {"MisspelledAttributes",
         "<Profile Formt=\"2\"><Size resizeType=\"0\"><BySize width=\"8\" hieght=\"6\"/>"
         "</Size><Border left=\"1\" colour=\"clRed\"/></Profile>",
         {"the attribute \"Formt\" of <Profile>", "the attribute \"hieght\" of <BySize>",
          "the attribute \"colour\" of <Border>"}},
        {"ARecordOutOfPlace",
         "<Profile><Watermark><Shadow angle=\"3\"/></Watermark><Resize/></Profile>",
         {"the element <Shadow> in <Watermark>", "the element <Resize> in <Profile>"}},
        {"LinesAfterAGap",
         "<Profile><Watermark><TextWatermark><TextInfo textLine0=\"a\" textLine1=\"b\" "
         "textLine3=\"d\" textLine01=\"e\"/></TextWatermark></Watermark></Profile>",
         {"the attribute \"textLine3\" of <TextInfo>",
          "the attribute \"textLine01\" of <TextInfo>"}},
        {"EverythingKnown",
         "<Profile Name=\"n\" Format=\"0\"><!-- a note --><FormatSettings quality=\"5\"/>"
         "<Watermark><ImageWatermark imageFileName=\"a.png\" scale=\"3\"><Align mode=\"1\"/>"
         "</ImageWatermark></Watermark><Rename wild=\"x\"/></Profile>",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path =
            FHome.writeFile(QStringLiteral("elsewhere/%1.xml").arg(QLatin1String(c.Name)), c.Xml);
        QStringList ignored;
        const TResult<TProfile> read = Manager().ReadProfileFile(path, ignored);
        EXPECT_TRUE(read.ok()) << read.error().toStdString();
        EXPECT_EQ(ignored, c.Ignored);
    }
}

TEST_F(ProfileLibrary, AStoreThatCannotBeCreatedIsRefused) {
    // writeFile with no content creates a plain file at "file", so a store path below it cannot be
    // created.
    const QString file = FHome.writeFile(QStringLiteral("file"));
    const auto other = std::make_unique<TProfileLibrary>();
    ASSERT_TRUE(other->Load(LibraryFolder).ok());
    EXPECT_FALSE(other->ProfileManager()->InitProfiles(file + QStringLiteral("/profile/")).ok());
    // An empty path is refused as well.
    EXPECT_FALSE(other->ProfileManager()->InitProfiles(QString()).ok());
}

TEST(ProfileLibraryLoader, AMissingOrBrokenLibraryIsReportedCleanly) {
    TTempHome home;
    TProfileLibrary missing;
    const TResult<> notFound = missing.Load(home.path());
    EXPECT_FALSE(notFound.ok());
    EXPECT_EQ(missing.ProfileManager(), nullptr);
    EXPECT_FALSE(notFound.error().isEmpty());
    // The failure text is a fixed constant, checked word for word.
    EXPECT_STREQ(CantLoadProfileManagerText, "Can't load ProfileManager.dll");

    // A file carrying the library's file name but holding plain text, so loading fails and no
    // manager is handed out.
    home.writeFile(QLatin1String(ProfileLibraryFileName), "not a library");
    TProfileLibrary broken;
    EXPECT_FALSE(broken.Load(home.path()).ok());
    EXPECT_EQ(broken.ProfileManager(), nullptr);
}

TEST(ProfileLibraryLoader, ALibraryOfAnotherInterfaceVersionIsRefused) {
    // A prepared library of a different interface version; the error names the full path, folder
    // then library file name.
    const QString folder = QStringLiteral(ORVELLE_OTHER_VERSION_LIBRARY_DIR);
    TProfileLibrary other;
    const TResult<> loaded = other.Load(folder);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), QStringLiteral("\"%1/%2\" is of another version")
                                  .arg(folder, QLatin1String(ProfileLibraryFileName)));
    EXPECT_EQ(other.ProfileManager(), nullptr);
}
} // namespace
