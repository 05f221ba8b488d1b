/*
 * Checks ApplyProfileToJob, which fills a conversion job and the rename settings from a saved
 * profile the way the main window's pages would. Format settings become the job's TFormatInfo
 * alternative for the profile's format; without them the job keeps its format and options. Size,
 * watermark and border are replaced, and cleared when the profile lacks them, while correction and
 * rename stay as they were. Correction arrives as the correction page would gather it, and a
 * rename preset whose pattern was typed over becomes custom.
 */
#include "settings/ProfileJob.h"

#include "core/FormatInfo.h"
#include "engine/Correction.h"
#include "support/RecordCompare.h"

#include <QMargins>
#include <QSize>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Passed as the program name; the PDF case expects it as the document's Creator.
const QString Program = QStringLiteral("Orvelle Photo Watermark");

TProfile WithFormat(TImageFormat format, TProfileFormatInfo info) {
    TProfile profile;
    profile.Format = format;
    profile.FormatPointer = info;
    return profile;
}

TEST(ProfileJob, FormatOptionsAsThePanelGivesThem) {
    TProfileFormatInfo gif;
    gif.Animated = true;
    gif.FrameDelay = 200;
    gif.Interlaced = true;
    TProfileFormatInfo pdf;
    pdf.PageSizeIndex = 0;
    pdf.InOneDoc = true;
    TProfileFormatInfo tiff;
    tiff.CompressionIndex = 0;
    TProfileFormatInfo jpg;
    jpg.Quality = 55;
    const struct {
        const char* Name;
        TProfile Profile;
        std::function<void(const TFormatInfo&)> Expect;
        bool InOneDoc;
    } cases[] = {
        {"jpeg quality", WithFormat(ifJpg, jpg),
         [](const TFormatInfo& f) { EXPECT_EQ(std::get<TJpgFormatInfo>(f).Quality, 55); }, false},
        {"animated gif", WithFormat(ifGif, gif),
         [](const TFormatInfo& f) {
             // The stored frame delay of 200 comes out as 20, one tenth of the profile's value.
             EXPECT_EQ(std::get<TGifFormatInfo>(f).DelayTime, 20);
             EXPECT_TRUE(std::get<TGifFormatInfo>(f).Interlaced);
         },
         true},
        {"pdf in one document", WithFormat(ifPdf, pdf),
         [](const TFormatInfo& f) {
             const TPdfFormatInfo& info = std::get<TPdfFormatInfo>(f);
             // PageSizeIndex 0 must give a 2380 by 3360 page.
             EXPECT_EQ(QSize(info.PageW, info.pageH), QSize(2380, 3360));
             EXPECT_EQ(info.Creator, Program);
         },
         true},
        {"tiff without compression", WithFormat(ifTiff, tiff),
         [](const TFormatInfo& f) { EXPECT_EQ(std::get<TTiffFormatInfo>(f).Compression, 0); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TConvertInfo job;
        TRenameInfo rename;
        ApplyProfileToJob(c.Profile, job, rename, Program);
        EXPECT_EQ(job.Format, c.Profile.Format);
        // std::get throws when the job holds another alternative, so a wrong format record fails
        // the case.
        c.Expect(job.PFormatInfo);
        EXPECT_EQ(job.InOneDoc, c.InOneDoc);
        // The name box of a one-document format page starts so when its switch is ticked.
        EXPECT_EQ(job.EdtName, c.InOneDoc ? QStringLiteral("Untitled") : QString());
    }
}

// The profile names GIF but holds no format record, so the job's PNG format and its options must
// survive.
TEST(ProfileJob, WithoutFormatSettingsTheFormatStays) {
    TConvertInfo job;
    job.Format = ifPng;
    job.PFormatInfo = TPngFormatInfo{};
    TProfile profile;
    profile.Format = ifGif;
    TRenameInfo rename;
    ApplyProfileToJob(profile, job, rename, Program);
    EXPECT_EQ(job.Format, ifPng);
    EXPECT_TRUE(std::holds_alternative<TPngFormatInfo>(job.PFormatInfo));
}

TEST(ProfileJob, RecordsAsTheWindowHandsThemToAConversion) {
    TProfile profile;
    TBySizeInfo size{
        640, 480, suPixel, 300, srCrop, true, rmOnlyReduce, rfBicubic, RgbToColor(255, 0, 0)};
    profile.SizePointer = TResizeInfo{rtBySize, size, 0, 0};
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("{Original_Name}")};
    profile.WatermarkPointer = TWatermarkInfo{text, std::nullopt};
    // Slider positions: brightness and saturation scale up, a blur left of 0 sharpens.
    profile.CorrectionPointer = TCorrectionInfo{50, -20, 10, -30, 0, true, true};
    profile.RenamePointer = TRenameInfo{rpCustom, QStringLiteral("{Year}_{Counter}"), true};
    // "Simple": one width for every side.
    profile.BorderPointer = TBorderInfo{7, 1, 2, 3, RgbToColor(0, 0, 255), byPixel, true, false};

    TConvertInfo job;
    TRenameInfo rename;
    ApplyProfileToJob(profile, job, rename, Program);
    ExpectSameResize(job.PSizeInfo, profile.SizePointer);
    ExpectSameWatermark(job.PWMInfo, profile.WatermarkPointer, true);
    ASSERT_TRUE(job.PCorrect);
    // The expected correction comes from GatherCorrectionInfo on slider positions, so the job must
    // hold what the correction page would gather from these values, not the stored record itself.
    TCorrectionPanel sliders{50, -20, 10, -30, 1};
    ExpectSameCorrection(job.PCorrect, GatherCorrectionInfo(sliders));
    EXPECT_FALSE(job.PCorrect->IsPre);
    ExpectSameRename(rename, profile.RenamePointer);
    ASSERT_TRUE(job.PBorder);
    // The first stored width, 7, lands on all four sides.
    EXPECT_EQ(
        QMargins(job.PBorder->Left, job.PBorder->Top, job.PBorder->Right, job.PBorder->Bottom),
        QMargins(7, 7, 7, 7));
    EXPECT_TRUE(job.PBorder->ApplyBorder);

    // On the same job, stored 7, 1, 2, 3 come out as left 7, top 2, right 1, bottom 3, and
    // applying again replaces the earlier border.
    profile.BorderPointer->Mode = true; // "Advanced": every side its own
    ApplyProfileToJob(profile, job, rename, Program);
    EXPECT_EQ(
        QMargins(job.PBorder->Left, job.PBorder->Top, job.PBorder->Right, job.PBorder->Bottom),
        QMargins(7, 2, 1, 3));
}

// The job starts with size, watermark, border and correction already set, and the profile holds
// only a size record.
TEST(ProfileJob, MissingSizeWatermarkAndBorderMeanNone) {
    TConvertInfo job;
    job.PSizeInfo = TResizeInfo{rtByPercent, TByPercentInfo{50, rfNearest}, 0, 0};
    job.PWMInfo = TWatermarkInfo{TTextWatermarkInfo{}, std::nullopt};
    job.PBorder = TBorderInfo{};
    job.PCorrect = TCorrectionInfo{1, 2, 3, 4, 5, false, false};
    TRenameInfo rename{rpOriginalNameCounter, QStringLiteral("{Original_Name}_{Counter}"), false};
    TProfile profile;
    // An empty resize record counts as keeping the original size, so the job's earlier 50 percent
    // resize is cleared.
    profile.SizePointer = TResizeInfo{}; // the original size as a record
    ApplyProfileToJob(profile, job, rename, Program);
    EXPECT_FALSE(job.PSizeInfo);
    EXPECT_FALSE(job.PWMInfo);
    EXPECT_FALSE(job.PBorder);
    // What a profile does not hold stays as it was.
    EXPECT_EQ(job.PCorrect->Brightness, 1);
    EXPECT_EQ(rename.Index, rpOriginalNameCounter);
}

// The window turns its resize page off for PDF; the same profile gives the same pages here.
TEST(ProfileJob, PdfPagesKeepThePicturesSize) {
    TProfileFormatInfo separate;
    separate.PageSizeIndex = 4;
    // Only the format differs between the two runs, and only PDF drops the 50 percent resize.
    for (const TImageFormat format : {ifPdf, ifJpg}) {
        SCOPED_TRACE(GetFormatExt(format).toStdString());
        TProfile profile = WithFormat(format, separate);
        profile.SizePointer = TResizeInfo{rtByPercent, TByPercentInfo{50, rfNearest}, 0, 0};
        TConvertInfo job;
        TRenameInfo rename;
        ApplyProfileToJob(profile, job, rename, Program);
        EXPECT_EQ(job.PSizeInfo.has_value(), format != ifPdf);
    }
}

TEST(ProfileJob, TheRenamePresetThenThePatternTypedOverIt) {
    const struct {
        const char* Name;
        TRenameInfo Stored;
        TRenameInfo Expected;
    } cases[] = {
        {"preset with its own pattern",
         {rpOriginalNameCounter, QStringLiteral("{Original_Name}_{Counter}"), false},
         {rpOriginalNameCounter, QStringLiteral("{Original_Name}_{Counter}"), false}},
        {"custom pattern",
         {rpCustom, QStringLiteral("{Year}-{Counter}"), true},
         {rpCustom, QStringLiteral("{Year}-{Counter}"), true}},
        // Typing over a preset's pattern turns the preset to "Custom".
        {"preset with another pattern",
         {rpOriginalName, QStringLiteral("web_{Counter}"), false},
         {rpCustom, QStringLiteral("web_{Counter}"), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TProfile profile;
        profile.RenamePointer = c.Stored;
        TConvertInfo job;
        TRenameInfo rename;
        ApplyProfileToJob(profile, job, rename, Program);
        ExpectSameRename(rename, c.Expected);
        // PreNameIdx follows the adjusted index, so the third case leaves it at rpCustom, not
        // rpOriginalName.
        EXPECT_EQ(job.PreNameIdx, c.Expected.Index);
    }
}
} // namespace
