#pragma once

#include "watermark/Layer.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdlib>
#include <memory>

// A layer whose picture and box the tests set directly.
class TTestLayer : public TKoLayer {
public:
    std::unique_ptr<TKoLayer> Clone() const override {
        std::unique_ptr<TTestLayer> copy(new TTestLayer(*this));
        return copy;
    }
    void Init() override { FBmp = QImage(); }

    // An opaque picture of the given size; the box takes its size and ratio.
    void SetPicture(int width, int height, QColor color = Qt::red) {
        FBmp = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        FBmp.fill(color);
        FWidth = float(width);
        FHeight = float(height);
        SetRatio(float(width) / float(height));
    }
    // The box and its centre as pivot.
    void SetBox(float x, float y, float width, float height) {
        FX = x, FY = y, FWidth = width, FHeight = height;
        FAxis = QPointF(double(x) + width / 2.0, double(y) + height / 2.0);
    }
    void SetAxis(QPointF axis) { FAxis = axis; }

    TTestLayer() = default;

private:
    TTestLayer(const TTestLayer&) = default;
};

inline QImage SolidImage(int width, int height, QColor color,
                         QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// Bounds of the pixels that differ from the background colour.
inline QRect InkBounds(const QImage& image, QRgb background, int tolerance = 8) {
    QRect bounds;
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = row[x];
            const int d = std::max(
                {std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                 std::abs(qBlue(p) - qBlue(background)), std::abs(qAlpha(p) - qAlpha(background))});
            if (d > tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Bounds of the pixels whose alpha exceeds the threshold.
inline QRect AlphaBounds(const QImage& image, int threshold = 0) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A regular file that stands for a picture the caller has read.
class TPictureFile {
public:
    TPictureFile() {
        FFile.open();
        FFile.write("picture");
        FFile.flush();
    }
    QString Path() const { return FFile.fileName(); }

private:
    QTemporaryFile FFile;
};
