/*
 * Runs the main window's start-up and shut-down. FormCreate loads the skin and program data,
 * creates the managers, builds the window, and then fills it from the settings file, the profiles
 * and the templates. If the managers fail to start, the form is closed before any window is built.
 * FormShow reopens the last picture list, opens the start page and may offer the template dialog.
 * FormClose stops the preview, writes the settings only if they were read, deletes temp files and
 * releases the managers, with their users stopped first.
 */
#include "mainwindow/MainForm.h"

#include "core/Log.h"
#include "core/Utility.h"
#include "core/ui/Skin.h"
#include "engine/ImageManager.h"
#include "engine/ui/FormatController.h"
#include "engine/ui/QtHost.h"
#include "geometry/ResizeManager.h"
#include "imagelist/ImageListManager.h"
#include "imagelist/ui/ImageListController.h"
#include "mainwindow/ConvertPanel.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/TempFiles.h"
#include "preview/ui/PreviewController.h"
#include "rename/PicInfoManager.h"
#include "settings/Config.h"
#include "settings/ImageFilter.h"
#include "settings/ProfileLibrary.h"
#include "settings/ProfileLibraryFolder.h"
#include "settings/ui/ProfileController.h"
#include "templates/StarterTemplates.h"
#include "templates/TemplateManager.h"
#include "templates/ui/TemplateController.h"
#include "templates/ui/TemplateDlg.h"
#include "templates/ui/TemplateGallery.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

namespace {
// Relative to the program folder. If the file is missing, no skin is loaded and FSkinName stays as
// it was.
const QString DefaultSkin = QStringLiteral("skin/Laconic.skn");
}

void TMainForm::FormCreate() {
    LoadDefaultSkin();
    LoadProgramData();
    // InitManagers fails only when the profile manager cannot start its profiles. The form is then
    // marked terminated and closed before BuildWindow, so FormClose finds no preview to stop and
    // no read settings to save.
    if (!InitManagers()) {
        FTerminated = true;
        FormClose();
        return;
    }
    // The rename page's wildcard menu lists the catalogue.
    FPicInfoManager = std::make_unique<TKoPictureInfoManager>();
    // BuildWindow needs the managers. LoadConfig comes after it because it writes into the convert
    // panel, the menu and the list page.
    BuildWindow();
    ConnectMenu();
    FFormatPage->ApplyFormat();
    LoadConfig();
    LoadProfiles();
    FProfiles->FillProfileList();
    // The summary is filled only once the settings and profiles are loaded, so its first rows show
    // them.
    UpdateSummary();
    FTemplates->FillTemplateGallery();
    FTemplates->DrawPendingThumbs();
    BuildWatermarkMenus();
}

void TMainForm::LoadDefaultSkin() {
    const QString skin = FProgramFolder + DefaultSkin;
    if (!QFileInfo(skin).isFile())
        return;
    FSkinName = skin;
    LoadSkin(FSkinName);
    FHost->SetSkinName(FSkinName);
}

void TMainForm::LoadProgramData() {
    TResult<TProgramInfo> program = LoadProgramInfo(FProgramFolder);
    // If the read fails, it is reported and FProgramInfo stays empty. The app folders and the log
    // path are then worked out with a null program info.
    if (program.ok())
        FProgramInfo = std::move(program.value());
    else
        FHost->ask(TMsgIcon::Error, program.error(), TMsgButtons::Ok);
    const TImageFilterResult filter = LoadImageFilter(FProgramFolder);
    // The filter is used even when an error comes with it; the error is only shown.
    FImageFilter = ImageFilterToQt(filter.Filter);
    if (!filter.Error.isEmpty())
        FHost->ask(TMsgIcon::Error, filter.Error, TMsgButtons::Ok);
}

