#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "core/Result.h"
#include "imageio/ImageContext.h"

class TAtomicFile;

// Encodes one finished picture as a file of the job's format into the open file.
TResult<> WriteImageFile(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
                         const TCancelCheck& cancelled);
