/*
 * Checks that each imageio reader of outside pictures refuses decode bombs and refused paths.
 * Readers wraps three entry points, each taking a path and limits and returning whether the read
 * succeeded, so one loop runs every reader over every case. The cases are written into the
 * fixture's TTempHome. Readers marked RAW-only skip bombs that are not RAW. A last test checks
 * RefusedSize's messages and its pixel and page limits directly.
 */
#include "imageio/DecodeGate.h"
#include "imageio/ImageLoader.h"
#include "imageio/RawLoader.h"
#include "imageio/RawThumbnail.h"

#include "support/DecodeBombs.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// Limits are given as {pixels, pages}, the order the size test below confirms with {100, 3}.
constexpr TDecodeLimits Tight{BombMaxPixels, BombMaxPages};

// A reader of pictures from outside in imageio: true when it read the file.
struct TReader {
    const char* Name;
    // The bomb loop skips these readers for bombs whose Raw flag is false; the refused-path loop
    // runs them on every path.
    bool RawOnly;
    std::function<bool(const QString&, const TDecodeLimits&)> Read;
};

// The conversion's reader: the probe, then the first page.
bool Convert(const QString& path, const TDecodeLimits& limits) {
    const TSourceProbe probe = ProbeSource(path, limits);
    TImageContext ctx;
    // The probe's Error is checked first, so LoadFrame runs only on a probe that accepted the
    // file, and then only for page 0.
    return probe.Error.isEmpty() && LoadFrame(path, probe, 0, limits, {}, ctx).ok();
}

bool Develop(const QString& path, const TDecodeLimits& limits) {
    return LoadCameraRaw(path, limits, {}).ok();
}

bool RawThumbnail(const QString& path, const TDecodeLimits& limits) {
    // A 16 x 16 request; success means only that some thumbnail came back.
    return DecodeRawThumbnail(path, QSize(16, 16), limits).has_value();
}

const std::vector<TReader> Readers{
    {"conversion", false, Convert},
    {"RAW development", true, Develop},
    {"RAW thumbnail", true, RawThumbnail},
};

class DecodeGate : public testing::Test {
protected:
    TTempHome home;
};

// Each bomb is read within the default limits, so a refusal under the tight ones is the gate's.
TEST_F(DecodeGate, EveryReaderRefusesTheBombs) {
    for (const TDecodeCase& bomb : WriteDecodeBombs(home.path())) {
        for (const TReader& reader : Readers) {
            if (reader.RawOnly && !bomb.Raw)
                continue;
            SCOPED_TRACE(bomb.Name.toStdString() + " / " + reader.Name);
            // The default limits must accept the bomb, or the refusal on the next line would prove
            // nothing about the tighter limits.
            EXPECT_TRUE(reader.Read(bomb.Path, TDecodeLimits{}));
            EXPECT_FALSE(reader.Read(bomb.Path, Tight));
        }
    }
}

TEST_F(DecodeGate, EveryReaderRefusesThePaths) {
    for (const TDecodeCase& refused : MakeRefusedPaths(home.path())) {
        // RefusedPath itself must give a reason for each such path before any reader is tried.
        EXPECT_FALSE(RefusedPath(refused.Path).isEmpty()) << refused.Name.toStdString();
        for (const TReader& reader : Readers) {
            SCOPED_TRACE(refused.Name.toStdString() + " / " + reader.Name);
            EXPECT_FALSE(reader.Read(refused.Path, TDecodeLimits{}));
        }
    }
}

TEST(DecodeGateSize, CountsEveryPage) {
    const TDecodeLimits limits{100, 3};
    // Traced with {100 pixels, 3 pages}: 10 x 10 x 1 = 100 sits at the limit and passes, two such
    // pages count 200 pixels across pages, 11 x 10 = 110 exceeds, and 4 pages of 1 x 1 break the
    // page limit with only 4 pixels.
    EXPECT_TRUE(RefusedSize(10, 10, 1, limits).isEmpty());
    EXPECT_EQ(RefusedSize(10, 10, 2, limits),
              QStringLiteral("The picture is too large: 2 pages of 10 x 10 pixels "
                             "(the limit is 100 pixels)"));
    EXPECT_EQ(RefusedSize(11, 10, 1, limits),
              QStringLiteral("The picture is too large: 11 x 10 pixels (the limit is 100 pixels)"));
    EXPECT_EQ(RefusedSize(1, 1, 4, limits),
              QStringLiteral("The picture is too large: 4 pages of 1 x 1 pixels "
                             "(the limit is 3 pages)"));
    EXPECT_TRUE(IsTooLarge(RefusedSize(11, 10, 1, limits)));
    // A path refusal is not classed as too large, so IsTooLarge tells size refusals apart from
    // other reasons.
    EXPECT_FALSE(IsTooLarge(RefusedPath(QStringLiteral("/"))));
    // Sides a forged header states: the product is not wrapped round into a small number.
    EXPECT_FALSE(RefusedSize(qint64(1) << 40, qint64(1) << 40, 1, TDecodeLimits{}).isEmpty());
}
} // namespace
