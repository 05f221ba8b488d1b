#pragma once

#include "core/ResizeInfo.h"

#include <optional>

// The resize page's settings as a profile keeps them: none for the original size, a box in
// whole units (halves to even).
std::optional<TResizeInfo> ProfileSize(const std::optional<TResizeInfo>& resize);
