#pragma once

#include <QImage>

// Every prepared picture of a layer: premultiplied ARGB, fully transparent to start with.
inline QImage TransparentPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
