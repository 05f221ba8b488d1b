/*
 * Declares the rotation record, a list of path and angle pairs to which AddRotation adds a path
 * only when it is not listed yet, and the functions that search, change and clear it.
 */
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

void InitRotationList(TRotateInfoList& list);
void AddRotation(TRotateInfoList& list, const QString& path, float angle);
float GetRotation(const TRotateInfoList& list, const QString& path);
int IndexOfRotation(const TRotateInfoList& list, const QString& path);
void RemoveRotation(TRotateInfoList& list, const QString& path);
void ClearRotations(TRotateInfoList& list);
