#pragma once

#include "core/Cancel.h"

#include <vips/vips8>

// While alive, evaluation of the image (and of everything computed from it) is killed as
// soon as the cancel check turns true, so a long decode or encode stops at its next tile.
class TVipsCancel {
public:
    TVipsCancel(const vips::VImage& image, TCancelCheck cancelled);
    ~TVipsCancel();
    TVipsCancel(const TVipsCancel&) = delete;
    TVipsCancel& operator=(const TVipsCancel&) = delete;

private:
    static void OnEval(VipsImage* image, VipsProgress* progress, TVipsCancel* self);

    VipsImage* FImage;
    TCancelCheck FCancelled;
    gulong FHandler = 0;
};
