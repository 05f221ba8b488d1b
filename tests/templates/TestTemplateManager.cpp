/*
 * Tests the template store in a fresh temporary home. The fixture initialises a manager on a
 * templates folder there, with a background path that no test creates. Tests save, delete, load
 * and list templates, then inspect the .xml and .jpg pairs left on disk. A second manager started
 * on the same folder stands for the next program start, so tests can check what survives.
 * Thumbnails are judged by the share of non-white pixels and by sampling pixels for the logo's
 * blue. Deferred thumbnails follow a fixed order: load with drawing left for later, list, take the
 * pending settings, draw outside the manager, then store.
 */
#include "templates/TemplateFile.h"
#include "templates/TemplateManager.h"
#include "templates/TemplateThumb.h"

#include "TemplateSamples.h"
#include "support/RecordCompare.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// The share of pixels of a thumbnail that differ from white by more than JPEG noise.
double MarkedShare(const QImage& thumb) {
    int marked = 0;
    for (int y = 0; y < thumb.height(); ++y) {
        for (int x = 0; x < thumb.width(); ++x) {
            const QRgb p = thumb.pixel(x, y);
            // The comparison yields 0 or 1. White sums to 765 and is not counted. A pixel counts
            // only when its three channels sum below 705, for example (230, 230, 230) at 690, so
            // JPEG ringing a few levels off white is ignored.
            marked += qRed(p) + qGreen(p) + qBlue(p) < 3 * 255 - 60;
        }
    }
    // For the 300 by 300 thumbnails this divides by 90000. An empty image would divide by zero, so
    // callers pass drawn thumbnails only.
    return double(marked) / (thumb.width() * thumb.height());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // Yields an empty array when the file cannot be opened, so a vanished file reads as empty
    // rather than failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsBluish(QRgb p) {
    // Accepts strongly blue pixels with weak red and green, leaving room for JPEG shifts away from
    // pure blue.
    return qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90;
}

class TemplateManager : public ::testing::Test {
protected:
    // FFolder ends with a slash, so tests append file names to it directly.
    void SetUp() override {
        FFolder = FHome.path() + QStringLiteral("/data/templates/");
        // Nothing in these tests writes this file, so thumbnails fall back to a plain 300 by 300
        // picture, as the background test shows.
        FNoBackground = FHome.path() + QStringLiteral("/none.jpg");
        // An assertion failing in SetUp stops the test before its body runs.
        ASSERT_TRUE(FManager.Initialize(FFolder, FNoBackground).ok());
    }

    static TWatermarkInfo Sample() {
        return {SampleTextWatermark(wmManual, true), SampleImageWatermark(wmTile)};
    }

    // Only files, sorted by name, so expectations do not depend on the directory's listing order.
    QStringList Files() const { return QDir(FFolder).entryList(QDir::Files, QDir::Name); }

    // Members are destroyed in reverse order, so FManager goes before the temporary home is
    // removed.
    TTempHome FHome;
    QString FFolder;
    QString FNoBackground;
    TKoTemplateManager FManager;
};

TEST_F(TemplateManager, InitializeCreatesTheFolder) {
    EXPECT_TRUE(QFileInfo(FFolder).isDir());
    EXPECT_EQ(FManager.Path(), FFolder);
    // Gets its path by one-argument Initialize, unlike the fixture's manager.
    TKoTemplateManager blocked;
    const QString file = FHome.writeFile(QStringLiteral("file"));
    // A path below a regular file can never become a directory, so Initialize must report failure.
    EXPECT_FALSE(blocked.Initialize(file + QStringLiteral("/templates")).ok());
}

