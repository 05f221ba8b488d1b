#pragma once

#include "core/Host.h"

#include <QString>

// The checks before a conversion. Each shows its own message through the host and returns
// false when the conversion must not start.

// An empty pattern under the "Custom" preset, or a character that no output name may hold.
bool CheckRenamePattern(IKoHost& host, const QString& pattern, int preset);

// An empty, unwritable or missing destination folder; a missing one is created when the user
// agrees.
bool CheckDestination(IKoHost& host, const QString& folder);
