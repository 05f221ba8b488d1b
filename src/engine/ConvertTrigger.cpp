/*
 * Turns a conversion request, from the window or from a job the command line gathered, into a
 * ready TConvertInfo. The pattern and destination are checked first, so a refused job asks nothing
 * more. Then the format options and records are gathered, and CompleteJob names the output, sets a
 * GIF animation frame, builds the separate output names and resolves the text watermark lines.
 * PlannedOutputName and PlannedDocumentName gather a job the same way, with no check, to preview
 * names.
 */
#include "engine/ConvertTrigger.h"

#include "core/FileName.h"
#include "engine/AnimationFrame.h"
#include "engine/ConvertChecks.h"
#include "engine/OutputNames.h"
#include "rename/PicInfoManager.h"
#include "rename/ScopedPicFlag.h"

namespace {
QString NotAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The pattern, or the name of the one output document, within the room the folder leaves.
QString JobName(const TConvertInfo& job, const QString& pattern, const QString& documentName) {
    // A job that saves beside its sources counts a folder length of 0, so the name gets all the
    // room.
    const qsizetype folderLength = job.SaveInSourceFolder ? 0 : job.DesFolder.size();
    // Separate files keep the capped pattern; one document uses the typed document name instead.
    if (!job.InOneDoc)
        return CapNameLength(pattern, folderLength);
    return DocumentBaseName(documentName, job.Format, folderLength);
}

// The pattern is checked before the folder, so a rejected pattern never leads to the
// folder-creation question. A job that saves beside its sources skips the folder check.
TConvertCheck CheckStart(IKoHost& host, const QString& pattern, const TConvertInfo& job) {
    if (!CheckRenamePattern(host, pattern, job.PreNameIdx))
        return TConvertCheck::PatternRejected;
    if (!job.SaveInSourceFolder && !CheckDestination(host, job.DesFolder))
        return TConvertCheck::DestinationRejected;
    return TConvertCheck::Passed;
}

void GatherRecords(const TConvertRequest& request, TConvertInfo& job) {
    job.SrcFiles = request.SrcFiles;
    job.PSizeInfo = request.Resize;
    job.PRotate = request.Rotate;
    job.PWMInfo = request.Watermark;
    job.PCorrect = request.Correct;
    job.PBorder = request.Border;
}

// Every frame of an animated GIF is put on one canvas of the largest picture's size.
void SetAnimationFrame(TConvertInfo& job, const std::vector<TImageInfo>& images) {
    // An unknown frame is QSize(), which is -1 by -1, and expanding it stores 0 by 0 instead.
    // Sources that come out at 800x600 and 640x900 give 800x900.
    const QSize frame = GetAnimationFrameSize(job, images).expandedTo(QSize(0, 0));
    // A missing resize record is created to hold the frame; in an existing record only the width
    // and height change.
    if (!job.PSizeInfo)
        job.PSizeInfo.emplace();
    job.PSizeInfo->Width = frame.width();
    job.PSizeInfo->Height = frame.height();
}

// Names the outputs and resolves the watermark texts of a job that passed its checks.
void CompleteJob(TConvertInfo& job, const QString& pattern, const QString& documentName,
                 const std::vector<TImageInfo>& images, int counterStart,
                 TKoPictureInfoManager& wildcards, IKoHost& host) {
    job.EdtName = JobName(job, pattern, documentName);
    job.ImageCount = static_cast<int>(job.SrcFiles.size());
    if (job.PCorrect)
        job.PCorrect->IsPre = false;
    // The frame is set before the watermark texts are resolved, because they receive the resize
    // record that now holds it.
    if (job.Format == ifGif && job.InOneDoc)
        SetAnimationFrame(job, images);
    // One document needs no per-source names. Naming separate files may ask through the host and
    // may leave the list empty.
    job.DesFiles = job.InOneDoc
                       ? QStringList()
                       : BuildOutputNames(job.SrcFiles, job, images, wildcards, host, counterStart);
    // Only a text watermark has lines to resolve.
    if (job.PWMInfo && job.PWMInfo->TwmInfo)
        PrepareWatermarkTexts(*job.PWMInfo->TwmInfo, job.SrcFiles, images,
                              job.PSizeInfo ? &*job.PSizeInfo : nullptr,
                              job.PBorder ? &*job.PBorder : nullptr, wildcards, counterStart);
}
} // namespace

QString DocumentBaseName(const QString& name, TImageFormat format, qsizetype folderLength) {
    const QString ext = QLatin1Char('.') + GetFormatExt(format);
    return SafeFileName(CapNameLength(name, folderLength), ext);
}

