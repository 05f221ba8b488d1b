/*
 * Builds the main window and starts and ends its life. The constructor works out the program
 * folder, creates the host and passes on to FormCreate. BuildWindow places the menu, profile bar,
 * summary, stacked settings pages, image list panel and convert panel inside a scrolling central
 * widget, then wires the format controller and the convert panel's buttons. The shared hub's
 * SettingsChanged signal drives SettingsChange. The first show queues FormShow once. Both
 * closeEvent and the destructor stop a running conversion before the window's state is saved or
 * the managers are released.
 */
#include "mainwindow/MainForm.h"

#include "core/Log.h"
#include "core/Utility.h"
#include "core/Version.h"
#include "core/ui/SettingsPage.h"
#include "core/ui/WindowHub.h"
#include "engine/ImageManager.h"
#include "engine/ui/FormatController.h"
#include "engine/ui/FormatPanel.h"
#include "engine/ui/QtHost.h"
#include "geometry/ResizeManager.h"
#include "imagelist/ImageListManager.h"
#include "imagelist/ui/ImageListController.h"
#include "mainwindow/ConversionRun.h"
#include "mainwindow/ConvertPanel.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/ProgramEmblem.h"
#include "mainwindow/WindowScroll.h"
#include "rename/PicInfoManager.h"
#include "settings/ProfileLibrary.h"
#include "templates/TemplateManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Fixed width of the stacked settings pages, so switching between pages of different content keeps
// the layout's columns in place.
constexpr int SettingsWidth = 340;
// Side in pixels of the information picture beside the feedback link.
constexpr int LinkPictureSide = 16;
constexpr int LinkMargin = 8; // keeps the last link off the window's edge
// First window size; BuildWindow widens it to the layout's minimum hint, so a hint of 1100x600
// gives 1100x720.
constexpr QSize StartSize{1024, 720};
// Asked by closeEvent before a running conversion is stopped.
const QString StopConvertingQuestion = QStringLiteral("Are you sure you want to stop converting?");

// A status bar link: the caption underlined like a web link; the window decides what it opens.
QLabel* NewLink(const char* name, const QString& caption) {
    // The href is a placeholder: callers connect linkActivated and ignore its argument. The
    // caption is HTML-escaped here, while the accessible name below takes it as typed.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()));
    link->setObjectName(QString::fromLatin1(name));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setCursor(Qt::PointingHandCursor);
    link->setAccessibleName(caption);
    // Margins on both sides, so neighbouring links in the status bar stay apart too.
    link->setContentsMargins(LinkMargin, 0, LinkMargin, 0);
    return link;
}
} // namespace

// An empty folder falls back to GetProgramFolder(); a given one gets a trailing slash, so "C:/app"
// becomes "C:/app/". FHost is declared before FProgramFolder, so it exists before FormCreate runs.
TMainForm::TMainForm(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), FHost(std::make_unique<TQtHost>(this)),
      FProgramFolder(programFolder.isEmpty() ? GetProgramFolder()
                                             : IncludeTrailingSlash(programFolder)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral(ORVELLE_TITLE));
    setWindowIcon(ProgramEmblem(64));
    FormCreate();
}

TMainForm::~TMainForm() {
    // The run holds a reference to *ImageManager, so it must be stopped and waited for before
    // ReleaseManagers frees the managers.
    AbandonConversion();
    ReleaseManagers();
}

void TMainForm::BuildWindow() {
    // The hub must exist before BuildImageListPanel, which hands *FHub to both the list and
    // preview controllers.
    FHub = new TWindowHub(this);
    FMenu = new TMainMenu(this);
    setMenuBar(FMenu);
    addToolBar(BuildProfileBar());
    // After the profile bar's: a change returns the selector to "Custom" first.
    connect(FHub, &TWindowHub::SettingsChanged, this, &TMainForm::SettingsChange);

    gp_convert = new TConvertPanel;
    gp_convert->ShowDestination(FDesFolderDir);

    auto* top = new QHBoxLayout;
    top->addWidget(BuildSummary());
    top->addWidget(BuildSettingsPages());
    // Stretch 1: the image list panel takes all extra width, while the summary and the fixed-width
    // pages keep their size.
    top->addWidget(BuildImageListPanel(), 1);
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("pl_main"));
    auto* layout = new QVBoxLayout(central);
    // The top row takes the extra height; the convert panel keeps its own height.
    layout->addLayout(top, 1);
    layout->addWidget(gp_convert);
    // Kept so SetControlsEnabled can reach the panels.
    pl_main = central;
    setCentralWidget(new TWindowScroll(central));
    BuildStatusBar();
    resize(StartSize.expandedTo(minimumSizeHint()));

    // Runs after every page is built, because the format connections use FFormatPage, gp_format
    // and FMenu.
    ConnectFormat();
    connect(gp_convert, &TConvertPanel::BrowseClicked, this, &TMainForm::SelectFolderClick);
    connect(gp_convert, &TConvertPanel::OpenClicked, this, &TMainForm::OpenDesFolderClick);
    connect(gp_convert, &TConvertPanel::ConvertClicked, this, &TMainForm::ConvertClick);
}

