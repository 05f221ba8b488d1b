/*
 * Builds a PDF with qpdf, one picture per page, keeping the encoded pictures out of memory. open
 * starts an empty document and a temporary file. Each addPage encodes the picture, appends its
 * bytes to that file, records their slice under the new stream object's id, and adds a page that
 * draws the picture centred. write sets the info dictionary and lets qpdf pull each stream back
 * from the file through TSpilledStreams, while its output goes through TFilePipeline into the
 * atomic file. open must run before addPage and write.
 */
#include "imageio/PdfWriter.h"

#include "imageio/AtomicFile.h"
#include "imageio/OutputResolution.h"
#include "imageio/PdfImageStream.h"
#include "imageio/VipsCancel.h"

#include <QTemporaryFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {
constexpr double PointsPerInch = 72;
// Streams are read back in pieces of at most 1 MiB, so a large page is never held in memory whole.
constexpr qint64 CopyChunk = 1 << 20;

// Streams the encoded pictures back out of the temporary file as qpdf writes them.
class TSpilledStreams : public QPDFObjectHandle::StreamDataProvider {
public:
    struct TSlice {
        qint64 Offset;
        qint64 Size;
    };

    bool open() { return FFile.open(); }
    bool append(const QByteArray& data, TSlice& slice) {
        // Each slice starts at the file's current end, so the pages lie one after another; a short
        // write reports failure.
        slice = {FFile.size(), data.size()};
        return FFile.seek(slice.Offset) && FFile.write(data) == data.size();
    }
    void assign(QPDFObjGen id, TSlice slice) { FSlices[id] = slice; }

    // qpdf calls this while writing, for each stream given this provider. The id selects the
    // slice, and at() throws for an id that was never assigned.
    void provideStreamData(QPDFObjGen const& id, Pipeline* pipeline) override {
        const TSlice slice = FSlices.at(id);
        if (!FFile.seek(slice.Offset))
            throw std::runtime_error("PDF page data lost");
        // Reads until the slice is used up; an empty read before that throws.
        for (qint64 left = slice.Size; left > 0;) {
            const QByteArray chunk = FFile.read(std::min(left, CopyChunk));
            if (chunk.isEmpty())
                throw std::runtime_error("PDF page data lost");
            pipeline->write(reinterpret_cast<const unsigned char*>(chunk.constData()),
                            static_cast<size_t>(chunk.size()));
            left -= chunk.size();
        }
        pipeline->finish();
    }

private:
    QTemporaryFile FFile;
    std::map<QPDFObjGen, TSlice> FSlices;
};

// qpdf's output into the atomic file; a failed write ends the document.
class TFilePipeline : public Pipeline {
public:
    // The pipeline has no next stage and every byte goes to the file. A failed write throws, which
    // stops qpdf, and write returns the failure.
    explicit TFilePipeline(TAtomicFile& file) : Pipeline("pdf file", nullptr), FFile(file) {}
    void write(unsigned char const* data, size_t size) override {
        const TResult<> written =
            FFile.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        if (!written.ok())
            throw std::runtime_error(written.error().toStdString());
    }
    void finish() override {}

private:
    TAtomicFile& FFile;
};

QPDFObjectHandle Name(const QString& name) {
    return QPDFObjectHandle::newName(name.toStdString());
}

QPDFObjectHandle ImageDictionary(const TPdfImageStream& stream) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", Name(QStringLiteral("/XObject")));
    dict.replaceKey("/Subtype", Name(QStringLiteral("/Image")));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(stream.Width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(stream.Height));
    dict.replaceKey("/ColorSpace", Name(stream.Components == 3 ? QStringLiteral("/DeviceRGB")
                                                               : QStringLiteral("/DeviceGray")));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(stream.Bits));
    return dict;
}

// The picture's place on the page in points: its own size, shrunk to fit, centred.
QString Placement(const TPdfImageStream& stream, double dpi, int pageW, int pageH) {
    // Pixels become points at the picture's dpi: 1200×1800 pixels at 300 dpi is 288×432 points.
    double w = stream.Width * PointsPerInch / dpi;
    double h = stream.Height * PointsPerInch / dpi;
    // A picture is never enlarged, since fit is at most 1. A 3000×2000 picture at 72 dpi on a
    // 612×792 page gets a fit of 0.204, so it is drawn at 612×408 points with offsets 0 and 192.
    const double fit = std::min({1.0, pageW / w, pageH / h});
    w *= fit;
    h *= fit;
    // The cm matrix scales the image's unit square to w by h and moves it to the offsets; q and Q
    // confine that change to this drawing.
    return QStringLiteral("q %1 0 0 %2 %3 %4 cm /Im0 Do Q\n")
        .arg(w, 0, 'f', 4)
        .arg(h, 0, 'f', 4)
        .arg((pageW - w) / 2, 0, 'f', 4)
        .arg((pageH - h) / 2, 0, 'f', 4);
}

