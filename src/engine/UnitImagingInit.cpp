#include "engine/UnitImagingInit.h"

#include <Magick++.h>
#include <exiv2/exiv2.hpp>
#include <vips/vips8>

bool InitImaging(const char* argv0) {
    if (VIPS_INIT(argv0) != 0)
        return false;
    Magick::InitializeMagick(argv0);
    // Images are spread over the worker pool, one per thread; ImageMagick's own threads
    // would only compete with it.
    Magick::ResourceLimits::thread(1);
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return true;
}
