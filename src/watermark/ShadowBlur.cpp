/*
 * Blurs the alpha of a shadow picture with a separable fixed-point Gaussian. Kernel builds weights
 * that sum to about 65536 and trims the reach to the widest nonzero pair. ShadowPRoc splits off
 * the alpha into a plane, colours transparent pixels with the shadow colour, blurs the plane
 * row-wise and then column-wise, and recombines the result in the input format.
 */
#include "watermark/ShadowBlur.h"

#include <algorithm>
#include <cmath>

#include "core/Round.h"

namespace {
// Convolves count samples spaced by stride in place, the edge samples repeating beyond the
// ends; 8-bit in, 8-bit out.
void Convolve(uchar* first, int count, int stride, const TKoTextShadowPRoc::TKernel& kernel,
              std::vector<uchar>& line) {
    // Samples are read from a copy so that values already written do not feed later sums.
    line.resize(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j)
        line[static_cast<std::size_t>(j)] = first[static_cast<std::ptrdiff_t>(j) * stride];
    const int r = kernel.Reach;
    for (int j = 0; j < count; ++j) {
        // The 32768 is half of 65536, so the later shift rounds instead of truncating.
        long long sum = 32768;
        for (int k = -r; k <= r; ++k) {
            const int at = std::clamp(j + k, 0, count - 1);
            sum += static_cast<long long>(kernel.Weight(k)) * line[static_cast<std::size_t>(at)];
        }
        // Rounded weights can sum slightly above 65536, hence the cap at 255.
        first[static_cast<std::ptrdiff_t>(j) * stride] =
            static_cast<uchar>(std::min<long long>(sum >> 16, 255));
    }
}

void BlurPlane(std::vector<uchar>& plane, int width, int height,
               const TKoTextShadowPRoc::TKernel& kernel) {
    std::vector<uchar> line;
    for (int y = 0; y < height; ++y)
        Convolve(plane.data() + static_cast<std::ptrdiff_t>(y) * width, width, 1, kernel, line);
    // Columns are blurred after rows; the two one-dimensional passes together give the
    // two-dimensional Gaussian.
    for (int x = 0; x < width; ++x)
        Convolve(plane.data() + x, height, width, kernel, line);
}
} // namespace

TKoTextShadowPRoc::TKernel TKoTextShadowPRoc::Kernel(long double Radius) {
    std::vector<double> g(2 * MaxReach + 1);
    double sum = 0;
    for (int i = -MaxReach; i <= MaxReach; ++i) {
        // t is the distance in standard deviations. With Radius 2, the weight at i = 2 is about
        // 0.61 of the centre weight.
        const double t = static_cast<double>(i / Radius);
        const int at = i + MaxReach;
        g[static_cast<std::size_t>(at)] = std::exp(-t * t / 2);
        sum += g[static_cast<std::size_t>(at)];
    }
    TKernel kernel;
    kernel.Weights.reserve(g.size());
    for (double v : g)
        kernel.Weights.push_back(static_cast<int>(RoundEven(v * 65536.0L / sum)));
    kernel.Reach = MaxReach;
    // Example: Radius 0.5 gives w(2) ≈ 17 but w(3) rounds to 0, so the reach drops to 2. A wider
    // blur is cut off at 100.
    while (kernel.Reach > 1 && kernel.Weight(kernel.Reach) == 0 &&
           kernel.Weight(-kernel.Reach) == 0)
        --kernel.Reach;
    return kernel;
}

void TKoTextShadowPRoc::ShadowPRoc(QImage& Bmp, long double Radius, TGPColor Clr,
                                   int /*EXpand*/) const {
    if (Bmp.isNull())
        return;
    const QImage::Format format = Bmp.format();
    // Non-premultiplied ARGB keeps colour and alpha independent, so they can be split and
    // rejoined.
    QImage work = Bmp.convertToFormat(QImage::Format_ARGB32);
    const int width = work.width(), height = work.height();
    std::vector<uchar> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Pixels the blur makes visible must show the shadow colour, not whatever colour the
    // transparent ones happened to hold.
    const QRgb fallback = Clr & 0x00FFFFFFu;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(row[x]);
            alpha[static_cast<std::size_t>(y) * width + x] = static_cast<uchar>(a);
            row[x] = a == 0 ? fallback : (row[x] & 0x00FFFFFFu);
        }
    }
    if (Radius > 0)
        BlurPlane(alpha, width, height, Kernel(Radius));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] |= static_cast<QRgb>(alpha[static_cast<std::size_t>(y) * width + x]) << 24;
    }
    Bmp = format == QImage::Format_ARGB32 ? work : work.convertToFormat(format);
}
