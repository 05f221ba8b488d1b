#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "core/Result.h"
#include "imageio/ImageContext.h"

#include <memory>

class TAtomicFile;

// PDF documents through qpdf: one page per picture, of the record's paper size, the picture
// centred at its own resolution (72 dpi when it has none) and shrunk to fit the page. The
// encoded pictures wait in a temporary file until the document is written.
class TPdfWriter {
public:
    explicit TPdfWriter(TPdfFormatInfo info);
    ~TPdfWriter();
    TPdfWriter(const TPdfWriter&) = delete;
    TPdfWriter& operator=(const TPdfWriter&) = delete;

    TResult<> open();
    TResult<> addPage(const TImageContext& image, const TCancelCheck& cancelled);
    int pageCount() const;
    // Writes the document with the pages added so far into the file.
    TResult<> write(TAtomicFile& file);

private:
    struct TDocument;
    TPdfFormatInfo FInfo;
    std::unique_ptr<TDocument> FDocument;
};
