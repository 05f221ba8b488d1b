#pragma once

#include <QCursor>

// The cursor over the round handle of the selected watermark: a circular arrow, drawn once.
const QCursor& RotateCursor();