TEST_F(TemplateManager, SavedTemplatesComeBackAtTheNextStart) {
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Logo"), Sample(), nullptr).ok());
    ASSERT_TRUE(FManager
                    .SaveTemplate(QStringLiteral("Big text"),
                                  {SampleTextWatermark(wmTile, false), std::nullopt}, nullptr)
                    .ok());
    // Each save leaves one .xml and one .jpg named after the template.
    EXPECT_EQ(Files(), QStringList({QStringLiteral("Big text.jpg"), QStringLiteral("Big text.xml"),
                                    QStringLiteral("Logo.jpg"), QStringLiteral("Logo.xml")}));
    // The thumbs come back in save order, Logo first, unlike the name-sorted file list.
    EXPECT_EQ(FManager.GetTemplateThumbs(),
              QStringList({FFolder + QStringLiteral("Logo.jpg"),
                           FFolder + QStringLiteral("Big text.jpg")}));

    // A second manager on the same folder reads only what the first left on disk.
    TKoTemplateManager next;
    ASSERT_TRUE(next.Initialize(FFolder, FNoBackground).ok());
    next.LoadTemplate();
    EXPECT_TRUE(next.LoadErrors().isEmpty());
    ASSERT_EQ(next.TemplateInfos().size(), 2u);
    // Lookup ignores case: "LOGO" finds the template saved as "Logo".
    ExpectSameWatermark(Sample(), *next.GetTemplateInfo(QStringLiteral("LOGO")), false);
    EXPECT_EQ(next.GetTemplateInfo(QStringLiteral("none")), nullptr);
}

// Thumbnails left for later are listed at once, drawn elsewhere and stored only while their
// template is still the one they show.
TEST_F(TemplateManager, ThumbnailsLeftForLaterAreStoredWhileStillAwaited) {
    // All four templates lose their thumbnails, so the next start has four to draw.
    for (const QString& name : {QStringLiteral("Logo"), QStringLiteral("Saved"),
                                QStringLiteral("Deleted"), QStringLiteral("Undrawn")}) {
        ASSERT_TRUE(FManager.SaveTemplate(name, Sample(), nullptr).ok());
        ASSERT_TRUE(QFile::remove(FFolder + name + QStringLiteral(".jpg")));
    }
    TKoTemplateManager next;
    ASSERT_TRUE(next.Initialize(FFolder, FNoBackground).ok());
    // With drawing left for later, loading lists templates without rendering their thumbnails.
    next.LoadTemplate(TKoTemplateManager::TThumbDrawing::Later);
    EXPECT_TRUE(next.LoadErrors().isEmpty());
    const QString logo = FFolder + QStringLiteral("Logo.jpg");
    EXPECT_FALSE(QFileInfo::exists(logo));
    ASSERT_EQ(next.GetTemplateThumbs().size(), 4);
    EXPECT_FALSE(QFileInfo::exists(logo)); // listed, not drawn
    // One pending entry per thumbnail still missing; each holds the settings to draw from.
    const std::vector<TPendingThumb> pending = next.PendingThumbs();
    ASSERT_EQ(pending.size(), 4u);
    TKoOutputWatermark layers;
    // Drawn with a separate output-watermark object, as a worker outside the manager would.
    const std::optional<QByteArray> jpeg =
        DrawTemplateThumb(FNoBackground, &pending[0].Settings, layers, ReadThumbWatermarkPicture);
    ASSERT_TRUE(jpeg);

    // Saving again writes a fresh thumbnail, so the pending one for "Saved" no longer shows its
    // template.
    ASSERT_TRUE(next.SaveTemplate(QStringLiteral("Saved"), Sample(), nullptr).ok());
    const QByteArray saved = ReadFile(FFolder + QStringLiteral("Saved.jpg"));
    ASSERT_TRUE(next.DeleteTemplate(QStringLiteral("Deleted")).ok());
    // Accepted once; the entry is consumed, so the repeat on the next line is refused.
    EXPECT_TRUE(next.StoreThumb(logo, *jpeg).ok());
    EXPECT_FALSE(next.StoreThumb(logo, *jpeg).ok()); // once
    // Refused because "Saved" was rewritten since listing; its new thumbnail is left as it was.
    EXPECT_FALSE(next.StoreThumb(FFolder + QStringLiteral("Saved.jpg"), *jpeg).ok());
    // Refused for a deleted template, and no file is recreated in its place.
    EXPECT_FALSE(next.StoreThumb(FFolder + QStringLiteral("Deleted.jpg"), *jpeg).ok());
    // Empty picture data is refused.
    EXPECT_FALSE(next.StoreThumb(FFolder + QStringLiteral("Undrawn.jpg"), QByteArray()).ok());
    EXPECT_EQ(ReadFile(logo), *jpeg);
    EXPECT_EQ(ReadFile(FFolder + QStringLiteral("Saved.jpg")), saved);
    EXPECT_FALSE(QFileInfo::exists(FFolder + QStringLiteral("Deleted.jpg")));
    // Every entry is gone, including "Undrawn" whose empty picture was refused.
    EXPECT_TRUE(next.PendingThumbs().empty());
    // The template without its thumbnail stays listed; the next start draws it.
    EXPECT_NE(next.GetTemplateInfo(QStringLiteral("Undrawn")), nullptr);
}

