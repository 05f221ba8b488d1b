#pragma once

#include "core/Result.h"
#include "core/WatermarkInfo.h"

#include <QString>

#include <optional>

// The template file: one text and one image watermark set-up as XML.

// Writes the document for the template name (its root's "Name") in place of the file at
// path; with no settings only the root is written. Fails, naming the path and the reason, when
// the file could not be written.
TResult<> WriteTemplateFile(const QString& path, const QString& name,
                            const TWatermarkInfo* settings);

// Reads a template file: its settings, none when there is no file. A file that is not
// well-formed or holds a value that is not valid fails with the reason.
TResult<std::optional<TWatermarkInfo>> ReadTemplateFile(const QString& path);
