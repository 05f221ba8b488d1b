#pragma once

#include <QPixmap>

// The program's picture: window icon and the About dialog's link picture.
QPixmap ProgramEmblem(int side);