TPreparedConversion PrepareConversion(const TConvertRequest& request,
                                      TKoPictureInfoManager& wildcards, IKoHost& host) {
    TPreparedConversion prepared;
    TConvertInfo& job = prepared.Job;
    // The folder that is checked, created and written to is the one typed, without the
    // blanks around it.
    job.DesFolder = request.DesFolder.trimmed();
    job.SaveInSourceFolder = request.SaveInSourceFolder;
    job.PreNameIdx = request.PreNameIdx;
    // Only the fields that the checks read are set before them.
    prepared.Check = CheckStart(host, request.Pattern, job);
    if (prepared.Check != TConvertCheck::Passed)
        return prepared;
    // A job that cannot start asks no naming questions first.
    const std::optional<TFormatInfo> format =
        GatherFormatInfo(request.Format, request.Panel, request.ProgramName);
    // Format options that cannot be read stop the start, and the message names the GIF frame text.
    if (!format) {
        host.ask(TMsgIcon::Error, NotAnIntegerMessage(request.Panel.GifFrame), TMsgButtons::Ok);
        prepared.Check = TConvertCheck::FormatRejected;
        return prepared;
    }
    job.Format = request.Format;
    job.InOneDoc = InOneDocument(request.Format, request.Panel);
    job.PFormatInfo = *format;
    GatherRecords(request, job);
    CompleteJob(job, request.Pattern, request.DocumentName, request.Images, request.CounterStart,
                wildcards, host);
    return prepared;
}

TPreparedConversion PrepareConversion(TConvertInfo job, const QString& pattern,
                                      const std::vector<TImageInfo>& images, int counterStart,
                                      TKoPictureInfoManager& wildcards, IKoHost& host) {
    TPreparedConversion prepared;
    job.DesFolder = job.DesFolder.trimmed();
    prepared.Check = CheckStart(host, pattern, job);
    if (prepared.Check != TConvertCheck::Passed)
        return prepared;
    prepared.Job = std::move(job);
    // On entry, EdtName holds the document name; it is copied here because CompleteJob overwrites
    // it with the final name.
    const QString documentName = prepared.Job.EdtName;
    CompleteJob(prepared.Job, pattern, documentName, images, counterStart, wildcards, host);
    return prepared;
}

QString PlannedOutputName(const TConvertRequest& request, const QString& path, int index,
                          const TImageInfo* image, TKoPictureInfoManager& wildcards) {
    // A throwaway job, gathered like a real one but never checked. The counter is CounterStart
    // plus index, so start 1 and index 2 give 3.
    TConvertInfo job;
    job.DesFolder = request.DesFolder.trimmed();
    job.SaveInSourceFolder = request.SaveInSourceFolder;
    job.PreNameIdx = request.PreNameIdx;
    job.Format = request.Format;
    GatherRecords(request, job);
    job.EdtName = JobName(job, request.Pattern, request.DocumentName);
    return GetOutputFileName(job, path, request.CounterStart + index, image, wildcards);
}

QString PlannedDocumentName(const TConvertRequest& request) {
    // Empty for separate files; otherwise the name JobName gives the real job, plus a dot and the
    // format's extension.
    TConvertInfo job;
    job.DesFolder = request.DesFolder.trimmed();
    job.SaveInSourceFolder = request.SaveInSourceFolder;
    job.Format = request.Format;
    job.InOneDoc = InOneDocument(request.Format, request.Panel);
    if (!job.InOneDoc)
        return {};
    return JobName(job, request.Pattern, request.DocumentName) + QLatin1Char('.') +
           GetFormatExt(request.Format);
}

void PrepareWatermarkTexts(TTextWatermarkInfo& text, const QStringList& sources,
                           const std::vector<TImageInfo>& images, const TResizeInfo* resize,
                           const TBorderInfo* border, TKoPictureInfoManager& wildcards,
                           int counterStart) {
    // The guard keeps its flag on the wildcard manager only for this call. The counter restarts at
    // counterStart, so every call numbers the sources alike.
    const TScopedPicFlag flag(wildcards, WarterMark);
    wildcards.SetCounter(counterStart);
    TTextInfo& info = text.TextInfo;
    // Cleared so that a second call replaces the lines instead of appending to them.
    info.WarterMarkList.clear();
    for (qsizetype i = 0; i < sources.size(); ++i) {
        // Sources past the end of images get no image information.
        const TImageInfo* image = i < static_cast<qsizetype>(images.size()) ? &images[i] : nullptr;
        info.WarterMarkList.push_back(
            wildcards.ReplaceWildcardByList(info.Text, image, resize, border, sources[i]));
    }
    info.IsPre = false;
}
