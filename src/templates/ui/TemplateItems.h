#pragma once

#include <QSize>
#include <QString>

class QListWidget;
class QListWidgetItem;

// Thumbnails of templates in a list, shared by the gallery and the start-up dialog.

inline constexpr QSize TemplateThumbnailSize{200, 216};

// Icons on a grid, one selected at a time, captions cut at the left when too long.
void SetupTemplateList(QListWidget& list, int visibleColumns);

// An item showing the thumbnail file, captioned and named by the template's name (the file's
// base name).
QListWidgetItem* NewTemplateItem(const QString& thumbPath);
