#include "EngineRunFixture.h"
#include "imageio/ImageLoader.h"
#include "support/PictureFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace {
using vips::VImage;

// Where the source is transparent the output is either transparent still or white, never the
// colour that happened to lie under the transparency.
struct TTransparencyCase {
    const char* Name;
    TImageFormat Format;
    TFormatInfo Options;
    bool Transparent; // kept; otherwise merged onto white
};

template <class R> TFormatInfo Depth(int code) {
    R record;
    record.ColorDepth = code;
    return record;
}

// A red square on a clear ground whose hidden colour is black, as most editors store it.
VImage Logo() {
    return WithRect(SolidPicture(64, 48, {0, 0, 0, 0}), 16, 12, 32, 24, {200, 10, 10, 255});
}

class Transparency : public TEngineRun {
protected:
    VImage convert(const TTransparencyCase& c) {
        const TConvertInfo job = SeparateJob({SavePicture(Logo(), in(QStringLiteral("logo.png")))},
                                             out(), c.Format, c.Options);
        if (engine.ConvertImages(job).Converted != 1)
            return {};
        const TSourceProbe probe = ProbeSource(job.DesFiles[0], {});
        TImageContext read;
        if (!probe.Error.isEmpty() ||
            !LoadFrame(
                 job.DesFiles[0], probe, 0, {}, [] { return false; }, read)
                 .ok())
            return {};
        return read.Image.copy_memory();
    }
};

TEST_F(Transparency, IsKeptOrMergedOntoWhite) {
    const TTransparencyCase cases[] = {
        {"png 32 bits", ifPng, Depth<TPngFormatInfo>(0), true},
        {"png 24 bits", ifPng, Depth<TPngFormatInfo>(1), false},
        {"png 256 colours", ifPng, Depth<TPngFormatInfo>(2), true},
        {"tga 32 bits", ifTga, Depth<TTgaFormatInfo>(0), true},
        {"tga 24 bits", ifTga, Depth<TTgaFormatInfo>(1), false},
        {"tga 256 colours", ifTga, Depth<TTgaFormatInfo>(2), false},
    };
    for (const TTransparencyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const VImage written = convert(c);
        ASSERT_EQ(written.width(), 64) << host.messageTexts().join(QLatin1Char('\n')).toStdString();
        const std::vector<double> ground = PixelAt(written, 2, 2);
        if (c.Transparent) {
            EXPECT_EQ(ground.size(), 4u);
            EXPECT_EQ(ground.back(), 0);
        } else {
            EXPECT_EQ(std::vector<double>(ground.begin(), ground.begin() + 3),
                      (std::vector<double>{255, 255, 255}));
            EXPECT_TRUE(ground.size() == 3 || ground[3] == 255);
        }
        // The square stays opaque red, on average, as a palette dithers it.
        const VImage square = written.extract_area(16, 12, 32, 24);
        EXPECT_NEAR(square[0].avg(), 200, 8);
        EXPECT_NEAR(square[1].avg(), 10, 8);
        EXPECT_TRUE(square.bands() == 3 || square[3].min() == 255);
    }
}
} // namespace
