#pragma once

#include <QString>

#include <vector>

struct TRotateInfo {
    QString FileName; // full path, compared exactly
    float Rotate = 0; // accumulated degrees, positive counter-clockwise
};

struct TRotateInfoList {
    std::vector<TRotateInfo> InfoList;
};

// The turn after adding angle to current: whole turns upwards are folded back, negative sums
// stay as they are.
float AddedRotation(float current, float angle);
void AddRotation(TRotateInfoList& list, const QString& path, float angle);
float GetRotation(const TRotateInfoList& list, const QString& path);
