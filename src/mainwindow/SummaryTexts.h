#pragma once

#include "core/BorderInfo.h"
#include "core/DataRecord.h"

#include <QString>

// The settings summary's texts of the groups whose pages do not word them themselves.

// "Image", "Text", "Image, Text" or "None".
QString WatermarkSummary(bool image, bool text);
// The pattern the preset stands for, or the pattern as typed, with the extension.
QString RenameSummary(const TRenameInfo& rename, const QString& extension);
// Why the resize page does nothing for PDF output, on the page and in the summary.
QString PdfResizeNote();
QString PdfResizeCaption();
// Why the rename page does nothing when all pictures go into one document.
QString OneDocumentRenameNote();
// The rename hint for one output document of that file name.
QString DocumentSummaryHint(const QString& fileName);
// Caption and hint of the border: "None" without one.
QString BorderSummaryCaption(const TBorderInfo& border);
QString BorderSummaryHint(const TBorderInfo& border);
