/*
 * Turns solid-coloured source pictures into one animated GIF through PrepareConversion and the
 * engine, then slices the file back into frames. Each frame must have the size of the largest
 * picture and show its own picture whole and centred on white. A case may edit the job first, to
 * resize or turn pictures.
 */
#include "EngineRunFixture.h"
#include "engine/ConvertTrigger.h"
#include "imageio/ImageInfoReader.h"
#include "rename/PicInfoManager.h"
#include "support/PictureFiles.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QFile>
#include <QRect>

#include <functional>

#include <gtest/gtest.h>

namespace {
using vips::VImage;

// Colours the GIF palette holds exactly, so that no dithering blurs the test.
const std::vector<double> Red{255, 0, 0};
const std::vector<double> Blue{0, 0, 255};
// White fills each frame outside its picture.
const std::vector<double> White{255, 255, 255};

struct TSource {
    QSize Size;
    std::vector<double> Colour;
};

// Where a source's picture lands on its frame.
struct TPlaced {
    QRect Rect;
    std::vector<double> Colour;
};

// Placed holds one rectangle per frame, in the order of Sources; Edit gets the job and the source
// paths.
struct TAnimationCase {
    const char* Name;
    std::vector<TSource> Sources;
    std::function<void(TConvertInfo&, const QStringList&)> Edit;
    QSize Frame;
    std::vector<TPlaced> Placed;
};

void NoEdit(TConvertInfo&, const QStringList&) {}

// Fits each picture into w by h; the last two fields stay 0.
TResizeInfo FitInto(float w, float h) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = srFit;
    return {rtBySize, size, 0, 0};
}

// Only the first three bands are compared, so an alpha band is ignored.
void ExpectPixel(const VImage& frame, QPoint at, const std::vector<double>& colour) {
    const std::vector<double> pixel = PixelAt(frame, at.x(), at.y());
    EXPECT_EQ(std::vector<double>(pixel.begin(), pixel.begin() + 3), colour)
        << "at " << at.x() << "," << at.y();
}

class AnimationFrames : public TEngineRun {
protected:
    // The frames of the animated GIF the window or the command line would write.
    std::vector<VImage> animate(const TAnimationCase& c) {
        QStringList files;
        std::vector<TImageInfo> images;
        for (const TSource& source : c.Sources) {
            const QString name = QStringLiteral("s%1.png").arg(files.size());
            files << SavePicture(
                SolidPicture(source.Size.width(), source.Size.height(), source.Colour), in(name));
            images.push_back(ReadImageInfo(files.back()));
        }
        TConvertInfo job = DocumentJob(files, out(), ifGif, TGifFormatInfo{}, c.Name);
        c.Edit(job, files);
        TKoPictureInfoManager wildcards;
        const TPreparedConversion prepared =
            PrepareConversion(job, QStringLiteral("{Original_Name}"), images, 0, wildcards, host);
        // A failed check or a short conversion yields no frames, which the caller's size assertion
        // reports with the host's messages.
        if (prepared.Check != TConvertCheck::Passed ||
            engine.ConvertImages(prepared.Job).Converted != static_cast<int>(files.size()))
            return {};
        // With "n" at -1 all pages load stacked top to bottom, and the page height cuts the stack
        // into frames.
        const VImage all = VImage::new_from_file(
            QFile::encodeName(out(QString::fromLatin1(c.Name) + QStringLiteral(".gif")))
                .constData(),
            VImage::option()->set("n", -1));
        const int height = all.get_int(VIPS_META_PAGE_HEIGHT);
        std::vector<VImage> frames;
        for (int top = 0; top < all.height(); top += height)
            frames.push_back(all.crop(0, top, all.width(), height));
        return frames;
    }
};

TEST_F(AnimationFrames, EveryPictureLiesWholeAndCentredOnTheLargestFrame) {
    // 40x30 in 120x90 lies at ((120-40)/2, (90-30)/2) = (40, 30). Fitted into 100x100, 40x30
    // becomes 100x75 at top 12 and 30x60 becomes 50x100 at left 25. Turned, the red 40x30 stands
    // 30x40 in a 60x40 frame, with red at left 15 and blue at top 10.
    const TAnimationCase cases[] = {
        {"larger after smaller",
         {{{40, 30}, Red}, {{120, 90}, Blue}},
         NoEdit,
         {120, 90},
         {{{40, 30, 40, 30}, Red}, {{0, 0, 120, 90}, Blue}}},
        {"smaller after larger",
         {{{120, 90}, Blue}, {{40, 30}, Red}},
         NoEdit,
         {120, 90},
         {{{0, 0, 120, 90}, Blue}, {{40, 30, 40, 30}, Red}}},
        {"widest and tallest from different pictures",
         {{{40, 30}, Red}, {{30, 60}, Blue}},
         [](TConvertInfo& job, const QStringList&) { job.PSizeInfo = FitInto(100, 100); },
         {100, 100},
         {{{0, 12, 100, 75}, Red}, {{25, 0, 50, 100}, Blue}}},
        {"a turned picture",
         {{{40, 30}, Red}, {{60, 20}, Blue}},
         [](TConvertInfo& job, const QStringList& files) {
             TRotateInfoList turns;
             AddRotation(turns, files[0], 90);
             job.PRotate = turns;
         },
         {60, 40},
         {{{15, 0, 30, 40}, Red}, {{0, 10, 60, 20}, Blue}}},
    };
    for (const TAnimationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<VImage> frames = animate(c);
        ASSERT_EQ(frames.size(), c.Placed.size())
            << host.messageTexts().join(QLatin1Char('\n')).toStdString();
        for (size_t k = 0; k < frames.size(); ++k) {
            SCOPED_TRACE(k);
            const VImage& frame = frames[k];
            const TPlaced& placed = c.Placed[k];
            const QRect r = placed.Rect;
            EXPECT_EQ(QSize(frame.width(), frame.height()), c.Frame);
            // QRect's bottomRight is the last pixel inside, so the corners and centre lie within
            // the picture; the pixels just left of and above it must be white.
            for (const QPoint at : {r.topLeft(), r.bottomRight(), r.center()})
                ExpectPixel(frame, at, placed.Colour);
            if (r.left() > 0)
                ExpectPixel(frame, {r.left() - 1, r.center().y()}, White);
            if (r.top() > 0)
                ExpectPixel(frame, {r.center().x(), r.top() - 1}, White);
        }
    }
}
} // namespace
