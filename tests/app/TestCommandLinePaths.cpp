/*
 * Checks that CommandLinePaths turns arguments into absolute paths against a given working folder:
 * relative ones are joined and normalised, file addresses are decoded, the order is kept and an
 * empty argument gives nothing.
 */
#include "CommandLinePaths.h"

#include <gtest/gtest.h>

namespace {
TEST(CommandLinePaths, AsAFileManagerPassesThem) {
    const struct {
        const char* Name;
        QStringList Arguments;
        QStringList Paths;
    } cases[] = {
        {"relative to the working folder, in order",
         {"b.jpg", "photos/", "../x/a.png"},
         {"/home/u/b.jpg", "/home/u/photos", "/home/x/a.png"}},
        {"absolute, and a file address with an escaped space",
         {"/data/c.tif", "file:///data/my%20photos"},
         {"/data/c.tif", "/data/my photos"}},
        {"an empty argument is no path", {""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The second argument is the working folder the relative ones resolve against.
        EXPECT_EQ(CommandLinePaths(c.Arguments, QStringLiteral("/home/u")), c.Paths);
    }
}
} // namespace
