/*
 * Tests the helpers that build named widgets: push, tool and toggle buttons, captions tied to
 * their boxes, named widgets, settings pages and menu items. They check object names, accessible
 * names taken from captions, and how the content is parented.
 */
#include "core/ui/NamedButton.h"
#include "core/ui/NamedMenuItem.h"
#include "core/ui/NamedWidgets.h"
#include "core/ui/SettingsPage.h"

#include "support/TestPrinters.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Every maker of a button names it by its object name and by its caption's words.
TEST(NamedWidgets, ButtonsCarryTheirNameAndCaption) {
    // std::function lets the three makers, with different return types, share one loop; only the
    // toggle is checkable.
    const struct {
        const char* Maker;
        std::function<QAbstractButton*(const char*, const QString&)> Make;
        bool Checkable;
    } cases[] = {
        {"push", [](const char* n, const QString& c) { return NewNamedButton(n, c); }, false},
        {"tool", [](const char* n, const QString& c) { return NewNamedToolButton(n, c); }, false},
        {"toggle", [](const char* n, const QString& c) { return NewToggle(n, c); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Maker);
        std::unique_ptr<QAbstractButton> button(c.Make("btn_sample", QStringLiteral("By Size")));
        EXPECT_EQ(button->objectName(), QStringLiteral("btn_sample"));
        EXPECT_EQ(button->text(), QStringLiteral("By Size"));
        // The accessible name is the caption text.
        EXPECT_EQ(button->accessibleName(), QStringLiteral("By Size"));
        EXPECT_EQ(button->isCheckable(), c.Checkable);
    }
}

TEST(NamedWidgets, AToggleIsAFlatTextButton) {
    std::unique_ptr<QToolButton> toggle(NewToggle("btn_sample", QStringLiteral("Simple")));
    EXPECT_TRUE(toggle->autoRaise());
    EXPECT_EQ(toggle->toolButtonStyle(), Qt::ToolButtonTextOnly);
}

TEST(NamedWidgets, ACaptionNamesItsBox) {
    QSpinBox box;
    // Caption sets the label as the box's buddy and gives the box the caption, colon included, as
    // its accessible name.
    std::unique_ptr<QLabel> caption(Caption(QStringLiteral("Left:"), &box));
    EXPECT_EQ(caption->text(), QStringLiteral("Left:"));
    EXPECT_EQ(caption->buddy(), &box);
    EXPECT_EQ(box.accessibleName(), QStringLiteral("Left:"));
}

TEST(NamedWidgets, NamedSetsTheNamesGiven) {
    QSpinBox box;
    // Named returns the same widget, so it can be used inline.
    EXPECT_EQ(Named(&box, QStringLiteral("edt_twmAlignX"), QStringLiteral("Offset X")), &box);
    EXPECT_EQ(box.objectName(), QStringLiteral("edt_twmAlignX"));
    EXPECT_EQ(box.accessibleName(), QStringLiteral("Offset X"));
    QLabel label;
    // With only an object name given, just the object name is set.
    Named(&label, QStringLiteral("lbl_version"));
    EXPECT_EQ(label.objectName(), QStringLiteral("lbl_version"));
}

TEST(NamedWidgets, ASettingsPageHoldsItsContentAlone) {
    auto* content = new QLabel;
    // Only the page is owned here: the content is reparented to the page, so it is deleted with
    // it.
    std::unique_ptr<QWidget> page(NewSettingsPage("pg_sample", content));
    EXPECT_EQ(page->objectName(), QStringLiteral("pg_sample"));
    EXPECT_EQ(content->parentWidget(), page.get());
    // The page layout holds exactly one item and has zero margins.
    ASSERT_EQ(page->layout()->count(), 1);
    EXPECT_EQ(page->layout()->contentsMargins(), QMargins());
}

TEST(NamedWidgets, AMenuItemGoesLastWithItsName) {
    QMenu menu;
    menu.addAction(QStringLiteral("First"));
    // AddItem appends after existing actions and keeps the & mnemonic marker in the text.
    QAction* item = AddItem(&menu, QStringLiteral("mni_Exit"), QStringLiteral("Ex&it"));
    EXPECT_EQ(menu.actions().last(), item);
    EXPECT_EQ(item->objectName(), QStringLiteral("mni_Exit"));
    EXPECT_EQ(item->text(), QStringLiteral("Ex&it"));
}
} // namespace