void SetInfo(QPDF& pdf, const TPdfFormatInfo& info) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    const std::pair<const char*, const QString*> texts[] = {
        {"/Title", &info.Title},       {"/Author", &info.Author},   {"/Subject", &info.Subject},
        {"/Keywords", &info.KeyWords}, {"/Creator", &info.Creator}, {"/Producer", &info.Producer}};
    for (const auto& [key, text] : texts)
        if (!text->isEmpty())
            dict.replaceKey(key, QPDFObjectHandle::newUnicodeString(text->toStdString()));
    // Only the non-empty texts are written, and the dictionary goes into the trailer as an
    // indirect object.
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(dict));
}
} // namespace

struct TPdfWriter::TDocument {
    QPDF Pdf;
    // qpdf takes its stream data provider as a shared pointer, so the provider is held that way
    // here too.
    std::shared_ptr<TSpilledStreams> Streams = std::make_shared<TSpilledStreams>();
    int Pages = 0;
};

TPdfWriter::TPdfWriter(TPdfFormatInfo info) : FInfo(std::move(info)) {}

TPdfWriter::~TPdfWriter() = default;

TResult<> TPdfWriter::open() {
    FDocument = std::make_unique<TDocument>();
    // emptyPDF starts a new document with no pages. addPage and write use FDocument without a
    // check, so open must have run first.
    FDocument->Pdf.emptyPDF();
    if (!FDocument->Streams->open())
        return TFailure{QStringLiteral("No room for the PDF pages in the temporary folder")};
    return {};
}

int TPdfWriter::pageCount() const {
    return FDocument ? FDocument->Pages : 0;
}

TResult<> TPdfWriter::addPage(const TImageContext& image, const TCancelCheck& cancelled) {
    TPdfImageStream stream;
    {
        // The cancel guard lives only while the picture is encoded, so it is gone before the page
        // is stored.
        TVipsCancel guard(image.Image, cancelled);
        stream = EncodePdfImage(image.Image, FInfo.Compression);
    }
    TSpilledStreams::TSlice slice{};
    if (!FDocument->Streams->append(stream.Data, slice))
        return TFailure{QStringLiteral("No room for the PDF page in the temporary folder")};
    QPDF& pdf = FDocument->Pdf;
    QPDFObjectHandle picture = QPDFObjectHandle::newStream(&pdf);
    picture.replaceDict(ImageDictionary(stream));
    // The slice is keyed by the object's id, which is the id qpdf later passes to
    // provideStreamData.
    FDocument->Streams->assign(picture.getObjGen(), slice);
    // The filter and its parameters describe bytes that are already compressed; null leaves them
    // out for uncompressed data.
    picture.replaceStreamData(
        FDocument->Streams,
        stream.Filter.isEmpty() ? QPDFObjectHandle::newNull() : Name(stream.Filter),
        stream.DecodeParms.isEmpty() ? QPDFObjectHandle::newNull()
                                     : QPDFObjectHandle::parse(stream.DecodeParms.toStdString()));
    const QString content = Placement(stream, OutputDpi(image.Dpi), FInfo.PageW, FInfo.pageH);
    QPDFObjectHandle page =
        QPDFObjectHandle::parse(QStringLiteral("<< /Type /Page /MediaBox [0 0 %1 %2] >>")
                                    .arg(FInfo.PageW)
                                    .arg(FInfo.pageH)
                                    .toStdString());
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle objects = QPDFObjectHandle::newDictionary();
    // Each page has its own resources, so every picture can use the name /Im0.
    objects.replaceKey("/Im0", picture);
    resources.replaceKey("/XObject", objects);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.toStdString()));
    // Passing false appends the page after the existing ones.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    ++FDocument->Pages;
    return {};
}

TResult<> TPdfWriter::write(TAtomicFile& file) {
    try {
        SetInfo(FDocument->Pdf, FInfo);
        TFilePipeline output(file);
        QPDFWriter writer(FDocument->Pdf);
        writer.setOutputPipeline(&output);
        // With no decoding and no compression, qpdf copies each stream's bytes as they are and
        // keeps the filters set in addPage.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        // The document ID is derived from the content, so the same pages give the same file.
        writer.setDeterministicID(true);
        writer.write();
        return {};
    } catch (const std::exception& e) {
        return TFailure{QString::fromUtf8(e.what())};
    }
}
