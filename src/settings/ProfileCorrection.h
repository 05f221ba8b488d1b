#pragma once

#include "engine/Correction.h"

// A profile keeps the correction sliders as they stand, not the values a conversion takes.
TCorrectionInfo ProfileCorrection(const TCorrectionPanel& panel);
// The sliders of a profile's correction record.
TCorrectionPanel CorrectionSliders(const TCorrectionInfo& info);
