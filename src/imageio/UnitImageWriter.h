#pragma once

#include "core/UnitCancel.h"
#include "core/UnitDataRecord.h"
#include "imageio/UnitImageContext.h"

#include <QString>

class TAtomicFile;

// Encodes one finished picture as a file of the job's format into the open file. Returns an
// empty text on success, else the reason.
QString WriteImageFile(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
                       const TCancelCheck& cancelled);