bool TMainForm::InitManagers() {
    FAppFolders = GetAppFolders(FProgramInfo ? &*FProgramInfo : nullptr);
    FWatermarkImageDir = FAppFolders.Images;
    // Defaults for the folder dialogs, replaced by LoadConfig once the settings are read.
    FSelFolderDir = GetSpecialFolder(sfPictures);
    FDesFolderDir = FSelFolderDir;
    // Profiles start before the log and the other managers. A false result returns before any of
    // them are created.
    if (!InitProfiles())
        return false;
    InitLog();
    ImageManager = std::make_unique<TKoImageManager>(*FHost);
    FImageListManager = std::make_unique<TKoImageListManager>(*FHost);
    FResizeManager = std::make_unique<TKoResizeManager>();
    // Init is given the preset folder before the resize preset is loaded.
    FResizeManager->Init(FAppFolders.Preset);
    FResizeManager->LoadResizePreset();
    InitTemplates();
    return true;
}

// Without the library the program runs without profiles; a library that cannot open its
// store ends the program.
bool TMainForm::InitProfiles() {
    FProfileLibrary = std::make_unique<TProfileLibrary>();
    // A library that fails to load still returns true. The program goes on with ProfileManager
    // null, which LoadProfiles and ReleaseManagers check before use.
    if (!FProfileLibrary->Load(ProfileLibraryFolder(FProgramFolder)).ok()) {
        FHost->ask(TMsgIcon::Error, QLatin1String(CantLoadProfileManagerText), TMsgButtons::Ok);
        return true;
    }
    ProfileManager = FProfileLibrary->ProfileManager();
    if (ProfileManager->InitProfiles(FAppFolders.Profile).ok())
        return true;
    FHost->ask(TMsgIcon::Error, QLatin1String(CantInitProfileManagerText), TMsgButtons::Ok);
    return false;
}

void TMainForm::InitLog() {
    FLog = std::make_unique<TLog>();
    FLog->Init(GetLogFilePath(FProgramInfo ? &*FProgramInfo : nullptr));
}

void TMainForm::InitTemplates() {
    FTemplateManager = std::make_unique<TKoTemplateManager>();
    // Watermark pictures of templates are read as a conversion reads them.
    FTemplateManager->SetPictureLoader([this](const QString& path) {
        // Without ImageManager, which ReleaseManagers resets, the loader returns an empty image.
        return ImageManager ? ImageManager->ReadWatermarkPicture(path) : QImage();
    });
    // If Initialize fails, no starters are written, no templates are loaded and nothing is
    // reported.
    if (!FTemplateManager
             ->Initialize(FAppFolders.Templates,
                          FProgramFolder + QStringLiteral("data/default.jpg"))
             .ok())
        return;
    // Only into a folder made now: starters the user deleted stay deleted.
    if (FTemplateManager->FolderCreated() && !WriteStarterTemplates(FTemplateManager->Path()).ok())
        FHost->ask(TMsgIcon::Warning,
                   QStringLiteral("The starter templates could not be written to \"%1\".")
                       .arg(FTemplateManager->Path()),
                   TMsgButtons::Ok);
    // The starters of a first start are drawn at once; any other missing thumbnail, whose
    // watermark may take long to draw, later, while the window already answers.
    FTemplateManager->LoadTemplate(FTemplateManager->FolderCreated()
                                       ? TKoTemplateManager::TThumbDrawing::Now
                                       : TKoTemplateManager::TThumbDrawing::Later);
    // All load errors are joined with CR LF into a single warning.
    if (!FTemplateManager->LoadErrors().isEmpty())
        FHost->ask(TMsgIcon::Warning, FTemplateManager->LoadErrors().join(QStringLiteral("\r\n")),
                   TMsgButtons::Ok);
}

void TMainForm::LoadConfig() {
    // The file is read over the defaults, and the pictures folder is given as one of them.
    TConfig config = DefaultConfig(FAppFolders, GetSpecialFolder(sfPictures));
    const TResult<QString> read = ::LoadConfig(FAppFolders.Config, config);
    // FConfigRead decides whether FormClose may write the file. A successful read can still carry
    // a non-empty text, which is shown as a warning.
    FConfigRead = read.ok();
    if (read.ok() && !read.value().isEmpty())
        FHost->ask(TMsgIcon::Warning, read.value(), TMsgButtons::Ok);
    gp_convert->SetRecentFolders(config.RecentFolders);
    gp_convert->SelectFirstRecent();
    FAlwaysShow = config.AlwaysShow;
    FDontShowTempDlg = config.DontShowTempDlg;
    FMenu->mni_Alwaysshowdialogwhenconvertioniscompleted->setChecked(FAlwaysShow);
    FMenu->mni_AlwaysShowTemplateDialog->setChecked(!FDontShowTempDlg);
    FWatermarkImageDir = config.WatermarkImageDir;
    FListPage->SetOpenFolder(config.OpenImageDir);
    FSelFolderDir = config.SelFolderDir;
    FRecursive = config.Recursive;
    FDesFolderDir = config.DesFolderDir;
    // The window frame, start page and strip height are restored last, after the other settings.
    RestoreWindowPlace(config);
}

