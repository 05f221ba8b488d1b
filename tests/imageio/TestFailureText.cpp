/*
 * Checks how FailureText turns failures into what the user reads. PictureFailureText maps a
 * library's error text, together with the source path, to one of the program's reasons. As the
 * cases show, a detail in parentheses keeps the first line, with the file name, module prefix and
 * source location taken out. LibraryDetail shortens an overlong detail. DestinationFaultOf classes
 * an error code and a folder either as a fault of the whole destination or as None.
 */
#include "imageio/FailureText.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {
// Texts the libraries gave for real failures, and what the user is to read of them.
TEST(FailureText, LibraryTextsBecomeTheProgramsReasonWithADetail) {
    // A path with a space, so the cases check that the name is removed from the detail in each
    // form the libraries quote it.
    const QString path = QStringLiteral("/photos/holiday 01.tif");
    struct Case {
        const char* Name;
        const char* Library;
        const char* Shown;
    };
    // The cases trace the rules. The " @ error/..." tail and the quoted file name are dropped, and
    // so is a leading "path: " or "program: ". Only the first line of several is kept, while a
    // quoted coder name such as `WEBP' stays in the detail. A policy refusal of WEBP or HEIC reads
    // as damage but MVG as an unknown format, and an empty text gives the reason alone.
    const Case cases[] = {
        {"ImageMagick's read failure with its source line",
         "unable to read image data `/photos/holiday 01.tif' @ error/tiff.c/ReadTIFFImage/1268",
         "The picture is damaged and cannot be read (unable to read image data)"},
        {"an empty quote where the name stood",
         "unable to read image data `' @ error/tiff.c/ReadTIFFImage/1268",
         "The picture is damaged and cannot be read (unable to read image data)"},
        {"the program's own name as the module",
         "orvelle-cli: unable to read image data `' @ error/tiff.c/ReadTIFFImage/1268",
         "The picture is damaged and cannot be read (unable to read image data)"},
        {"the name leading the line",
         "/photos/holiday 01.tif: bad seek to 286331177\nheif: Invalid input: No 'meta' box",
         "The picture is damaged and cannot be read (bad seek to 286331177)"},
        {"a damaged WebP refused by ImageMagick's policy",
         "attempt to perform an operation not allowed by the security policy `WEBP' @ "
         "error/constitute.c/IsCoderAuthorized/426",
         "The picture is damaged and cannot be read (attempt to perform an operation not allowed "
         "by the security policy `WEBP')"},
        {"a damaged HEIC refused by ImageMagick's policy",
         "not allowed by the security policy `HEIC' @ error/constitute.c/IsCoderAuthorized/426",
         "The picture is damaged and cannot be read (not allowed by the security policy `HEIC')"},
        {"a format only ImageMagick knows, refused by the policy",
         "not allowed by the security policy `MVG' @ error/constitute.c/IsCoderAuthorized/426",
         "Unknown or unsupported image format (not allowed by the security policy `MVG')"},
        {"libvips that knows no loader",
         "VipsForeignLoad: \"/photos/holiday 01.tif\" is not a known file format\n",
         "Unknown or unsupported image format (is not a known file format)"},
        {"libtiff's lines, the first kept",
         "TIFFFillStrip: Read error on strip 3; got 12 bytes, expected 4000\ntiff2vips: read error",
         "The picture is damaged and cannot be read (Read error on strip 3; got 12 bytes, expected "
         "4000)"},
        {"a full disk's chain",
         "target: write error\nunix error: No space left on device\nwbuffer_write: write "
         "failed\nUnknown error -1\nvips2png: unable to write to target",
         "The output file could not be written (write error)"},
        {"ImageMagick's size limit",
         "width or height exceeds limit `holiday 01.tif' @ error/cache.c/OpenPixelCache/3909",
         "The picture is too large to be read (width or height exceeds limit)"},
        {"no text at all", "", "The picture is damaged and cannot be read"},
    };
    // Every text is judged against the same known path, so removing the name is tested against
    // exactly the name the libraries were given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PictureFailureText(QString::fromUtf8(c.Library), path),
                  QString::fromUtf8(c.Shown));
    }
}

TEST(FailureText, LongDetailIsCut) {
    // 500 characters with an empty second argument must come back under 200 characters, ending in
    // "..." to mark the cut.
    const QString detail = LibraryDetail(QString(500, QLatin1Char('x')), {});
    EXPECT_LT(detail.size(), 200);
    EXPECT_TRUE(detail.endsWith(QStringLiteral("...")));
}

// The error codes that fail every later file in the folder, and those that do not.
TEST(FailureText, DestinationFaultsFromTheSystemsErrors) {
    // The home folder exists while gone is a path under it that is never created, so the same
    // ENOENT can be classed both ways.
    TTempHome home;
    const QString there = home.path();
    const QString gone = home.path() + QStringLiteral("/gone");
    struct Case {
        const char* Name;
        int Code;
        QString Folder;
        TDestinationFault Fault;
    };
    // ENOSPC and EDQUOT both give Full and EROFS gives ReadOnly whatever the folder; ENOENT gives
    // Gone only when the folder is missing, and EIO is a fault of one file, so None.
    const Case cases[] = {
        {"no space", ENOSPC, there, TDestinationFault::Full},
        {"over quota", EDQUOT, there, TDestinationFault::Full},
        {"read-only file system", EROFS, there, TDestinationFault::ReadOnly},
        {"folder removed", ENOENT, gone, TDestinationFault::Gone},
        {"a name missing in a folder still there", ENOENT, there, TDestinationFault::None},
        {"an input-output error of one file", EIO, there, TDestinationFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DestinationFaultOf(c.Code, c.Folder), c.Fault);
    }
    // The one-argument form judges from the folder alone: a missing folder is Gone, an existing
    // one None.
    EXPECT_EQ(DestinationFaultOf(gone), TDestinationFault::Gone);
    EXPECT_EQ(DestinationFaultOf(there), TDestinationFault::None);
}
} // namespace
