#pragma once

// The "Format" group lives with the engine's widgets; this name stays for the window's files
// that still include it from here.
#include "engine/ui/UnitFormatPanel.h"