void TMainForm::SaveConfig() {
    // Starts from an empty TConfig rather than the one read at start; only the fields set here and
    // in KeepWindowPlace are filled.
    TConfig config;
    config.RecentFolders = gp_convert->RecentFolders();
    config.AlwaysShow = FAlwaysShow;
    config.DontShowTempDlg = FDontShowTempDlg;
    config.WatermarkImageDir = FWatermarkImageDir;
    config.OpenImageDir = FListPage->OpenFolder();
    config.SelFolderDir = FSelFolderDir;
    config.Recursive = FRecursive;
    config.DesFolderDir = FDesFolderDir;
    KeepWindowPlace(config);
    // The window closes all the same; config.ini keeps the values it held.
    static_cast<void>(::SaveConfig(FAppFolders.Config, config));
}

void TMainForm::LoadProfiles() {
    if (!ProfileManager)
        return;
    ProfileManager->LoadProfiles();
    if (!ProfileManager->LoadErrors().isEmpty())
        FHost->ask(TMsgIcon::Warning, ProfileManager->LoadErrors().join(QStringLiteral("\r\n")),
                   TMsgButtons::Ok);
}

void TMainForm::FormShow() {
    // The list is reopened before the start page opens, and the template dialog comes last, over
    // the page already shown.
    ReopenImageList();
    ShowStartPage();
    if (!FDontShowTempDlg)
        ShowTemplateDialog();
    FProfiles->Quietly([this] { FFormatPage->ChooseFormat(FFormatPage->Format()); });
}

void TMainForm::ShowTemplateDialog() {
    TTemplateDlg dialog(this);
    if (!dialog.Initialize(FSkinName, FTemplateManager.get()))
        return;
    // An accepted dialog with no template chosen applies nothing.
    if (dialog.exec() == QDialog::Accepted && !dialog.Template().isEmpty()) {
        FTemplates->ApplyTemplate(dialog.Template());
        pg_template->SelectTemplateItem(dialog.Template());
    }
    // Once the dialog has run, its don't-show choice is kept and mirrored in the menu switch. A
    // dialog that fails to initialize changes neither.
    FDontShowTempDlg = dialog.DontShow();
    FMenu->mni_AlwaysShowTemplateDialog->setChecked(!FDontShowTempDlg);
}

void TMainForm::FormClose() {
    FClosed = true;
    // A preview asked for just before closing would run on released managers.
    if (FPreview)
        FPreview->Stop();
    // A start-up that never read the settings file must not write over it.
    if (FConfigRead) {
        SaveConfig();
        KeepImageList();
    }
    // Temp files are deleted whether or not the settings were saved.
    DeleteTempFiles(TempFolder());
    ReleaseManagers();
}

void TMainForm::ReleaseManagers() {
    // The thumbnails' drawing reads pictures through ImageManager: stopped first.
    if (FTemplates)
        FTemplates->ReleaseManager();
    if (FProfiles)
        FProfiles->ReleaseManager();
    // ProfileManager comes from the library, so it is closed and cleared before the library is
    // reset.
    if (ProfileManager)
        ProfileManager->CloseProfiles();
    ProfileManager = nullptr;
    FProfileLibrary.reset();
    FLog.reset();
    if (FListPage)
        FListPage->SetManager(nullptr);
    FImageListManager.reset();
    ImageManager.reset();
    FResizeManager.reset();
    FTemplateManager.reset();
    FPicInfoManager.reset();
}
