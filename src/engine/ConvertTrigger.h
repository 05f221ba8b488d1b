#pragma once

#include "core/DataRecord.h"
#include "core/FormatInfo.h"
#include "core/Host.h"
#include "core/ImageInfo.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TKoPictureInfoManager;

// What the window's panels, or the command line, hold when a conversion is asked for.
struct TConvertRequest {
    QStringList SrcFiles;           // full paths in image-list order
    std::vector<TImageInfo> Images; // the information of each source
    QString DesFolder;              // as typed
    bool SaveInSourceFolder = false;
    int PreNameIdx = rpOriginalName;
    QString Pattern = QStringLiteral("{Original_Name}");
    QString DocumentName; // typed on the PDF, TIFF or GIF page, for one output document
    TImageFormat Format = ifJpg;
    TFormatPanelValues Panel;
    QString ProgramName;
    std::optional<TResizeInfo> Resize;
    std::optional<TRotateInfoList> Rotate;
    std::optional<TWatermarkInfo> Watermark;
    std::optional<TCorrectionInfo> Correct;
    std::optional<TBorderInfo> Border;
    int CounterStart = TRenameInfo::CounterStartRange.Default;
};

// The name, without extension, of a one-document output for the typed name: made one safe
// file name within the room that a destination folder of `folderLength` characters leaves.
QString DocumentBaseName(const QString& name, TImageFormat format, qsizetype folderLength);

// Why a conversion did not start. After PatternRejected the window shows the rename page and
// focuses the pattern box.
enum class TConvertCheck { Passed, PatternRejected, DestinationRejected, FormatRejected };

struct TPreparedConversion {
    TConvertCheck Check = TConvertCheck::Passed;
    TConvertInfo Job; // the job to convert when Passed; DesFiles may be empty (Cancel)
};

// Checks the pattern and the destination, gathers the job, names the outputs and resolves
// the watermark texts of every image, asking through the host.
TPreparedConversion PrepareConversion(const TConvertRequest& request,
                                      TKoPictureInfoManager& wildcards, IKoHost& host);

// The same checks and naming for a job whose records, the format options included, are
// gathered already, as the command line gathers them. The rename preset is job.PreNameIdx;
// job.EdtName is the name of the one output document, so the pattern comes apart.
// images[i] is the information of job.SrcFiles[i].
TPreparedConversion PrepareConversion(TConvertInfo job, const QString& pattern,
                                      const std::vector<TImageInfo>& images, int counterStart,
                                      TKoPictureInfoManager& wildcards, IKoHost& host);

// The file name, without folder, that a conversion of the request into separate files gives
// the source at index of the list (path, image): the job is gathered and the name made as the
// conversion makes them, the counter included; no clash is settled and nothing is asked.
QString PlannedOutputName(const TConvertRequest& request, const QString& path, int index,
                          const TImageInfo* image, TKoPictureInfoManager& wildcards);

// The file name, without folder, of the one document the request writes every picture into;
// empty when the request writes separate files.
QString PlannedDocumentName(const TConvertRequest& request);

// The text watermark's lines with the wildcards of every image replaced, one list per source
// in WarterMarkList; the lines drawn are then these, not the lines as typed.
void PrepareWatermarkTexts(TTextWatermarkInfo& text, const QStringList& sources,
                           const std::vector<TImageInfo>& images, const TResizeInfo* resize,
                           const TBorderInfo* border, TKoPictureInfoManager& wildcards,
                           int counterStart = 0);
