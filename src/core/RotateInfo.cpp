/*
 * Keeps one accumulated turn per exact path in a flat list searched linearly; AddRotation folds
 * the sums through AddedRotation.
 */
#include "core/RotateInfo.h"

#include "core/Round.h"

#include <algorithm>
#include <cstddef>

namespace {
// The place of the path's entry; -1 when there is none.
std::ptrdiff_t IndexOf(const TRotateInfoList& list, const QString& path) {
    const auto found = std::find_if(list.InfoList.begin(), list.InfoList.end(),
                                    [&](const TRotateInfo& info) { return info.FileName == path; });
    return found == list.InfoList.end() ? -1 : found - list.InfoList.begin();
}
} // namespace

float AddedRotation(float current, float angle) {
    const float rotate = current + angle;
    // Only sums of 360 or more are rounded and then folded, which drops any fraction: 350 + 20.4
    // gives 10, while 90 + 0.5 stays 90.5.
    return rotate >= 360.0f ? static_cast<float>(RoundEven(rotate) % 360) : rotate;
}

void AddRotation(TRotateInfoList& list, const QString& path, float angle) {
    const std::ptrdiff_t k = IndexOf(list, path);
    if (k < 0)
        list.InfoList.push_back({path, angle});
    else
        list.InfoList[k].Rotate = AddedRotation(list.InfoList[k].Rotate, angle);
}

float GetRotation(const TRotateInfoList& list, const QString& path) {
    const std::ptrdiff_t k = IndexOf(list, path);
    return k < 0 ? 0.0f : list.InfoList[k].Rotate;
}
