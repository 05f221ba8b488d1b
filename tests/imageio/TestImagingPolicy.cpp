#include "imageio/ImageInfoReader.h"
#include "imageio/ImageLoader.h"
#include "support/PictureFiles.h"
#include "support/TempHome.h"

#include <QFile>

#include <Magick++.h>
#include <gtest/gtest.h>

namespace {
// The program's own ImageMagick policy is the one in force, not only the system's: coders the
// system allows but the program does not are refused, and sizes stay within its bounds.
TEST(ImagingPolicy, MagickRunsUnderTheProgramsPolicy) {
    for (const char* coder : {"MVG", "MSL", "TEXT", "SVG", "URL", "PS", "PDF", "EPHEMERAL"}) {
        SCOPED_TRACE(coder);
        EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain,
                                                    MagickCore::ReadPolicyRights, coder));
    }
    for (const char* coder : {"BMP", "PSD", "TGA"}) {
        SCOPED_TRACE(coder);
        EXPECT_TRUE(MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain,
                                                   MagickCore::ReadPolicyRights, coder));
    }
    EXPECT_LE(Magick::ResourceLimits::width(), 32768u);
    EXPECT_LE(Magick::ResourceLimits::height(), 32768u);
    EXPECT_LE(Magick::ResourceLimits::listLength(), 1000u);
}

// A drawing script named like a photograph reads an outside file when its coder runs.
TEST(ImagingPolicy, DrawingScriptUnderAPhotoNameIsRefused) {
    TTempHome home;
    const QString path = home.path() + QStringLiteral("/drawing.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("push graphic-context\nviewbox 0 0 64 64\n"
               "image over 0,0 0,0 \"/etc/hostname\"\npop graphic-context\n");
    file.close();
    EXPECT_FALSE(ProbeSource(path, TDecodeLimits{}).Error.isEmpty());
}

// ImageMagick decodes a whole picture to tell its size; the cap must hold before that.
TEST(ImagingPolicy, MagickPictureIsCappedFromItsHeader) {
    TTempHome home;
    const QString path = home.path() + QStringLiteral("/bomb.psd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Photoshop header: version 1, 3 channels, 14000 rows of 20000 pixels, 8 bits, RGB.
    const char header[] = "8BPS\x00\x01\0\0\0\0\0\0\x00\x03\x00\x00\x36\xb0\x00\x00\x4e\x20"
                          "\x00\x08\x00\x03";
    file.write(header, sizeof(header) - 1);
    file.write(QByteArray(80, '\0'));
    file.close();
    EXPECT_EQ(ProbeSource(path, TDecodeLimits{}).Error,
              QStringLiteral("The picture is too large: 20000 x 14000 pixels "
                             "(the limit is 250,000,000 pixels)"));
    bool read = false;
    const TImageInfo info = ReadImageInfo(path, &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(info.OriginalWidth, 20000);
    EXPECT_EQ(info.OriginalHeight, 14000);
}
} // namespace
