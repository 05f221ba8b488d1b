#pragma once

#include "core/DataRecord.h"

#include <QMenuBar>

#include <array>

class QAction;
class QActionGroup;
class QMenu;

// The main menu: File and Help. Items carry their control names; the window connects them.
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget* parent = nullptr);

    QAction* FormatItem(TImageFormat format) const;
    // The format whose item is named as the given one; ifPcx when none is.
    static TImageFormat FormatOfItem(const QAction* item);

    QMenu* mni_File = nullptr;
    QAction* mni_Add = nullptr;
    QAction* mni_AddFolder = nullptr;
    QAction* mni_AddFromURL = nullptr;
    QAction* mni_Remove = nullptr;
    QAction* mni_RemoveAll = nullptr;
    QMenu* mni_ConvertTo = nullptr;
    QAction* mni_ChooseSkin = nullptr;
    QMenu* mni_Options = nullptr;
    QAction* mni_Alwaysshowdialogwhenconvertioniscompleted = nullptr;
    QAction* mni_AlwaysShowTemplateDialog = nullptr;
    QAction* mni_ReopenImageList = nullptr; // off until the user asks for it
    QAction* mni_Exit = nullptr;
    QMenu* mni_HelpMenu = nullptr;
    QAction* mni_Help = nullptr;
    QAction* mni_SubmitFeedback = nullptr;
    QAction* mni_HomePage = nullptr;
    QAction* mni_About = nullptr;

private:
    void BuildFormatItems();

    QActionGroup* FFormatItems;
    std::array<QAction*, SelectableFormatCount> FFormatActions{};
};
