/*
 * Turns a conversion request into a prepared job. It checks the rename pattern, then the
 * destination folder, then the format options, and returns at the first rejection with the
 * matching check code. Once all three pass, it copies the request's settings into the job's
 * TConvertInfo. For a separate-files job it also builds one output name per source. When a text
 * watermark is set, it expands that watermark's wildcards once per source.
 */
#include "engine/UnitConvertTrigger.h"

#include "core/UnitFileName.h"
#include "engine/UnitConvertChecks.h"
#include "engine/UnitOutputNames.h"
#include "rename/UnitPicInfoManager.h"
#include "rename/UnitScopedPicFlag.h"

namespace {
// The only format rejection reported to the user quotes the panel's GIF frame text, whatever the
// format is.
QString NotAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The pattern, or the name of the one output document, within the room the folder leaves.
QString JobName(const TConvertRequest& request, bool inOneDoc, const QString& folder) {
    // Beside the sources the name is not shortened for the typed folder; otherwise a folder of 10
    // characters is passed as 10 to CapNameLength.
    const qsizetype folderLength = request.SaveInSourceFolder ? 0 : folder.size();
    if (!inOneDoc)
        return CapNameLength(request.Pattern, folderLength);
    // For one document the capped name gets the format's extension through SafeFileName; a pattern
    // is returned capped but without an extension.
    const QString ext = QLatin1Char('.') + GetFormatExt(request.Format);
    return SafeFileName(CapNameLength(request.DocumentName, folderLength), ext);
}

// The job takes the sources and the option records from the request, and ImageCount is the number
// of sources; a correction record, when there is one, is marked IsPre false on the job's side.
void GatherRecords(const TConvertRequest& request, TConvertInfo& job) {
    job.SrcFiles = request.SrcFiles;
    job.ImageCount = static_cast<int>(request.SrcFiles.size());
    job.PSizeInfo = request.Resize;
    job.PRotate = request.Rotate;
    job.PWMInfo = request.Watermark;
    job.PCorrect = request.Correct;
    job.PBorder = request.Border;
    if (job.PCorrect)
        job.PCorrect->IsPre = false;
}
} // namespace

TPreparedConversion PrepareConversion(const TConvertRequest& request,
                                      TKoPictureInfoManager& wildcards, IKoHost& host) {
    TPreparedConversion prepared;
    // The checks run in this order, so a rejected pattern ends the call before the folder is
    // looked at or any question is asked.
    if (!CheckRenamePattern(host, request.Pattern, request.PreNameIdx)) {
        prepared.Check = TConvertCheck::PatternRejected;
        return prepared;
    }
    // The folder that is checked, created and written to is the one typed, without the
    // blanks around it.
    const QString folder = request.DesFolder.trimmed();
    // Saving beside the sources needs no destination check, so an empty or invalid typed folder
    // does not block such a job.
    if (!request.SaveInSourceFolder && !CheckDestination(host, folder)) {
        prepared.Check = TConvertCheck::DestinationRejected;
        return prepared;
    }
    // A job that cannot start asks no naming questions first.
    const std::optional<TFormatInfo> format =
        GatherFormatInfo(request.Format, request.Panel, request.ProgramName);
    if (!format) {
        host.ask(TMsgIcon::Error, NotAnIntegerMessage(request.Panel.GifFrame), TMsgButtons::Ok);
        prepared.Check = TConvertCheck::FormatRejected;
        return prepared;
    }
    // From here on every check has passed, and prepared.Check keeps the value it was constructed
    // with.
    TConvertInfo& job = prepared.Job;
    job.Format = request.Format;
    job.InOneDoc = InOneDocument(request.Format, request.Panel);
    job.DesFolder = folder;
    job.SaveInSourceFolder = request.SaveInSourceFolder;
    job.PreNameIdx = request.PreNameIdx;
    job.EdtName = JobName(request, job.InOneDoc, folder);
    job.PFormatInfo = *format;
    GatherRecords(request, job);
    // A one-document job has no per-source names: its single name is EdtName.
    if (!job.InOneDoc)
        job.DesFiles = BuildOutputNames(job.SrcFiles, job, request.Images, wildcards, host,
                                        request.CounterStart);
    // Resize and border records are passed as pointers, null when absent, so the wildcards can use
    // them.
    if (job.PWMInfo && job.PWMInfo->TwmInfo)
        PrepareWatermarkTexts(*job.PWMInfo->TwmInfo, job.SrcFiles, request.Images,
                              job.PSizeInfo ? &*job.PSizeInfo : nullptr,
                              job.PBorder ? &*job.PBorder : nullptr, wildcards,
                              request.CounterStart);
    return prepared;
}

void PrepareWatermarkTexts(TTextWatermarkInfo& text, const QStringList& sources,
                           const std::vector<TImageInfo>& images, const TResizeInfo* resize,
                           const TBorderInfo* border, TKoPictureInfoManager& wildcards,
                           int counterStart) {
    // The scoped flag keeps the wildcard manager in watermark mode until this function returns.
    const TScopedPicFlag flag(wildcards, WarterMark);
    // The counter restarts at counterStart, so the first source is numbered from the same start as
    // the file names.
    wildcards.SetCounter(counterStart);
    TTextInfo& info = text.TextInfo;
    info.WarterMarkList.clear();
    // The list gets one entry per source, in source order; with 3 sources and 2 image records, the
    // third text is built with a null image.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const TImageInfo* image = i < static_cast<qsizetype>(images.size()) ? &images[i] : nullptr;
        info.WarterMarkList.push_back(
            wildcards.ReplaceWildcardByList(info.Text, image, resize, border, sources[i]));
    }
    // IsPre is cleared once the texts are built for this run.
    info.IsPre = false;
}
