/*
 * Reduces resize settings to what a profile keeps: nothing for the original size, and for a size
 * box the width and height rounded by RoundEven.
 */
#include "settings/ProfileSize.h"

#include "core/Round.h"

std::optional<TResizeInfo> ProfileSize(const std::optional<TResizeInfo>& resize) {
    if (!resize || resize->ResizeType == rtOriginalSize)
        return std::nullopt;
    TResizeInfo size = *resize;
    if (auto* box = std::get_if<TBySizeInfo>(&size.PInfo)) {
        box->Width = static_cast<float>(RoundEven(box->Width));
        box->Height = static_cast<float>(RoundEven(box->Height));
    }
    return size;
}
