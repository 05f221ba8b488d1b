/*
 * Opens single pages of a multi-page TIFF, or frames of a GIF, through libvips. The file is loaded
 * lazily on the first request, and the walked page list or the stacked frames are kept for later
 * calls. open picks the TIFF or GIF path by the flag given at construction.
 */
#include "imageio/PageReader.h"

#include "imageio/TiffPages.h"

#include <QFile>

vips::VOption* StrictLoadOptions(VipsAccess access) {
    return vips::VImage::option()->set("access", access)->set("fail_on", VIPS_FAIL_ON_ERROR);
}

TPageReader::TPageReader(QString path, bool gif, int pages)
    : FPath(std::move(path)), FGif(gif), FPages(pages) {}

vips::VImage TPageReader::open(int page, VipsAccess access) {
    return FGif ? openFrame(page) : openTiffPage(page, access);
}

// A page the walk did not reach (a chain that libtiff reads on where the walk stopped) opens
// by its number.
vips::VImage TPageReader::openTiffPage(int page, VipsAccess access) {
    // FWalked is set even when the walk yields nothing, so a failed walk is not repeated for every
    // page.
    if (!FWalked) {
        FTiff = TTiffPages::Walk(FPath, FPages);
        FWalked = true;
    }
    if (FTiff && page < FTiff->count())
        return vips::VImage::new_from_source(FTiff->page(page), "", StrictLoadOptions(access));
    return vips::VImage::new_from_file(QFile::encodeName(FPath).constData(),
                                       StrictLoadOptions(access)->set("page", page));
}

vips::VImage TPageReader::openFrame(int frame) {
    if (FFrames.is_null())
        FFrames =
            vips::VImage::new_from_file(QFile::encodeName(FPath).constData(),
                                        StrictLoadOptions(VIPS_ACCESS_SEQUENTIAL)->set("n", -1));
    const int height = vips_image_get_page_height(FFrames.get_image());
    // Frame n is the strip of rows starting at n times the page height; frame 2 of 100-row frames
    // spans rows 200 to 299.
    return FFrames.crop(0, frame * height, FFrames.width(), height);
}
