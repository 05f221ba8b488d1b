#include "imageio/ImagingInit.h"

#include "core/ProgramFolder.h"
#include "core/Utility.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <Magick++.h>
#include <exiv2/exiv2.hpp>
#include <vips/vips8>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// The folder of the program's ImageMagick policy, in the program's data.
std::string PolicyFolder(const char* argv0) {
    const QString programFolder =
        QCoreApplication::instance()
            ? GetProgramFolder()
            : ProgramFolderOf(QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath());
    const QString folder = programFolder + QStringLiteral("data/magick");
    if (!QFileInfo::exists(folder + QStringLiteral("/policy.xml")))
        return {};
    return folder.toLocal8Bit().toStdString();
}

// Loaders that may open a source: plain raster formats only. PDF, slides and raw numeric
// formats stay closed; the ImageMagick loader only runs under the program's own policy.
void RestrictLoaders(bool magickPolicy) {
    vips_operation_block_set("VipsForeignLoad", TRUE);
    for (const char* name : {"VipsForeignLoadJpeg", "VipsForeignLoadPng", "VipsForeignLoadNsgif",
                             "VipsForeignLoadTiff", "VipsForeignLoadWebp", "VipsForeignLoadHeif",
                             "VipsForeignLoadJp2k", "VipsForeignLoadJxl", "VipsForeignLoadSvg",
                             "VipsForeignLoadFits", "VipsForeignLoadPpm"})
        vips_operation_block_set(name, FALSE);
    if (magickPolicy)
        vips_operation_block_set("VipsForeignLoadMagick", FALSE);
}
void Silent(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
} // namespace

bool InitImaging(const char* argv0) {
    const std::string policy = PolicyFolder(argv0);
    if (!policy.empty())
        setenv("MAGICK_CONFIGURE_PATH", policy.c_str(), 1);
    if (VIPS_INIT(argv0) != 0)
        return false;
    RestrictLoaders(!policy.empty());
    // Decoder warnings reach the user as the reason a picture failed, not as log noise.
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, Silent, nullptr);
    // Every picture is loaded once; cached operations would only hold memory and could
    // hand back a file's old content after it changed on disk.
    vips_cache_set_max(0);
    Magick::InitializeMagick(argv0);
    // Images are spread over the worker pool, one per thread; ImageMagick's own threads
    // would only compete with it.
    Magick::ResourceLimits::thread(1);
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return true;
}

void ShareImagingThreads(int pictures) {
    vips_concurrency_set(std::max(1, QThread::idealThreadCount() / std::max(1, pictures)));
}
