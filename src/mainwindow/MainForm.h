#pragma once

#include "core/BlankScale.h"
#include "core/DataRecord.h"
#include "core/Result.h"
#include "settings/AppFolders.h"
#include "settings/ProfileData.h"
#include "settings/ProgramInfo.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class QStackedWidget;
class QTimer;
class QToolBar;
class QWidget;
class TBorderPanel;
class TConversionRun;
class TConvertPanel;
class TCorrectionPage;
class TFormatController;
class TFormatPanel;
class TImageListController;
class TImageListModel;
class TImageListPanel;
class TKoImageListManager;
class TKoImageManager;
class TKoPictureInfoManager;
class TKoResizeManager;
class TKoTemplateManager;
class TLog;
class TMainMenu;
class TPreviewController;
class TPreviewView;
class TWatermarkEditor;
class TWatermarkPanel;
class TProfileLibrary;
class TQtHost;
class TRenamePanel;
class TResizePanel;
class TProfileController;
class TSettingsSummary;
class TTemplateController;
class TTemplateGallery;
class TWindowHub;
class IKoProfileManager;
struct TConfig;
struct TConvertRequest;
struct TDialogSite;
struct TImageListInputs;
struct TPreviewInputs;

// The program's one window: it owns the managers and holds the settings in its panels.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The program folder holds data/, skin/ and the profile library; empty: the executable's.
    explicit TMainForm(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~TMainForm() override;

    // True when start-up could not go on ("Can't init ProfileManager"): the program ends.
    bool Terminated() const { return FTerminated; }

    TQtHost& Host() const { return *FHost; }
    TImageFormat Format() const;
    QString SkinName() const { return FSkinName; }
    const std::optional<TProgramInfo>& ProgramInfo() const { return FProgramInfo; }
    const TAppFolders& AppFolders() const { return FAppFolders; }
    TImageListModel& ImageList() const { return *FImageList; }
    // Null before start-up created them or after shutdown released them.
    TKoImageManager* Engine() const { return ImageManager.get(); }
    TKoTemplateManager* TemplateManager() const { return FTemplateManager.get(); }
    // True while a conversion runs.
    bool Converting() const { return FRun != nullptr; }

    // Enables or disables every control of the window (the menu included) around long work.
    void SetControlsEnabled(bool enabled);

    // Output format page.
    TFormatController& FormatPage() const { return *FFormatPage; }
    void SetRenameEnabled(bool enabled);

    // The image list's page and the preview of the selected image.
    TImageListController& ListPage() const { return *FListPage; }
    TPreviewController& Preview() const { return *FPreview; }
    // The files chosen in the add dialog, added as "Add" does after the dialog.
    void AddSelectedImages(const QStringList& files);
    // Files and folders dropped on the list area, in the drop's order.
    void ViewWndProc(const QStringList& paths);
    // Rebuilds the preview of the selected image at the next turn of the event loop, so that
    // a burst of changes renders once.
    void PreviewChange();
    void UpdateOutputInfo();

    // The rename settings: the rename page's values.
    TRenameInfo GatherRenameInfo() const;
    void SetRenameInfo(const TRenameInfo& info);
    // Rebuilds the captions, pictures and hints of the settings summary.
    void UpdateSummary();
    // Opens the page of the summary's item; the editing pages show the preview.
    void CommonItemClick(int item);
    // The watermark set-up of the watermark tabs; empty while both watermarks are off. Raw
    // keeps the wildcards as typed; otherwise they are replaced for the selected image.
    std::optional<TWatermarkInfo> GatherWatermarkInfo(bool Raw) const;
    // The "Templates" page.
    TTemplateController& Templates() const { return *FTemplates; }

    // The profile bar.
    TProfileController& Profiles() const { return *FProfiles; }
    // The set-up of every page as a profile of that name.
    TProfile GetProfileInfo(const QString& name) const;
    TWatermarkPanel& WatermarkPanel() const { return *pgcl_watermark; }
    TWatermarkEditor& WatermarkEditor() const { return *FEditor; }

    // Conversion.
    void ConvertClick();

    // Destination folder and secondary dialogs.
    void SelectFolderClick();
    void OpenDesFolderClick();
    void SkinChooseClick();
    // The skin chooser's choice: ".skn" and ".ini" files are loaded, others change nothing.
    void ChooseSkin(const QString& fileName);
    void HelpClick();
    void HomePageClick();
    void SubmitFeedbackClick();
    void AboutClick();
    void ProgramExitClick();
    void mni_AlwaysshowdialogwhenconvertioniscompletedClick();
    void mni_AlwaysShowTemplateDialogClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Start-up and shutdown.
    void FormCreate();
    void LoadDefaultSkin();
    void LoadProgramData();
    bool InitManagers();
    bool InitProfiles();
    void InitLog();
    void InitTemplates();
    void LoadConfig();
    void SaveConfig();
    void LoadProfiles();
    // The window's frame, page and strip as the last run left them, and its list when asked.
    void RestoreWindowPlace(const TConfig& config);
    void KeepWindowPlace(TConfig& config) const;
    void ReopenImageList();
    void KeepImageList() const;
    void ShowStartPage();
    void FormShow();
    void ShowTemplateDialog();
    void FormClose();
    void ReleaseManagers();

    // Window building.
    void BuildWindow();
    QWidget* BuildSettingsPages();
    QWidget* BuildSummary();
    QWidget* BuildResizePage();
    QWidget* BuildRenamePage();
    QWidget* BuildCorrectionPage();
    QWidget* BuildBorderPage();
    // A page changed a setting (the hub): the summary, the output line and the preview follow.
    void SettingsChange();
    // Where the name dialogs of profiles and templates open.
    TDialogSite DialogSite();
    // The pages and menu items that follow the output format.
    void ConnectFormat();
    void FollowFormat(TImageFormat format);
    // The notes on the resize and rename pages show while the format turns them off.
    void UpdatePageNotes();
    // The resize the output takes: none for PDF, whose pages keep the picture's size.
    TResizeInfo PageResizeInfo() const;
    QWidget* BuildWatermarkPage();
    QWidget* BuildTemplatePage();
    // A template's watermarks written into the tabs and shown on the watermark page.
    void ShowTemplate(const TWatermarkInfo& info);
    QToolBar* BuildProfileBar();
    // A stored profile written into every page.
    void ShowProfile(const TProfile& profile);
    void ConnectWatermark(TPreviewView& view);
    void BuildWatermarkMenus();
    QString ChooseWatermarkPicture();
    // Writes a set-up into the watermark tabs and shows it on the preview.
    void FillWatermarkPanel(const TWatermarkInfo& info);
    // The editor takes the layers the preview placed anew.
    void PreviewLayersPlaced();
    QWidget* BuildImageListPanel();
    void BuildStatusBar();
    void ConnectMenu();

    // Image list, preview and conversion.
    TImageListInputs ListInputs();
    void ConnectImageList();
    void ListBusyChanged(bool busy);
    TPreviewInputs PreviewInputs();
    void ConnectPreview(TPreviewView& view);
    // The settings of the pages and the watermark set-up, as the next conversion takes them.
    void GatherPageRecords(TConvertRequest& request) const;
    // The request of the next conversion without its sources.
    TConvertRequest GatherSettingsRequest() const;
    void ShowRenamePage();
    TConvertRequest GatherConvertRequest() const;
    void StartConversion(TConvertInfo job);
    void ConversionFinished();
    void ShowCompletedDialog(const TConvertReturnInfo& result);
    void AddRecentDestination(const QString& folder);
    // Stops a run in progress and waits for it: closing the window must not leave it behind.
    void AbandonConversion();
    bool RequireProgramInfo();

    std::unique_ptr<TQtHost> FHost;

    // Controls and the page controllers.
    TWindowHub* FHub = nullptr;
    TMainMenu* FMenu = nullptr;
    QWidget* pl_main = nullptr; // the panels under the menu, scrolled when the window is too small
    QStackedWidget* pgcl_Common = nullptr;
    TFormatPanel* gp_format = nullptr;
    TFormatController* FFormatPage = nullptr;
    TSettingsSummary* lst_Common = nullptr;
    TResizePanel* gp_resize = nullptr;
    QLabel* lbl_resizeNote = nullptr;
    QLabel* lbl_renameNote = nullptr;
    QWidget* pg_Rename = nullptr;
    TRenamePanel* gp_rename = nullptr;
    TCorrectionPage* gp_correction = nullptr;
    TBorderPanel* gp_border = nullptr;
    QWidget* pg_Watermark = nullptr;
    TWatermarkPanel* pgcl_watermark = nullptr;
    TTemplateGallery* pg_template = nullptr;
    TTemplateController* FTemplates = nullptr;
    TProfileController* FProfiles = nullptr;
    TWatermarkEditor* FEditor = nullptr;
    TImageListPanel* panel_imageList = nullptr;
    TImageListController* FListPage = nullptr;
    TPreviewController* FPreview = nullptr;
    TConvertPanel* gp_convert = nullptr;

    // Program data and folders.
    QString FProgramFolder; // with a trailing separator
    std::optional<TProgramInfo> FProgramInfo;
    QStringList FImageFilter; // the add dialog's file types
    TAppFolders FAppFolders;

    // Managers, created at start-up in this order and released at shutdown.
    std::unique_ptr<TProfileLibrary> FProfileLibrary;
    IKoProfileManager* ProfileManager = nullptr; // owned by FProfileLibrary
    std::unique_ptr<TLog> FLog;
    std::unique_ptr<TKoImageManager> ImageManager;
    std::unique_ptr<TKoImageListManager> FImageListManager;
    std::unique_ptr<TKoResizeManager> FResizeManager;
    std::unique_ptr<TKoTemplateManager> FTemplateManager;
    std::unique_ptr<TKoPictureInfoManager> FPicInfoManager;
    TImageListModel* FImageList = nullptr;

    // Settings held by the window.
    QString FSkinName;
    bool FRecursive = false;
    bool FAlwaysShow = true;
    bool FDontShowTempDlg = false;
    QString FWatermarkImageDir;
    QString FSelFolderDir;
    QString FDesFolderDir;
    std::optional<int> FStartPage; // the summary's row of the page the last run showed

    // Run state.
    std::unique_ptr<TConversionRun> FRun;
    QString FRunDestination;
    bool FRunInSourceFolder = false;
    bool FShown = false;
    bool FConfigRead = false; // the settings file is only written over after it was read
    bool FClosed = false;
    bool FTerminated = false;
};
