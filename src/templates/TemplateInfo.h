#pragma once

#include "core/WatermarkInfo.h"

#include <QString>

#include <optional>

// One template in memory.
struct TTemplateInfo {
    QString Name;                      // the file name without ".xml"
    std::optional<TWatermarkInfo> PWM; // empty when the file held no settings
};