TEST_F(TemplateManager, SavingUnderANameInAnotherCaseReplacesTheTemplate) {
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Logo"), Sample(), nullptr).ok());
    TWatermarkInfo other{std::nullopt, SampleImageWatermark(wmManual)};
    // The second save differs from the first only in the name's case, so it is treated as the same
    // template.
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("logo"), other, nullptr).ok());
    // The files take the new spelling and no copy under "Logo" is left.
    EXPECT_EQ(Files(), QStringList({QStringLiteral("logo.jpg"), QStringLiteral("logo.xml")}));
    ASSERT_EQ(FManager.TemplateInfos().size(), 1u);
    // The old spelling still finds the template, now holding the replacing settings.
    ExpectSameWatermark(other, *FManager.GetTemplateInfo(QStringLiteral("Logo")), false);
}

TEST_F(TemplateManager, DeleteRemovesBothFiles) {
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Logo"), Sample(), nullptr).ok());
    // Deleting a name that was never saved fails.
    EXPECT_FALSE(FManager.DeleteTemplate(QStringLiteral("Other")).ok());
    EXPECT_TRUE(FManager.DeleteTemplate(QStringLiteral("LOGO")).ok());
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(FManager.GetTemplateThumbs().isEmpty());
    EXPECT_EQ(FManager.GetTemplateInfo(QStringLiteral("Logo")), nullptr);
    // A second delete fails, since nothing is left to remove.
    EXPECT_FALSE(FManager.DeleteTemplate(QStringLiteral("Logo")).ok());
}

TEST_F(TemplateManager, NamesThatAreNoFileNamesAreRefused) {
    // Where "../escape" would land if the name were joined to the folder unchecked.
    const QString outside = FHome.path() + QStringLiteral("/data/escape.xml");
    for (const QString& name :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../escape"),
          QStringLiteral("a/b"), QStringLiteral("line\nbreak"), QString(300, QLatin1Char('n'))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(FManager.SaveTemplate(name, Sample(), nullptr).ok());
    }
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(FManager.TemplateInfos().empty());
}

TEST_F(TemplateManager, AFailedWriteKeepsTheOldTemplate) {
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Logo"), Sample(), nullptr).ok());
    TWatermarkInfo unwritable{std::nullopt, SampleImageWatermark(wmManual)};
    // With a control character in the logo's file name the save must fail.
    unwritable.IwmInfo->ImageFileName = QStringLiteral("bad\x02name.png");
    EXPECT_FALSE(FManager.SaveTemplate(QStringLiteral("Logo"), unwritable, nullptr).ok());
    // The failed save leaves the earlier pair of files on disk.
    EXPECT_EQ(Files(), QStringList({QStringLiteral("Logo.jpg"), QStringLiteral("Logo.xml")}));
    // The earlier settings also stay in memory.
    ExpectSameWatermark(Sample(), *FManager.GetTemplateInfo(QStringLiteral("Logo")), false);
}

