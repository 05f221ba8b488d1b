#include "core/ProgramFolder.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
// The program's data is found beside the executable in a build and under share/ once
// installed, from wherever the executable lies.
TEST(ProgramFolder, BuildAndInstalledLayouts) {
    const struct {
        const char* Name;
        const char* DataAt; // folder made under the home; empty: none
        const char* Found;  // relative to the home
    } cases[] = {
        {"a build: data beside the executable", "bin/data", "bin/"},
        {"installed: data under share/orvelle", "share/orvelle/data", "share/orvelle/"},
        {"neither: the executable's folder", "", "bin/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempHome home;
        QDir().mkpath(home.path() + QStringLiteral("/bin"));
        if (*c.DataAt)
            QDir().mkpath(home.path() + QLatin1Char('/') + QString::fromLatin1(c.DataAt));
        EXPECT_EQ(ProgramFolderOf(home.path() + QStringLiteral("/bin")),
                  home.path() + QLatin1Char('/') + QString::fromLatin1(c.Found));
    }
}
} // namespace
