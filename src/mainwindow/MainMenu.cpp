/*
 * Builds the main menu bar: a File menu with the list commands, the Convert to submenu, skin
 * choice and option switches, plus a Help menu. Menus and items carry object names. The format
 * items form an exclusive group, one item per selectable format, with JPG checked at first.
 * FormatItem maps a format to its action, and FormatOfItem maps an action back by matching its
 * object name against the format captions.
 */
#include "mainwindow/MainMenu.h"

#include "core/ui/NamedMenuItem.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

namespace {
QMenu* AddMenu(QWidget* owner, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Switches start checked. The reopen switch is unchecked right after it is made, so it starts off.
QAction* AddSwitch(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = AddItem(menu, name, caption);
    item->setCheckable(true);
    item->setChecked(true);
    return item;
}
} // namespace

// The format group is a child of the menu bar, and exclusive so only one format is checked at a
// time.
TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent), FFormatItems(new QActionGroup(this)) {
    setObjectName(QStringLiteral("MainMenu"));
    mni_File = AddMenu(this, "mni_File", QStringLiteral("&File"));
    mni_Add = AddItem(mni_File, "mni_Add", QStringLiteral("&Add"));
    mni_AddFolder = AddItem(mni_File, "mni_AddFolder", QStringLiteral("Add &Folder     "));
    mni_AddFromURL = AddItem(mni_File, "mni_AddFromURL", QStringLiteral("Add from &URL"));
    mni_File->addSeparator();
    mni_Remove = AddItem(mni_File, "mni_Remove", QStringLiteral("R&emove         "));
    mni_RemoveAll = AddItem(mni_File, "mni_RemoveAll", QStringLiteral("&Remove All   "));
    mni_File->addSeparator();
    mni_ConvertTo = AddMenu(mni_File, "mni_ConvertTo", QStringLiteral("Convert &to"));
    mni_File->addMenu(mni_ConvertTo);
    mni_File->addSeparator();
    mni_ChooseSkin = AddItem(mni_File, "mni_ChooseSkin", QStringLiteral("Choose &Skin"));
    mni_Options = AddMenu(mni_File, "mni_Options", QStringLiteral("&Options"));
    mni_File->addMenu(mni_Options);
    mni_Alwaysshowdialogwhenconvertioniscompleted =
        AddSwitch(mni_Options, "mni_Alwaysshowdialogwhenconvertioniscompleted",
                  QStringLiteral("Always show conversion completed dialog"));
    mni_AlwaysShowTemplateDialog = AddSwitch(mni_Options, "mni_AlwaysShowTemplateDialog",
                                             QStringLiteral("Always show template dialog"));
    mni_ReopenImageList =
        AddSwitch(mni_Options, "mni_ReopenImageList", QStringLiteral("Reopen the last image list"));
    // Off by default. RestoreWindowPlace later sets it from the settings file.
    mni_ReopenImageList->setChecked(false);
    mni_File->addSeparator();
    mni_Exit = AddItem(mni_File, "mni_Exit", QStringLiteral("Ex&it"));
    addMenu(mni_File);

    mni_HelpMenu = AddMenu(this, "mni_HelpMenu", QStringLiteral("&Help"));
    mni_Help = AddItem(mni_HelpMenu, "mni_Help", QStringLiteral("&Help"));
    mni_HelpMenu->addSeparator();
    mni_SubmitFeedback =
        AddItem(mni_HelpMenu, "mni_SubmitFeedback", QStringLiteral("Submit &Feedback"));
    mni_HomePage = AddItem(mni_HelpMenu, "mni_HomePage", QStringLiteral("Home &Page"));
    mni_About = AddItem(mni_HelpMenu, "mni_About", QStringLiteral("&About"));
    addMenu(mni_HelpMenu);
    // BuildFormatItems fills mni_ConvertTo, so it runs after the File menu exists.
    BuildFormatItems();
    // The desktop's usual keys for the commands every program has.
    mni_Add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mni_Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mni_Help->setShortcut(QKeySequence(Qt::Key_F1));
    // Shown beside the item only: the key removes photographs while the list has the focus
    // (the list's own key), and elsewhere stays with the control that has it.
    mni_Remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // WidgetShortcut keeps Delete from triggering this action anywhere in the window.
    mni_Remove->setShortcutContext(Qt::WidgetShortcut);
}

void TMainMenu::BuildFormatItems() {
    FFormatItems->setExclusive(true);
    // For indices 0 to SelectableFormatCount - 1, each item's object name is its caption, which
    // FormatOfItem depends on, and FFormatActions[i] holds the item.
    for (int i = 0; i < SelectableFormatCount; ++i) {
        const QString name = GetFormatCaption(i);
        QAction* item = mni_ConvertTo->addAction(name);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(i == ifJpg);
        FFormatItems->addAction(item);
        FFormatActions[i] = item;
    }
}

QAction* TMainMenu::FormatItem(TImageFormat format) const {
    // A format at or past SelectableFormatCount has no item and gives nullptr.
    return format < SelectableFormatCount ? FFormatActions[format] : nullptr;
}

TImageFormat TMainMenu::FormatOfItem(const QAction* item) {
    for (int i = 0; i < SelectableFormatCount; ++i) {
        if (item->objectName() == GetFormatCaption(i))
            return static_cast<TImageFormat>(i);
    }
    // An item whose name matches no format caption gives ifPcx.
    return ifPcx;
}
