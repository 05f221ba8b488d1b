#pragma once

#include "core/UnitBlankScale.h"
#include "core/UnitDataRecord.h"
#include "core/UnitResult.h"
#include "settings/UnitAppFolders.h"
#include "settings/UnitProfileData.h"
#include "settings/UnitProgramInfo.h"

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
class TFormatPanel;
class TImageListModel;
class TImageListPanel;
class TImageListView;
class TKoImageListManager;
class TKoImageManager;
class TTemplateThumbQueue;
class TKoLayerManager;
class TKoPictureInfoManager;
class TKoPreviewmanager;
class TKoResizeManager;
class TKoTemplateManager;
class TLog;
class TMainMenu;
class TPreviewView;
class TPreviewWatermark;
class TWatermarkEditor;
class TWatermarkPanel;
class TProfileLibrary;
class TQtHost;
class TRenamePanel;
class TResizePanel;
class TProfileBar;
class TSettingsSummary;
class TTemplateGallery;
class IKoProfileManager;
struct TConfig;
struct TConvertRequest;
struct TPreviewImage;
struct TPreviewSettings;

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
    TImageFormat Format() const { return FFormat; }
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

    // Output format panel.
    void FormatButtonClick(TImageFormat format);
    void FormatItemClick(QAction* item);
    void ApplyFormat();
    void SetRenameEnabled(bool enabled);
    // The file name of the one output document, as the conversion will give it.
    QString DocumentFileName() const;

    // Image list.
    void AddImageSelectedClick();
    void AddImageFolderClick();
    // The files chosen in the add dialog, added as "Add" does after the dialog.
    void AddSelectedImages(const QStringList& files);
    void LoadfromURLClick();
    // Files and folders dropped on the list area, in the drop's order.
    void ViewWndProc(const QStringList& paths);
    void RemoveImageSelectedClick();
    void RemoveImageAllClick();
    void MoveImageClick(const QObject* button);
    void SortImagesClick(QAction* item);
    // Angles in degrees, positive counter-clockwise.
    void RotateSelectedImageClick(float angle);
    void RotateAllImageClick(float angle);
    void UpdateImageCount();
    void UpdateListButtons();
    void RemoveMissingImages();

    // Preview mode of the list and the preview of the selected image.
    void PreViewButtonClick();
    void FSpl_viewMoved();
    // The preview's view changed size: the window, the splitter or the strip moved.
    void FormResize();
    // Rebuilds the preview of the selected image at the next turn of the event loop, so that
    // a burst of changes renders once.
    void PreviewChange();
    // Angle in degrees, positive counter-clockwise.
    void RotatePreview(float angle);
    void UpdateOutputInfo();
    // The output size of the selected image, border included; 0 x 0 without one.
    QSize GetSelectedOutputSize() const;
    TKoPreviewmanager& PreviewManager() const { return *FPreviewManager; }
    // True when the preview is zoomed to fit its view.
    bool Fited() const { return FFited; }
    TBlankScale BlankScale() const { return FBlankScale; }
    // The finished preview picture, without watermarks.
    const QImage& OriginBmp() const { return FOriginBmp; }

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
    // Writes the settings of the named template into the watermark tabs and shows them.
    void ApplyTemplate(const QString& name);

    // The "Templates" page.
    void FillTemplateGallery();
    // Draws the thumbnails the start left missing on a thread of their own; each shows in the
    // gallery as soon as it is drawn.
    void DrawPendingThumbs();
    void SaveTemplateClick();
    void ApplyTemplateClick();
    void DeleteTemplateClick();

    // Profiles: the selector's item 0 is "Custom", the set-up as the user made it.
    void FillProfileList();
    void ProFileListChange(int index);
    // A setting changed: the selector returns to "Custom", unless a profile is being applied.
    void ProfileChange();
    // The set-up of every page as a profile of that name.
    TProfile GetProfileInfo(const QString& name) const;
    void ApplyProfile();
    void SaveProfileClick();
    void DeleteProfileClick();
    TWatermarkPanel& WatermarkPanel() const { return *pgcl_watermark; }
    TWatermarkEditor& WatermarkEditor() const { return *FEditor; }
    // The watermark layers as the preview draws and edits them.
    const TKoLayerManager& PreviewLayers() const { return *LayerManager; }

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
    // A page changed a setting: the summary, the output line and the preview follow.
    void SettingsChange();
    // The notes on the resize and rename pages show while the format turns them off.
    void UpdatePageNotes();
    // The resize the output takes: none for PDF, whose pages keep the picture's size.
    TResizeInfo PageResizeInfo() const;
    QWidget* BuildWatermarkPage();
    QWidget* BuildTemplatePage();
    QToolBar* BuildProfileBar();
    std::optional<QString> AskTemplateName();
    QString StoredTemplateName(const QString& name) const;
    bool RequireProfileLibrary();
    std::optional<TProfile> SelectedProfile() const;
    std::optional<QString> SettleProfileName(const QString& name);
    void SelectSavedProfile(const QString& name);
    void ConnectWatermark();
    void BuildWatermarkMenus();
    QString ChooseWatermarkPicture();
    // Writes a set-up into the watermark tabs and shows it on the preview.
    void FillWatermarkPanel(const TWatermarkInfo& info);
    // Places the preview's layers anew from the tabs, for the picture as the view shows it.
    void PlacePreviewLayers();
    QWidget* BuildImageListPanel();
    void BuildStatusBar();
    void ConnectMenu();

    // Image list and conversion.
    void ConnectImageList();
    void AddImages(const TAddImageInfo& info);
    // Starts an add or download with the window disabled; once the work calls its done, the
    // window is enabled again and the list's panels refreshed.
    void RunListWork(const std::function<void(std::function<void()> done)>& work);
    // Enables the window again, selecting the first picture added when none was selected.
    void ListWorkDone(int before);
    void ShowEmptyListTip(bool show);
    void SelectImageChange();
    void iemViewChange();
    void CenterPreviewCache();
    // The settings of the pages and the watermark set-up, as the next conversion takes them.
    void GatherPageRecords(TConvertRequest& request) const;
    TPreviewSettings GatherPreviewSettings(const QString& path) const;
    QSize OutputSizeOf(const QString& path, const TConvertRequest& request) const;
    void ConnectPreview();
    void RenderSelectedPreview();
    void ShowRendered(const TResult<TPreviewImage>& rendered);
    // The list's thumbnails wait while the selected picture's copy is being made; asking for
    // the entry starts that copy.
    void HoldThumbnailsForSelected();
    void PreviewReady(const QString& path);
    void DrawPreviewWatermarks(QPainter& painter, const QRectF& picture) const;
    // The watermark layers of the preview for the selected image's own texts.
    void RefreshPreviewWatermark();
    int SelectedRow() const;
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

    // Controls.
    TMainMenu* FMenu = nullptr;
    QWidget* pl_main = nullptr; // the panels under the menu, scrolled when the window is too small
    QStackedWidget* pgcl_Common = nullptr;
    TFormatPanel* gp_format = nullptr;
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
    TProfileBar* tb_profile = nullptr;
    TWatermarkEditor* FEditor = nullptr;
    TImageListPanel* panel_imageList = nullptr;
    TImageListView* iem = nullptr;
    TPreviewView* ievt = nullptr;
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
    std::unique_ptr<TKoLayerManager> LayerManager;
    std::unique_ptr<TKoTemplateManager> FTemplateManager;
    std::unique_ptr<TTemplateThumbQueue> FThumbQueue; // uses ImageManager: released first
    std::unique_ptr<TKoPictureInfoManager> FPicInfoManager;
    std::unique_ptr<TKoPreviewmanager> FPreviewManager;
    std::unique_ptr<TPreviewWatermark> FPreviewWatermark;
    TImageListModel* FImageList = nullptr;

    // Settings held by the window.
    QString FSkinName;
    TImageFormat FFormat = ifJpg;
    bool FRecursive = false;
    bool FAlwaysShow = true;
    bool FDontShowTempDlg = false;
    int FProfileIdx = 0;         // the selected item of the profile selector
    bool FIsProfileFill = false; // the window writes the selector or a profile into the pages
    QString FWatermarkImageDir;
    QString FOpenImageDir;
    QString FSelFolderDir;
    QString FDesFolderDir;
    std::optional<int> FStartPage;   // the summary's row of the page the last run showed
    std::optional<int> FStripHeight; // the strip under the preview, as the user last left it

    // Run state.
    std::unique_ptr<TConversionRun> FRun;
    QString FRunDestination;
    bool FRunInSourceFolder = false;
    bool FShown = false;
    bool FConfigRead = false; // the settings file is only written over after it was read
    bool FClosed = false;
    bool FTerminated = false;
    QTimer* FViewChangeTimer = nullptr; // gathers the scroll and layout changes of the list
    QTimer* FPreviewTimer = nullptr;    // gathers the changes that redraw the preview

    // Preview state.
    bool FFited = false;
    TBlankScale FBlankScale;
    QImage FOriginBmp;
    bool FTray = false; // minimised: the resizes that follow are skipped
    int FTrayCounter = 0;
};