// A folder gone since the start: the failure names the file and the system's reason.
TEST_F(TemplateManager, AWriteIntoAMissingFolderNamesTheFileAndTheReason) {
    // The folder vanishes after Initialize succeeded, so the next write has no parent directory.
    ASSERT_TRUE(QDir(FFolder).removeRecursively());
    const TResult<> saved = FManager.SaveTemplate(QStringLiteral("Logo"), Sample(), nullptr);
    ASSERT_FALSE(saved.ok());
    // The message starts with the quoted full path of the .xml file, then this fixed text.
    const QString named = QStringLiteral("\"%1Logo.xml\" cannot be written: ").arg(FFolder);
    EXPECT_TRUE(saved.error().startsWith(named)) << saved.error().toStdString();
    // Text must follow the fixed part, carrying the system's reason.
    EXPECT_FALSE(saved.error().mid(named.size()).trimmed().isEmpty()) << "no reason given";
    // The failure leaves no half-registered template behind.
    EXPECT_TRUE(FManager.TemplateInfos().empty());
}

TEST_F(TemplateManager, LoadRendersMissingThumbnailsAndLeavesOutBadFiles) {
    const TWatermarkInfo settings = Sample();
    // Written straight to the folder with no thumbnail, as if copied there by hand.
    ASSERT_TRUE(
        WriteTemplateFile(FFolder + QStringLiteral("Copied.xml"), QStringLiteral("x"), &settings)
            .ok());
    // Cut off before its closing tags.
    FHome.writeFile(QStringLiteral("data/templates/Broken.xml"), "<Template><WatermarSettings>");
    // Nested entity definitions that multiply the text on expansion.
    FHome.writeFile(QStringLiteral("data/templates/Bomb.xml"),
                    "<!DOCTYPE t [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><t>&b;</t>");
    FHome.writeFile(QStringLiteral("data/templates/Tilted.xml"),
                    "<Template><WatermarSettings><TextWatermark><Rotate rotate=\"12.5\"/>"
                    "</TextWatermark></WatermarSettings></Template>");
    // Not an .xml file, so not treated as a template.
    FHome.writeFile(QStringLiteral("data/templates/notes.txt"), "not a template");
    FManager.LoadTemplate();
    // Of the five files, "Copied" and "Tilted" are kept and two problems are reported.
    ASSERT_EQ(FManager.TemplateInfos().size(), 2u);
    // The template's name comes from its file name, not from the name stored inside it.
    EXPECT_EQ(FManager.TemplateInfos()[0].Name, QStringLiteral("Copied"));
    // Loading draws the thumbnail that "Copied" lacked.
    EXPECT_TRUE(QFileInfo(FFolder + QStringLiteral("Copied.jpg")).isFile());
    // A rotation dragged to a fraction is kept, not a reason to lose the template.
    EXPECT_EQ(FManager.GetTemplateInfo(QStringLiteral("Tilted"))->TwmInfo->Rotate, 12.5f);
    // Errors are collected rather than aborting the load.
    ASSERT_EQ(FManager.LoadErrors().size(), 2);
    EXPECT_TRUE(FManager.LoadErrors()[1].startsWith(
        QStringLiteral("The template \"Broken\" was left out: ")))
        << FManager.LoadErrors()[1].toStdString();
}

TEST_F(TemplateManager, ThumbnailsDeletedWhileRunningAreRenderedAgain) {
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Logo"), Sample(), nullptr).ok());
    const QString thumb = FFolder + QStringLiteral("Logo.jpg");
    ASSERT_TRUE(QFile::remove(thumb));
    // Listing notices the missing thumbnail and draws it again.
    EXPECT_EQ(FManager.GetTemplateThumbs(), QStringList({thumb}));
    EXPECT_TRUE(QFileInfo(thumb).isFile());
}

