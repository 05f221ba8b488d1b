/*
 * Keeps accumulated rotation angles per path in a flat vector, searched linearly by exact,
 * case-sensitive path. IndexOfRotation returns the list size when the path is absent, and the add,
 * read and remove functions compare against that value before they touch an entry.
 */
#include "core/UnitRotateInfo.h"

#include "core/UnitRound.h"

void InitRotationList(TRotateInfoList& list) {
    list.InfoList.clear();
}

void AddRotation(TRotateInfoList& list, const QString& path, float angle) {
    const int k = IndexOfRotation(list, path);
    // A path not yet listed starts at the given angle, with no folding even at 360 or more.
    if (k == static_cast<int>(list.InfoList.size())) {
        list.InfoList.push_back({path, angle});
        return;
    }
    float& rotate = list.InfoList[k].Rotate;
    rotate = rotate + angle;
    // Only whole turns upwards are folded back; negative sums stay as they are.
    if (rotate >= 360.0f)
        rotate = static_cast<float>(RoundEven(rotate) % 360);
}

float GetRotation(const TRotateInfoList& list, const QString& path) {
    const int k = IndexOfRotation(list, path);
    return k < static_cast<int>(list.InfoList.size()) ? list.InfoList[k].Rotate : 0.0f;
}

int IndexOfRotation(const TRotateInfoList& list, const QString& path) {
    int k = 0;
    for (const TRotateInfo& info : list.InfoList) {
        if (info.FileName == path)
            return k;
        ++k;
    }
    return k;
}

void RemoveRotation(TRotateInfoList& list, const QString& path) {
    const int k = IndexOfRotation(list, path);
    if (k < static_cast<int>(list.InfoList.size()))
        list.InfoList.erase(list.InfoList.begin() + k);
}

void ClearRotations(TRotateInfoList& list) {
    list.InfoList.clear();
}
