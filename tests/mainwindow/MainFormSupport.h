#pragma once

#include "support/TempHome.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// The built program's folder: data/, skin/ and the profile library, as the program finds them.
QString BuiltProgramFolder();

// The program's data folder under the temporary home, with a trailing separator.
QString ProgramDataFolder(const TTempHome& home);

// A settings file that keeps the template dialog closed, so a test shows the window at once.
void WriteQuietConfig(const TTempHome& home);

// Every file and folder under the folder, relative to it, sorted.
QStringList TreeOf(const QString& folder);

// A program folder under the home with the program data files (const.dat only with program
// information) but without the profile library.
QString ProgramFolderWithout(const TTempHome& home, bool programInfo);

// A small JPEG of one colour; folders are created on the way.
QString SaveJpeg(const QString& path, int w, int h);

// Copies of camera photographs, named as given, in the folder; empty when they are missing.
QStringList CameraPhotos(const QString& folder, const QStringList& names);

// The child of that object name, expected to be there.
template <typename T> T* ChildNamed(const QObject* parent, const char* name) {
    T* control = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}
