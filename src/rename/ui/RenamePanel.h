#pragma once

#include "core/DataRecord.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TKoPictureInfoManager;
class TLinkButton;

// The "Rename" page: a preset, or a pattern of text and wildcards with its menu, and the
// output name the pattern gives with the output format's extension.
class TRenamePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TRenamePanel(const TKoPictureInfoManager& wildcards, QWidget* parent = nullptr);

    TRenameInfo GatherRenameInfo() const;
    void SetRenameInfo(const TRenameInfo& info);
    // The output format's extension, lower case, shown after the pattern.
    void SetExtension(const QString& extension);
    // Shows the pattern and puts the focus into its box.
    void FocusPattern();

    QComboBox* cbb_Preset;
    TLinkButton* llbl_renameAdvance;
    QWidget* gp_renameAdvance;
    QLineEdit* edt_renameText;
    QPushButton* btn_renameAdvance;
    QMenu* skpm_wildcard;
    QLabel* lbl_RenamePreview;

Q_SIGNALS:
    // A setting changed: the output line and the summary follow.
    void Changed();

private:
    void cbb_PresetChange(int entry);
    void ApplyRenamePreset();
    void llbl_renameAdvanceClick();
    void edt_renameTextChange();
    void UpdateRenamePreview();
    void btn_renameAdvanceClick();
    void OnPopupWlidcardMenu(const QAction* item);
    void ShowPattern(bool shown);

    const TKoPictureInfoManager& FWildcards;
    QString FExtension = QStringLiteral("jpg");
};
