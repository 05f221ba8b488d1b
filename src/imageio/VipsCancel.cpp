/*
 * Ties a cancel check to a vips image's evaluation. The constructor holds a reference, turns on
 * progress signals and connects OnEval, and the destructor undoes all three in reverse order.
 */
#include "imageio/VipsCancel.h"

TVipsCancel::TVipsCancel(const vips::VImage& image, TCancelCheck cancelled)
    : FImage(image.get_image()), FCancelled(std::move(cancelled)) {
    g_object_ref(FImage);
    vips_image_set_progress(FImage, TRUE);
    FHandler = g_signal_connect(FImage, "eval", G_CALLBACK(OnEval), this);
}

TVipsCancel::~TVipsCancel() {
    g_signal_handler_disconnect(FImage, FHandler);
    vips_image_set_progress(FImage, FALSE);
    g_object_unref(FImage);
}

void TVipsCancel::OnEval(VipsImage* image, VipsProgress*, TVipsCancel* self) {
    if (self->FCancelled && self->FCancelled())
        vips_image_set_kill(image, TRUE);
}
