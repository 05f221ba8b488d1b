#pragma once

#include "settings/ui/SameProfileNameDlg.h"

#include <QString>

#include <functional>
#include <optional>

class IKoHost;
class QWidget;

// Where the name dialogs and their error boxes open, and the skin they take.
struct TDialogSite {
    QWidget* Parent = nullptr;
    IKoHost* Host = nullptr;
    std::function<QString()> SkinName;
};

// What the name dialog says when a profile or a template is saved.
struct TSaveNameTexts {
    QString Caption;
    QString Label;
    QString EmptyText;   // the error for an empty name
    QString TooLongLine; // the line after the shortened name when it is too long
};

// Asks for a name until one is neither empty nor longer than the profile limit, each refusal
// told by an error box with a single Yes button; empty when the dialog is cancelled.
std::optional<QString> AskSaveName(QWidget* parent, IKoHost& host, const QString& skinName,
                                   const TSaveNameTexts& texts);

// Asks what to do about a name that is taken; the text is cut to 64 characters.
TsameProfileNameDlg::TAnswer AskNameExists(QWidget* parent, const QString& skinName,
                                           const QString& caption, const QString& text);
