/*
 * Helpers that make and inspect picture files for the tests. Gradient and SavePicture write inputs
 * with libvips. SeparateJob and DocumentJob build conversion jobs that name the files to expect.
 * Tool runs an outside program, and MeanColour reads back the average colour of an output.
 */
#include "support/PictureFiles.h"

#include "core/Utility.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

vips::VImage Gradient(int width, int height) {
    const vips::VImage xy = vips::VImage::xyz(width, height);
    // Scales the column index so the last column reaches 255, e.g. width 40 gives 255/39 per step.
    // The max keeps a width of 1 from dividing by zero.
    const vips::VImage x = xy[0] * (255.0 / std::max(1, width - 1));
    const vips::VImage y = xy[1] * (255.0 / std::max(1, height - 1));
    // Three bands hold x, y and 255 - x, cast to 8 bits and tagged as sRGB.
    return x.bandjoin(y)
        .bandjoin(255 - x)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

QString SavePicture(const vips::VImage& picture, const QString& path, vips::VOption* options) {
    // libvips picks the saver from the file's extension; the path is returned whether or not the
    // write worked.
    picture.write_to_file(QFile::encodeName(path).constData(), options);
    return path;
}

QString SharedPhoto(const QString& name) {
    const QString path =
        qEnvironmentVariable("ORVELLE_SHARED_DATA") + QStringLiteral("/camera/") + name;
    return QFileInfo::exists(path) ? path : QString();
}

TConvertInfo SeparateJob(const QStringList& sources, const QString& folder, TImageFormat format,
                         TFormatInfo options) {
    TConvertInfo job;
    job.DesFolder = IncludeTrailingSlash(folder);
    job.Format = format;
    job.PFormatInfo = std::move(options);
    job.SrcFiles = sources;
    // The count follows the sources, and each source is given one destination, e.g. folder + "a" +
    // ".jpg" for a.png saved as JPEG.
    job.ImageCount = static_cast<int>(sources.size());
    for (const QString& source : sources)
        job.DesFiles << job.DesFolder + FileNameWithoutExt(source) + QLatin1Char('.') +
                            GetFormatExt(format);
    return job;
}

TConvertInfo DocumentJob(const QStringList& sources, const QString& folder, TImageFormat format,
                         TFormatInfo options, const QString& name) {
    TConvertInfo job = SeparateJob(sources, folder, format, std::move(options));
    // One document takes the place of the per-file names, so the list is emptied and the name goes
    // in EdtName.
    job.DesFiles.clear();
    job.InOneDoc = true;
    job.EdtName = name;
    return job;
}

QString Tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds; a program that can't start or doesn't finish gives an empty string.
    // Standard error is not read.
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<double> MeanColour(const QString& path) {
    const vips::VImage picture = vips::VImage::new_from_file(QFile::encodeName(path).constData());
    std::vector<double> means;
    for (int band = 0; band < picture.bands(); ++band)
        means.push_back(picture[band].avg());
    return means;
}