QWidget* TMainForm::BuildSettingsPages() {
    gp_format = new TFormatPanel;
    // The controller holds a reference to the panel, so the panel is created first.
    FFormatPage = new TFormatController(*gp_format, this);
    pgcl_Common = new QStackedWidget;
    pgcl_Common->setObjectName(QStringLiteral("pgcl_Common"));
    pgcl_Common->setFixedWidth(SettingsWidth);
    // Page indexes follow insertion order: format 0, resize 1, watermark 2, rename 3, correction
    // 4, border 5.
    pgcl_Common->addWidget(NewSettingsPage("pg_format", gp_format));
    pgcl_Common->addWidget(BuildResizePage());
    pgcl_Common->addWidget(BuildWatermarkPage());
    pgcl_Common->addWidget(BuildRenamePage());
    pgcl_Common->addWidget(BuildCorrectionPage());
    pgcl_Common->addWidget(BuildBorderPage());
    // The window opens on the format page.
    pgcl_Common->setCurrentIndex(0);
    return pgcl_Common;
}

void TMainForm::BuildStatusBar() {
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("img_SubmitFeedback"));
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(LinkPictureSide));
    QLabel* feedback = NewLink("llbl_SubmitFeedback", QStringLiteral("Submit Feedback"));
    QLabel* homePage = NewLink("llbl_HomePage", QStringLiteral("Home Page"));
    // The link's href argument is dropped; the slot takes none.
    connect(feedback, &QLabel::linkActivated, this, &TMainForm::SubmitFeedbackClick);
    connect(homePage, &QLabel::linkActivated, this, &TMainForm::HomePageClick);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(picture);
    statusBar()->addWidget(feedback);
    // The feedback picture and link sit on the left; the permanent home page link sits on the
    // right, kept off the edge by LinkMargin.
    statusBar()->addPermanentWidget(homePage);
}

void TMainForm::ConnectMenu() {
    connect(FMenu->mni_ChooseSkin, &QAction::triggered, this, &TMainForm::SkinChooseClick);
    connect(FMenu->mni_Alwaysshowdialogwhenconvertioniscompleted, &QAction::triggered, this,
            &TMainForm::mni_AlwaysshowdialogwhenconvertioniscompletedClick);
    connect(FMenu->mni_AlwaysShowTemplateDialog, &QAction::triggered, this,
            &TMainForm::mni_AlwaysShowTemplateDialogClick);
    connect(FMenu->mni_Exit, &QAction::triggered, this, &TMainForm::ProgramExitClick);
    connect(FMenu->mni_Help, &QAction::triggered, this, &TMainForm::HelpClick);
    connect(FMenu->mni_SubmitFeedback, &QAction::triggered, this, &TMainForm::SubmitFeedbackClick);
    connect(FMenu->mni_HomePage, &QAction::triggered, this, &TMainForm::HomePageClick);
    connect(FMenu->mni_About, &QAction::triggered, this, &TMainForm::AboutClick);
}

void TMainForm::SetControlsEnabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    statusBar()->setEnabled(enabled);
    // Only direct children are switched, because a disabled parent also disables everything below
    // it in Qt.
    for (QWidget* child : pl_main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FShown limits FormShow to the first show; later shows, such as restoring from minimized,
    // skip it.
    if (FShown)
        return;
    FShown = true;
    // Right after the window is up, so the template dialog opens over it.
    QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Closing stops a run in progress only when the user confirms it, as Cancel does.
    if (FRun && FHost->ask(TMsgIcon::Question, StopConvertingQuestion, TMsgButtons::YesNo) !=
                    TMsgAnswer::Yes) {
        event->ignore();
        return;
    }
    // An add stops at its next file; the files read so far stay in the list that is kept.
    if (FImageListManager)
        FImageListManager->Stop();
    // Closing is always allowed from here on, so the run is stopped and waited for.
    AbandonConversion();
    // FormClose is skipped once FClosed is set.
    if (!FClosed)
        FormClose();
    event->accept();
}
