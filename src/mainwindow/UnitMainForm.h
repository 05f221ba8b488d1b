#pragma once

#include "core/UnitDataRecord.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QStackedWidget;
class TConvertPanel;
class TFormatPanel;
class TMainMenu;
class TQtHost;

// The program's one window: it owns the managers and holds the settings in its panels.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TQtHost& Host() const { return *FHost; }
    TImageFormat Format() const { return FFormat; }
    QString SkinName() const { return FSkinName; }

    // Enables or disables every control of the window (the menu included) around long work.
    void SetControlsEnabled(bool enabled);

    // Output format panel.
    void FormatButtonClick(TImageFormat format);
    void FormatItemClick(QAction* item);
    void ApplyFormat();
    void SetRenameEnabled(bool enabled);

    // Destination folder and secondary dialogs.
    void SelectFolderClick();
    void OpenDesFolderClick();
    void SkinChooseClick();
    // The skin chooser's choice: ".skn" and ".ini" files are loaded, others change nothing.
    void ChooseSkin(const QString& fileName);
    void ProgramExitClick();
    void mni_AlwaysshowdialogwhenconvertioniscompletedClick();
    void mni_AlwaysShowTemplateDialogClick();

private:
    void LoadDefaultSkin();
    void BuildWindow();
    QWidget* BuildSettingsPages();
    QWidget* BuildResizePage();
    QWidget* BuildRenamePage();
    void ConnectMenu();
    void EnableResizeControls(bool enabled);

    std::unique_ptr<TQtHost> FHost;
    TMainMenu* FMenu = nullptr;
    QStackedWidget* pgcl_Common = nullptr;
    TFormatPanel* gp_format = nullptr;
    QGroupBox* gp_resize = nullptr;
    QCheckBox* cb_originalSize = nullptr;
    QGroupBox* gp_rename = nullptr;
    QFrame* panel_imageList = nullptr;
    TConvertPanel* gp_convert = nullptr;

    QString FSkinName;
    TImageFormat FFormat = ifJpg;
    bool FRecursive = false;
    bool FAlwaysShow = true;
    bool FDontShowTempDlg = false;
    QString FSelFolderDir;
};
