#pragma once

#include <vips/vips8>

#include <string>

// The EXIF orientation (1 to 8) that still has to be applied to a decoded picture; 1 when
// none. ImageMagick's Targa reader puts the rows in order itself and still reports the file's
// bottom-up origin as an orientation, which would turn the picture a second time.
inline int Orientation(const vips::VImage& image) {
    if (image.get_typeof(VIPS_META_ORIENTATION) == 0)
        return 1;
    if (image.get_typeof("magick-format") != 0 &&
        std::string(image.get_string("magick-format")) == "TGA")
        return 1;
    return image.get_int(VIPS_META_ORIENTATION);
}
