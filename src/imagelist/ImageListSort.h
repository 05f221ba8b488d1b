#pragma once

#include "core/DataRecord.h"

#include <QStringList>

#include <vector>

// The order of two file names (without folder) when sorting by name: without regard to case,
// and a run of digits by its value, so that IMG_2 comes before IMG_10. Negative when a comes
// first, zero when they are equal.
int CompareImageNames(const QString& a, const QString& b);

// The order of the paths after sorting by the key and direction: element i is the index in
// paths of the image that comes i-th. Images that compare equal keep their order.
std::vector<int> SortedImageOrder(const QStringList& paths, TSortMode mode, TSortType type);
