#pragma once

#include "core/Color.h"

#include <QImage>

#include <vector>

// Softens a text silhouette: blurs its alpha with an integer Gaussian while every pixel keeps
// the silhouette's colour. Stateless; one instance serves every text layer.
class TKoTextShadowPRoc {
public:
    // 16-bit fixed-point weights w(-100..100) and the reach r: only w(-r..r) are used.
    struct TKernel {
        std::vector<int> Weights; // index i + 100 holds w(i)
        int Reach = 1;
        int Weight(int i) const {
            const int index = i + 100;
            return Weights[static_cast<std::size_t>(index)];
        }
    };
    static constexpr int MaxReach = 100;

    static TKernel Kernel(long double Radius);

    // Bmp keeps its size and format; Radius is the standard deviation in pixels of Bmp (0 or
    // less: no blur); Clr colours the pixels that were fully transparent. EXpand has no effect.
    void ShadowPRoc(QImage& Bmp, long double Radius, TGPColor Clr, int EXpand) const;
};
