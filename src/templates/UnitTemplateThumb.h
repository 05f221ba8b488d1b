#pragma once

#include "core/UnitWatermarkInfo.h"

#include <QImage>
#include <QString>

// The picture a thumbnail is drawn on: the background file when it can be read, otherwise a
// white 300 x 300 picture.
QImage TemplateThumbBackground(const QString& defImgPath);

// Draws the settings (when given) on the background and saves the result as JPEG in place of
// the file at path. False when the thumbnail could not be written.
bool RenderTemplateThumbFile(const QString& path, const QString& defImgPath,
                             const TWatermarkInfo* settings);
