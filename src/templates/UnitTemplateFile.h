#pragma once

#include "core/UnitWatermarkInfo.h"

#include <QString>

#include <optional>

// The template file: one text and one image watermark set-up as XML.

// Writes the document for the template name (its root's "Name") in place of the file at
// path; with no settings only the root is written. False when the file could not be written.
bool WriteTemplateFile(const QString& path, const QString& name, const TWatermarkInfo* settings);

struct TTemplateFileResult {
    bool Exists = false;
    std::optional<TWatermarkInfo> Settings; // empty when missing or refused
    QString Error;                          // why the file was refused
};

// Reads a template file. A file that is not well-formed or holds a value that is not valid
// is refused with a message instead of settings.
TTemplateFileResult ReadTemplateFile(const QString& path);
