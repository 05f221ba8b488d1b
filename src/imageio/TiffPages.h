#pragma once

#include <QString>

#include <vips/vips8>

#include <memory>
#include <vector>

// The pages of a multi-page TIFF, found in one walk along the file's chain of directories, so
// that each page opens as a file of its own: the file's bytes, with the header pointing at
// the page's directory and that directory's link to the next one cut. Opened by page number,
// libvips would walk and count every page again for each page.
class TTiffPages : public std::enable_shared_from_this<TTiffPages> {
public:
    // The pages of the file, at most `maxPages`; null when the file cannot be walked.
    static std::shared_ptr<const TTiffPages> Walk(const QString& path, int maxPages);

    TTiffPages(const TTiffPages&) = delete;
    TTiffPages& operator=(const TTiffPages&) = delete;
    ~TTiffPages();

    int count() const { return static_cast<int>(FPages.size()); }
    // Page `page` (below count()) as a source of its own.
    vips::VSource page(int page) const;

private:
    struct TPage {
        quint64 Directory; // where the page's directory starts
        quint64 NextLink;  // where the directory holds the place of the next one
    };

    TTiffPages() = default;

    int FHandle = -1;
    qint64 FSize = 0;
    bool FBigEndian = false;
    int FLinkSize = 4;      // bytes of a directory's place: 4, or 8 in a BigTIFF
    quint64 FFirstLink = 4; // where the header holds the place of the first directory
    std::vector<TPage> FPages;
};
