#pragma once

#include "core/UnitCancel.h"
#include "core/UnitDataRecord.h"
#include "core/UnitResult.h"
#include "imageio/UnitImageContext.h"

class TAtomicFile;

// Encodes one finished picture as a file of the job's format into the open file.
TResult<> WriteImageFile(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
                         const TCancelCheck& cancelled);
