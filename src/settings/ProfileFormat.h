#pragma once

#include "core/FormatInfo.h"
#include "settings/ProfileData.h"

// The format options of a profile as the format panel holds them.

// What a profile keeps of the panel for the format (the animated GIF's frame delay in
// milliseconds; a frame box without a number counts as GifNoneFrameDelay).
TProfileFormatInfo GatherProfileFormat(TImageFormat format, const TFormatPanelValues& panel);

// Writes the options of the format into the panel values, leaving the other formats' alone;
// the frame delay only when the GIF is animated.
void ApplyProfileFormat(TImageFormat format, const TProfileFormatInfo& info,
                        TFormatPanelValues& panel);
