#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "core/Result.h"
#include "engine/Pipeline.h"
#include "imageio/ImageContext.h"

#include <QString>

#include <memory>

class TAtomicFile;

// The one output document of a conversion (PDF, TIFF or animated GIF), taking the pictures
// of every source as its pages or frames, in order.
class TDocumentSink {
public:
    virtual ~TDocumentSink() = default;
    virtual TWriteMode mode() const = 0;
    virtual TResult<> open(TAtomicFile& file) = 0;
    // Appends one finished picture.
    virtual TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) = 0;
    virtual int count() const = 0;
    // Completes the document in the file with what was added so far.
    virtual TResult<> finish(TAtomicFile& file) = 0;
};

// The sink of the job's format, or none for a format that makes no document.
std::unique_ptr<TDocumentSink> MakeDocumentSink(const TConvertInfo& job);
