#include "templates/UnitTemplateThumb.h"

#include "core/UnitSaveFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {
constexpr int BlankThumbSide = 300;
constexpr int MaxBackgroundSide = 4096; // a larger background is not what a thumbnail needs

QImage ReadBackground(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxBackgroundSide || size.height() > MaxBackgroundSide)
        return {};
    return reader.read().convertToFormat(QImage::Format_RGB32);
}
} // namespace

QImage TemplateThumbBackground(const QString& defImgPath) {
    QImage background = ReadBackground(defImgPath);
    if (!background.isNull())
        return background;
    QImage blank(BlankThumbSide, BlankThumbSide, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

bool RenderTemplateThumbFile(const QString& path, const QString& defImgPath,
                             const TWatermarkInfo* settings) {
    Q_UNUSED(settings);
    const QImage picture = TemplateThumbBackground(defImgPath);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    return writer.write(picture) && WriteFileAtomic(path, jpeg);
}
