#pragma once

#include <QString>

#include <vips/vips8>

#include <memory>

class TTiffPages;

// The loader's options for a picture from outside: the access pattern, and every damage an
// error rather than a warning.
vips::VOption* StrictLoadOptions(VipsAccess access);

// Opens the pages of a multi-page TIFF or the frames of a GIF one after the other, each without
// reading those before it again, so that a source of many pages costs in proportion to their
// number when they are asked for in order. One thread at a time reads them; the file is first
// looked at when a page is asked for.
class TPageReader {
public:
    TPageReader(QString path, bool gif, int pages);

    // Page or frame `page`, its pixels decoded when they are read.
    vips::VImage open(int page, VipsAccess access);

private:
    vips::VImage openTiffPage(int page, VipsAccess access);
    vips::VImage openFrame(int frame);

    QString FPath;
    bool FGif;
    int FPages;
    bool FWalked = false;
    std::shared_ptr<const TTiffPages> FTiff;
    // A GIF's frames one below the other, opened once: a frame decodes from the one before it,
    // which the loader keeps.
    vips::VImage FFrames;
};
