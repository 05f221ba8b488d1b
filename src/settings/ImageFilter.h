#pragma once

#include <QString>
#include <QStringList>

// The file types of the add-images dialog, from data/filter.xml.
struct TImageFilterResult {
    // "Name|patterns|" per type, e.g. "JPEG|*.jpg;*.jpeg|PNG|*.png|": the types read from the
    // file, or the built-in list when the file is missing.
    QString Filter;
    QString Error; // the message to show, when there is one
};

// Reads programFolder + "data/filter.xml". Each child element of the root with a "Name"
// attribute whose first child node is an element "Extension" with a "Value" attribute gives
// one type; other children are skipped. A document that is not well-formed gives the message
// and an empty filter.
TImageFilterResult LoadImageFilter(const QString& programFolder);

// "All supported images", "All files" and one entry per readable extension.
QString BuiltInImageFilter();

// The filter in Qt's form, one "Name (*.a *.b)" per type.
QStringList ImageFilterToQt(const QString& filter);
