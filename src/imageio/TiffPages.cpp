/*
 * Walks a TIFF's chain of image directories once and records where each page's directory starts
 * and where that directory stores its link to the next one. Each page is then served to libvips as
 * a custom source over the same open handle. Reads through that source return the file's bytes
 * with two patches laid over them: the header's first link is rewritten to point at the chosen
 * page, and that page's next link is set to zero, so the reader sees a file of one page. Every
 * source holds a shared pointer to the walked pages, which keeps the handle open while any source
 * lives. This is why page() needs an object owned by a shared_ptr, as Walk returns it.
 */
#include "imageio/TiffPages.h"

#include "imageio/DecodeGate.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_set>

namespace {
constexpr qint64 ClassicHeader = 8;
constexpr qint64 BigHeader = 16;
constexpr quint64 ClassicMagic = 42;
constexpr quint64 BigMagic = 43;
constexpr int ClassicCountSize = 2;
constexpr int ClassicEntrySize = 12;
constexpr int BigCountSize = 8;
constexpr int BigEntrySize = 20;
constexpr int MaxLinkSize = 8;

// Loops over short reads and retries on EINTR; reaching end of file (pread returns 0) before size
// bytes counts as failure, so a truncated structure never reads as zeros.
bool ReadAt(int handle, quint64 at, void* bytes, qint64 size) {
    auto* into = static_cast<char*>(bytes);
    while (size > 0) {
        const ssize_t got =
            ::pread(handle, into, static_cast<size_t>(size), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        at += static_cast<quint64>(got);
        size -= got;
    }
    return true;
}

// Builds an unsigned integer from size bytes in the given byte order; bytes 2A 00 give 42
// little-endian and 10752 big-endian.
quint64 Number(const unsigned char* bytes, int size, bool bigEndian) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[bigEndian ? i : size - 1 - i];
    return value;
}

// Inverse of Number: 42 at size 2 becomes 2A 00 little-endian or 00 2A big-endian; bytes past size
// stay zero.
std::array<unsigned char, MaxLinkSize> Bytes(quint64 value, int size, bool bigEndian) {
    std::array<unsigned char, MaxLinkSize> bytes{};
    for (int i = 0; i < size; ++i)
        bytes[bigEndian ? size - 1 - i : i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

// A run of bytes of the file read otherwise.
struct TPatch {
    quint64 At;
    int Size;
    std::array<unsigned char, MaxLinkSize> Bytes;
};

// One page as the loader reads it: the file, with its two links patched.
struct TPageView {
    std::shared_ptr<const TTiffPages> Pages; // keeps the file open
    int Handle;
    qint64 Size;
    std::array<TPatch, 2> Patches;
    qint64 Position = 0;
};

// Copies the patch bytes that fall inside the window [from, from + length); for a patch at 4 of
// size 4, a read from 6 receives patch bytes 2 and 3 at buffer positions 0 and 1.
void Overlay(const TPatch& patch, quint64 from, char* buffer, qint64 length) {
    for (int i = 0; i < patch.Size; ++i) {
        const quint64 at = patch.At + static_cast<quint64>(i);
        if (at >= from && at < from + static_cast<quint64>(length))
            buffer[at - from] = static_cast<char>(patch.Bytes[static_cast<size_t>(i)]);
    }
}

// Overlaying after every read means any read range, even one cutting a link in half, sees the
// rewritten values; the position advances only by what actually arrived.
gint64 ReadView(VipsSourceCustom*, void* buffer, gint64 length, TPageView* view) {
    ssize_t got = 0;
    do {
        got = ::pread(view->Handle, buffer, static_cast<size_t>(length),
                      static_cast<off_t>(view->Position));
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    for (const TPatch& patch : view->Patches)
        Overlay(patch, static_cast<quint64>(view->Position), static_cast<char*>(buffer), got);
    view->Position += got;
    return got;
}

// SEEK_END counts from the size found by Walk; a target before the start is refused and leaves the
// position unchanged.
gint64 SeekView(VipsSourceCustom*, gint64 offset, int whence, TPageView* view) {
    const gint64 base = whence == SEEK_CUR ? view->Position : whence == SEEK_END ? view->Size : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return -1;
    if (base + offset < 0)
        return -1;
    view->Position = base + offset;
    return view->Position;
}

void DeleteView(gpointer view) {
    delete static_cast<TPageView*>(view);
}
} // namespace

TTiffPages::~TTiffPages() {
    if (FHandle >= 0)
        ::close(FHandle);
}

std::shared_ptr<const TTiffPages> TTiffPages::Walk(const QString& path, int maxPages) {
    std::shared_ptr<TTiffPages> pages(new TTiffPages);
    pages->FHandle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const std::optional<qint64> size =
        pages->FHandle >= 0 ? RegularFileSize(pages->FHandle) : std::nullopt;
    std::array<unsigned char, BigHeader> header{};
    if (!size || *size < ClassicHeader ||
        !ReadAt(pages->FHandle, 0, header.data(), std::min<qint64>(*size, BigHeader)))
        return nullptr;
    pages->FSize = *size;
    // The first two bytes give the byte order, MM for big-endian and II for little-endian;
    // anything else is not a TIFF.
    const bool big = header[0] == 'M' && header[1] == 'M';
    if (!big && !(header[0] == 'I' && header[1] == 'I'))
        return nullptr;
    pages->FBigEndian = big;
    const quint64 magic = Number(&header[2], 2, big);
    const bool bigTiff = magic == BigMagic;
    // Classic TIFF has magic 42; BigTIFF has 43, needs a 16-byte header, and must state an offset
    // size of 8 in bytes 4 and 5.
    if (magic != ClassicMagic &&
        !(bigTiff && *size >= BigHeader && Number(&header[4], 2, big) == 8))
        return nullptr;
    pages->FLinkSize = bigTiff ? 8 : 4;
    pages->FFirstLink = bigTiff ? 8 : 4;
    const int countSize = bigTiff ? BigCountSize : ClassicCountSize;
    const int entrySize = bigTiff ? BigEntrySize : ClassicEntrySize;
    const quint64 headerSize = bigTiff ? BigHeader : ClassicHeader;
    const auto fileSize = static_cast<quint64>(*size);

    std::unordered_set<quint64> seen;
    quint64 directory = Number(&header[pages->FFirstLink], pages->FLinkSize, big);
    while (directory != 0 && static_cast<int>(pages->FPages.size()) < maxPages) {
        // A directory inside the header or past the end, or met before, ends the chain.
        std::array<unsigned char, MaxLinkSize> field{};
        if (directory < headerSize || directory >= fileSize || !seen.insert(directory).second ||
            !ReadAt(pages->FHandle, directory, field.data(), countSize))
            break;
        const quint64 entries = Number(field.data(), countSize, big);
        // A count beyond the file's size cannot be real and ends the walk.
        if (entries > fileSize)
            break;
        // The next link follows the count and the entries: a classic directory at 8 with 10
        // entries has its link at 8 + 2 + 120 = 130, and the file needs at least 134 bytes.
        const quint64 link = directory + countSize + entries * entrySize;
        if (link + pages->FLinkSize > fileSize ||
            !ReadAt(pages->FHandle, link, field.data(), pages->FLinkSize))
            break;
        pages->FPages.push_back({directory, link});
        directory = Number(field.data(), pages->FLinkSize, big);
    }
    return pages;
}

vips::VSource TTiffPages::page(int page) const {
    const TPage& at = FPages[static_cast<size_t>(page)];
    // For page 2 with its directory at 5000 in a classic file, bytes 4 to 7 read as 5000, and that
    // directory's own next link reads as 0.
    auto* view =
        new TPageView{shared_from_this(),
                      FHandle,
                      FSize,
                      {TPatch{FFirstLink, FLinkSize, Bytes(at.Directory, FLinkSize, FBigEndian)},
                       TPatch{at.NextLink, FLinkSize, Bytes(0, FLinkSize, FBigEndian)}}};
    VipsSourceCustom* source = vips_source_custom_new();
    // DeleteView frees the view when the source is destroyed, which releases the view's hold on
    // the pages.
    g_object_set_data_full(G_OBJECT(source), "orvelle-tiff-page", view, DeleteView);
    g_signal_connect(source, "read", G_CALLBACK(ReadView), view);
    g_signal_connect(source, "seek", G_CALLBACK(SeekView), view);
    return vips::VSource(VIPS_SOURCE(source));
}
