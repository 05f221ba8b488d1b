/*
 * Wraps the two name dialogs used when saving profiles and templates. AskSaveName loops until it
 * gets a usable name or the user cancels; AskNameExists shows the clash dialog once, with its text
 * shortened.
 */
#include "settings/ui/SaveNameQuestion.h"

#include "core/Host.h"
#include "core/Utility.h"
#include "settings/ProfileData.h"
#include "settings/ui/SaveProfileDlg.h"

namespace {
constexpr int ExistsTextLength = 64;

QString TooLongText(const QString& name, const QString& line) {
    return ShortenText(name, MaxProfileNameLength, ssKeepStart) + QStringLiteral("\r\n") + line +
           QStringLiteral("\r\nTry a shorter name.");
}
} // namespace

std::optional<QString> AskSaveName(QWidget* parent, IKoHost& host, const QString& skinName,
                                   const TSaveNameTexts& texts) {
    for (;;) {
        // A fresh dialog is built on each try, so after an error the box starts from "Untitled"
        // again, not from the refused name.
        TsaveProfileDlg dialog(parent);
        dialog.Initialize(skinName, texts.Caption, texts.Label);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QString name = dialog.Name();
        if (name.isEmpty())
            host.ask(TMsgIcon::Error, texts.EmptyText, TMsgButtons::Yes);
        else if (name.size() > MaxProfileNameLength)
            host.ask(TMsgIcon::Error, TooLongText(name, texts.TooLongLine), TMsgButtons::Yes);
        else
            return name;
    }
}

TsameProfileNameDlg::TAnswer AskNameExists(QWidget* parent, const QString& skinName,
                                           const QString& caption, const QString& text) {
    TsameProfileNameDlg dialog(parent);
    dialog.Initialize(skinName, caption, ShortenText(text, ExistsTextLength, ssKeepStart));
    // The exec() result is not needed: Initialize and Choose leave the answer as saCancel unless
    // Rename or Overwrite was pressed.
    dialog.exec();
    return dialog.Answer();
}
