/*
 * Tests the two ways a rename's Index and Wild fields change. ApplyRenamePreset sets Index and
 * writes a named preset's pattern to Wild; the custom preset keeps whatever pattern is already
 * there. SetRenamePattern stores the typed pattern and keeps a named preset only when the text
 * equals that preset's pattern exactly, with case; otherwise Index becomes rpCustom.
 */
#include "rename/RenamePreset.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
TEST(RenamePreset, ChoosingAPresetWritesItsPattern) {
    const struct {
        const char* Name;
        int Preset;
        const char* Pattern;
    } cases[] = {
        {"original name", rpOriginalName, "{Original_Name}"},
        {"original name and counter", rpOriginalNameCounter, "{Original_Name}_{Counter}"},
        {"custom keeps the pattern typed", rpCustom, "IMG_{Counter}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from a custom rename holding "IMG_{Counter}", so a named preset
        // visibly overwrites the pattern.
        TRenameInfo rename{rpCustom, QStringLiteral("IMG_{Counter}"), false};
        ApplyRenamePreset(rename, c.Preset);
        EXPECT_EQ(rename.Index, c.Preset);
        EXPECT_EQ(rename.Wild, QString::fromLatin1(c.Pattern));
    }
}

TEST(RenamePreset, EditingThePatternOfANamedPresetTurnsItCustom) {
    const struct {
        const char* Name;
        int Preset;
        const char* Pattern;
        int After;
    } cases[] = {
        {"its own pattern", rpOriginalName, "{Original_Name}", rpOriginalName},
        {"one more character", rpOriginalNameCounter, "{Original_Name}_{Counter}x", rpCustom},
        {"compared with case", rpOriginalName, "{original_name}", rpCustom},
        {"the other preset's pattern", rpOriginalName, "{Original_Name}_{Counter}", rpCustom},
        {"custom stays custom", rpCustom, "{Original_Name}", rpCustom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A default rename is set to the preset first, so the pattern edit is the only change
        // being checked.
        TRenameInfo rename;
        ApplyRenamePreset(rename, c.Preset);
        SetRenamePattern(rename, QString::fromLatin1(c.Pattern));
        EXPECT_EQ(rename.Index, c.After);
        EXPECT_EQ(rename.Wild, QString::fromLatin1(c.Pattern));
    }
}
} // namespace