TEST_F(TemplateManager, ThumbnailsShowTheWatermarks) {
    // A plain blue picture, so the logo is easy to find in the thumbnail.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString logoPath = FHome.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(logo.save(logoPath));
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("Orvelle")};
    text.TextInfo.FontColor = MakeGPColor(255, 200, 0, 0);
    text.Align = {amCenter, 0, 0};
    text.Scale = 80;
    text.Opacity = 100;
    TImageWatermarkInfo image;
    image.ImageFileName = logoPath;
    image.Align = {amTopLeft, 0, 0};
    image.Scale = 30;
    image.Opacity = 100;
    // Generic so one helper tiles both text and image settings.
    const auto tiled = [](auto info) {
        info.Mode = wmTile;
        info.Scale = 20;
        info.Gap = 50;
        return info;
    };
    const struct {
        const char* Name;
        TWatermarkInfo Settings;
        double MinMarked, MaxMarked;
        // The share range allows for font and JPEG differences while still telling cases apart.
        QPoint Logo; // a pixel the logo covers, or (-1, -1)
    } cases[] = {
        {"centred text", {text, std::nullopt}, 0.03, 0.5, {-1, -1}},
        {"logo at the top left", {std::nullopt, image}, 0.04, 0.15, {20, 10}},
        {"tiled text", {tiled(text), std::nullopt}, 0.05, 0.6, {-1, -1}},
        {"tiled logo", {std::nullopt, tiled(image)}, 0.3, 0.7, {10, 5}},
        {"a logo that cannot be read", {std::nullopt, TImageWatermarkInfo{}}, 0, 0, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name);
        ASSERT_TRUE(FManager.SaveTemplate(name, c.Settings, nullptr).ok());
        const QImage thumb(FFolder + name + QStringLiteral(".jpg"));
        // With no background the thumbnail is always 300 by 300.
        ASSERT_EQ(thumb.size(), QSize(300, 300));
        const double marked = MarkedShare(thumb);
        EXPECT_GE(marked, c.MinMarked);
        EXPECT_LE(marked, c.MaxMarked);
        // Cases with (-1, -1) have no logo pixel to check.
        if (c.Logo.x() >= 0) {
            EXPECT_TRUE(IsBluish(thumb.pixel(c.Logo)));
        }
        // The thumbnail's layers are gone once it is drawn.
        EXPECT_TRUE(FManager.SaveTemplate(QStringLiteral("blank"), TWatermarkInfo{}, nullptr).ok());
        EXPECT_EQ(MarkedShare(QImage(FFolder + QStringLiteral("blank.jpg"))), 0);
    }
}

TEST_F(TemplateManager, TheOwnersLoaderReadsTheLogo) {
    QStringList asked;
    // The manager asks this callback for the logo instead of reading the file itself.
    FManager.SetPictureLoader([&asked](const QString& path) {
        asked << path;
        QImage picture(10, 10, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        return picture;
    });
    TImageWatermarkInfo image;
    // Qt's readers know no such format; the owner's loader does.
    image.ImageFileName = FHome.writeFile(QStringLiteral("logos/camera.raw"), "raw sensor data");
    image.Align = {amCenter, 0, 0};
    image.Opacity = 100;
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Logo"), {std::nullopt, image}, nullptr).ok());
    // Asked exactly once, with the logo's path.
    EXPECT_EQ(asked, QStringList{image.ImageFileName});
    // The centred 10 by 10 logo covers the middle of the 300 by 300 thumbnail.
    EXPECT_TRUE(IsBluish(QImage(FFolder + QStringLiteral("Logo.jpg")).pixel(150, 150)));
}

TEST_F(TemplateManager, ThumbnailsAreDrawnOnTheBackgroundOrAWhitePicture) {
    ASSERT_TRUE(FManager.SaveTemplate(QStringLiteral("Plain"), Sample(), nullptr).ok());
    const QImage blank(FFolder + QStringLiteral("Plain.jpg"));
    EXPECT_EQ(blank.size(), QSize(300, 300));

    QImage background(64, 48, QImage::Format_RGB32);
    background.fill(Qt::darkBlue);
    const QString backgroundPath = FHome.path() + QStringLiteral("/default.jpg");
    ASSERT_TRUE(background.save(backgroundPath));
    TKoTemplateManager withBackground;
    ASSERT_TRUE(withBackground.Initialize(FFolder, backgroundPath).ok());
    ASSERT_TRUE(withBackground.SaveTemplate(QStringLiteral("Blue"), Sample(), nullptr).ok());
    const QImage thumb(FFolder + QStringLiteral("Blue.jpg"));
    // The thumbnail takes the background's size, 64 by 48, rather than 300 by 300.
    EXPECT_EQ(thumb.size(), QSize(64, 48));
}
} // namespace
