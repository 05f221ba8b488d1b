#pragma once

#include "core/Result.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The templates a first start finds in the templates folder, so the template dialog does not
// open empty: a copyright line, a tiled text, a caption with the capture date and a logo.

// The picture of the logo template: a small round mark on a transparent ground.
QImage StarterMark();

// The names of the starter templates, in the order they are written.
QStringList StarterTemplateNames();

// Writes the starter templates (their ".xml" files only; thumbnails are rendered when the
// folder is loaded) and the logo's picture into the folder. Fails, with the reason of the
// first file that could not be written, when one could not; those written stay.
TResult<> WriteStarterTemplates(const QString& folder);
