#pragma once

#include "core/UnitDataRecord.h"

#include <QStringList>

#include <vector>

// The order of the paths after sorting by the key and direction: element i is the index in
// paths of the image that comes i-th. Images that compare equal keep their order.
std::vector<int> SortedImageOrder(const QStringList& paths, TSortMode mode, TSortType type);
