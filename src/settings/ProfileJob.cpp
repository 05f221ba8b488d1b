#include "settings/ProfileJob.h"

#include "core/FormatInfo.h"
#include "rename/RenamePreset.h"
#include "settings/ProfileCorrection.h"
#include "settings/ProfileFormat.h"

namespace {
void ApplyFormat(TImageFormat format, const TProfileFormatInfo& info, TConvertInfo& job,
                 const QString& programName) {
    if (format >= SelectableFormatCount)
        return;
    TFormatPanelValues panel;
    ApplyProfileFormat(format, info, panel);
    const std::optional<TFormatInfo> options = GatherFormatInfo(format, panel, programName);
    if (!options)
        return;
    job.Format = format;
    job.PFormatInfo = *options;
    job.InOneDoc = InOneDocument(format, panel);
    if (job.InOneDoc)
        job.EdtName = QString::fromLatin1(NewDocumentName);
}

// The sliders as the profile keeps them, scaled as a conversion takes them.
TCorrectionInfo CorrectionOf(const TCorrectionInfo& sliders) {
    TCorrectionInfo info = GatherCorrectionInfo(CorrectionSliders(sliders));
    info.IsPre = false;
    return info;
}

// One width for every side unless the border was set per side.
TBorderInfo BorderOf(TBorderInfo border) {
    border.ApplyBorder = true;
    if (!border.Mode)
        border.Right = border.Top = border.Bottom = border.Left;
    return border;
}

std::optional<TResizeInfo> SizeOf(const std::optional<TResizeInfo>& size) {
    if (!size || size->ResizeType == rtOriginalSize)
        return std::nullopt;
    return size;
}

// The preset chosen, then the pattern typed over it, as the rename page takes them.
TRenameInfo RenameOf(const TRenameInfo& stored) {
    TRenameInfo rename;
    ApplyRenamePreset(rename, stored.Index);
    SetRenamePattern(rename, stored.Wild);
    rename.IsAdvance = stored.IsAdvance;
    return rename;
}
} // namespace

void ApplyProfileToJob(const TProfile& profile, TConvertInfo& job, TRenameInfo& rename,
                       const QString& programName) {
    if (profile.RenamePointer) {
        rename = RenameOf(*profile.RenamePointer);
        job.PreNameIdx = rename.Index;
    }
    if (profile.FormatPointer)
        ApplyFormat(profile.Format, *profile.FormatPointer, job, programName);
    // PDF pages keep each picture's size, as the window's resize page, turned off for PDF, gives.
    job.PSizeInfo = job.Format == ifPdf ? std::nullopt : SizeOf(profile.SizePointer);
    job.PWMInfo = profile.WatermarkPointer;
    if (profile.CorrectionPointer)
        job.PCorrect = CorrectionOf(*profile.CorrectionPointer);
    job.PBorder.reset();
    if (profile.BorderPointer)
        job.PBorder = BorderOf(*profile.BorderPointer);
}
