#pragma once

#include "core/UnitDataRecord.h"
#include "engine/UnitHost.h"

#include <QStringList>

// The output path of every source under its original name, clashes within the run and with
// files on disk settled through the host ("skip" for a source not to convert).
QStringList PlanOutputNames(const TConvertInfo& job, IKoHost& host);
