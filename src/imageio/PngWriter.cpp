/*
 * Writes a picture as PNG through libvips into a file descriptor. A palette picture is expanded to
 * colour, and the saver is asked to quantize it back to a palette of the same colours.
 */
#include "imageio/PngWriter.h"

#include "imageio/OutputResolution.h"
#include "imageio/Palette.h"

#include <unistd.h>

namespace {
// Filter code 1 selects Sub, 2 selects Paeth, and any other value selects no filtering.
VipsForeignPngFilter RowFilter(int filter) {
    switch (filter) {
    case 1:
        return VIPS_FOREIGN_PNG_FILTER_SUB;
    case 2:
        return VIPS_FOREIGN_PNG_FILTER_PAETH;
    default:
        return VIPS_FOREIGN_PNG_FILTER_NONE;
    }
}
} // namespace

void WritePng(const TImageContext& image, const TPngFormatInfo& info, int descriptor) {
    const bool palette = !image.Palette.empty();
    const vips::VImage picture =
        WithOutputResolution(palette ? PaletteColours(image) : image.Image, image.Dpi);
    vips::VOption* options =
        vips::VImage::option()
            ->set("compression", TPngFormatInfo::CompressionRange.Clamp(info.Compression))
            ->set("filter", RowFilter(info.Filter))
            ->set("interlace", info.Interlaced);
    // The colours already are those of the palette, so the quantiser keeps them exactly.
    if (palette)
        options->set("palette", true)->set("Q", 100)->set("dither", 0.0)->set("bitdepth", 8);
    // The saver works on a duplicate, which is closed here whether saving succeeds or throws, so
    // the caller's descriptor stays open.
    const int own = ::dup(descriptor);
    if (own < 0)
        throw vips::VError("PNG: cannot duplicate the file descriptor");
    try {
        picture.pngsave_target(vips::VTarget::new_to_descriptor(own), options);
    } catch (const vips::VError&) {
        ::close(own);
        throw;
    }
    ::close(own);
}
