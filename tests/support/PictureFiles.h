#pragma once

#include "core/DataRecord.h"

#include <QString>
#include <QStringList>

#include <vips/vips8>

// A colour gradient of the given size, different in every pixel row and column.
vips::VImage Gradient(int width, int height);
// Writes a picture with vips by the extension of `path`, with saver options.
QString SavePicture(const vips::VImage& picture, const QString& path,
                    vips::VOption* options = nullptr);
// A camera photograph of the shared test data; empty when the data is not there.
QString SharedPhoto(const QString& name);

// A separate-files job: every source to `folder` under its own name, no other settings.
TConvertInfo SeparateJob(const QStringList& sources, const QString& folder, TImageFormat format,
                         TFormatInfo options);
// A one-document job named `name` in `folder`.
TConvertInfo DocumentJob(const QStringList& sources, const QString& folder, TImageFormat format,
                         TFormatInfo options, const QString& name);

// Standard output of a command; empty when it cannot run.
QString Tool(const QString& program, const QStringList& arguments);
// The mean of every band of a picture file, as 0..255.
std::vector<double> MeanColour(const QString& path);
