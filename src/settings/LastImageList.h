#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

// The image list kept from one run to the next when the user asks for it: "last images.txt"
// in the program's data folder, one path a line in UTF-8.
QString LastImageListPath(const QString& dataFolder);

// Replaces the file in one step, creating the folder when missing; paths that one line cannot
// hold are left out. Fails, naming the path and the reason, when the folder or the file cannot
// be written.
TResult<> SaveLastImageList(const QString& dataFolder, const QStringList& paths);

// The paths in the file, in its order, without empty lines; empty when the file is missing,
// unreadable or larger than a list could be.
QStringList LoadLastImageList(const QString& dataFolder);

// Removes the file, so that a list the user no longer wants kept is not left behind.
void ForgetLastImageList(const QString& dataFolder);
