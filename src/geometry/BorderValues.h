#pragma once

#include "core/BorderInfo.h"

#include <QMargins>
#include <QSize>

// The four "Advanced" widths carried from one unit to the other for an output of `output`
// size (left and right by its width, top and bottom by its height), rounded halves to even
// and held to the new unit's range. Without a selected image (an empty size) the values stay.
QMargins ChangeBorderValue(QMargins sides, QSize output, TBorderMode from, TBorderMode to);

// The "Simple" width carried from one unit to the other by the output width alone; a width of
// 0 (no image selected) leaves it unchanged, apart from the new unit's range.
int ChangeSimpleBorderWidth(int width, int outputWidth, TBorderMode from, TBorderMode to);
