/*
 * Tests how LoadSkin applies a skin file to the whole application and how CurrentSkin tracks it. A
 * style sheet file sets the application style sheet. An ini file with a [Palette] section and a
 * [Disabled] section sets palette colours for the active and disabled groups, and clears any style
 * sheet. A file of another kind, or one that is missing, is refused and leaves the current look
 * and CurrentSkin as they were. Loading a sheet after a palette puts the style's standard palette
 * back.
 */
#include "core/ui/Skin.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

namespace {
TEST(Skin, StyleSheetPaletteAndOtherFiles) {
    TTempHome home;
    const QString sheet = home.writeFile(QStringLiteral("skin/A.skn"), "QLabel { color: red; }");
    // The unknown role NoSuchRole in the [Disabled] section does not make the load fail: the
    // ASSERT below still passes, and the roles that are known are applied.
    const QString palette = home.writeFile(QStringLiteral("skin/B.ini"),
                                           "[Palette]\nWindow=#204060\nButtonText=white\n"
                                           "[Disabled]\nButtonText=#808080\nNoSuchRole=#000000\n");
    const QString other = home.writeFile(QStringLiteral("skin/C.css"), "QLabel { color: blue; }");

    ASSERT_TRUE(LoadSkin(sheet));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));

    ASSERT_TRUE(LoadSkin(palette));
    // Switching from a sheet to a palette skin empties the style sheet, so rules from the earlier
    // skin cannot override the new colours.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    const QPalette applied = QApplication::palette();
    EXPECT_EQ(applied.color(QPalette::Active, QPalette::Window), QColor(0x20, 0x40, 0x60));
    EXPECT_EQ(applied.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(applied.color(QPalette::Disabled, QPalette::ButtonText), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(CurrentSkin(), palette);

    // Neither another kind of file nor a missing one changes the look.
    EXPECT_FALSE(LoadSkin(other));
    EXPECT_FALSE(LoadSkin(home.path() + QStringLiteral("/skin/Missing.skn")));
    EXPECT_EQ(CurrentSkin(), palette);
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
              QColor(0x20, 0x40, 0x60));

    // Going back to a sheet skin also resets the palette: Window is again the style's standard
    // colour, not #204060.
    ASSERT_TRUE(LoadSkin(sheet));
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
              QApplication::style()->standardPalette().color(QPalette::Active, QPalette::Window));
}
} // namespace
