#pragma once

#include <QString>

// The folder that holds the profile library for a program folder: that folder in a build or
// when a test gives its own, <prefix>/lib/orvelle/ when the program is installed.
QString ProfileLibraryFolder(const QString& programFolder);
