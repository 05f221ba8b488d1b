/*
 * Assembles the main window: the constructor loads the default skin and builds the menu, the
 * settings pages, the image list frame and the convert panel, then wires the menu and applies the
 * format. The settings stack holds one page per group, in the order format, resize, watermark,
 * rename, correction, border. The panels report through signals that reach the window's slots, and
 * SetControlsEnabled greys the menu and the central widgets together.
 */
#include "mainwindow/UnitMainForm.h"

#include "core/UnitUtility.h"
#include "core/UnitVersion.h"
#include "core/ui/UnitSkin.h"
#include "engine/ui/UnitQtHost.h"
#include "mainwindow/UnitConvertPanel.h"
#include "mainwindow/UnitFormatPanel.h"
#include "mainwindow/UnitMainMenu.h"
#include "mainwindow/UnitProgramEmblem.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int SettingsWidth = 340;
const QString DefaultSkin = QStringLiteral("skin/Laconic.skn");

QWidget* NewPage(const char* name, QWidget* content = nullptr) {
    // The page is created without a parent; the stack takes it over once it is added.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    // The trailing stretch keeps the content at the top of the page.
    layout->addStretch();
    return page;
}
} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), FHost(std::make_unique<TQtHost>(this)),
      FSelFolderDir(GetSpecialFolder(sfPictures)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral(ORVELLE_TITLE));
    setWindowIcon(ProgramEmblem(64));
    LoadDefaultSkin();
    // BuildWindow creates FMenu and the panels that ConnectMenu and ApplyFormat use, so it must
    // come first.
    BuildWindow();
    ConnectMenu();
    ApplyFormat();
    resize(1024, 720);
}

TMainForm::~TMainForm() = default;

void TMainForm::LoadDefaultSkin() {
    const QString skin = GetProgramFolder() + DefaultSkin;
    // A missing skin file leaves FSkinName empty and no skin is loaded.
    if (!QFileInfo::exists(skin))
        return;
    FSkinName = skin;
    LoadSkin(FSkinName);
    // The host gets the same skin name, so dialogs opened through it match the window.
    FHost->SetSkinName(FSkinName);
}

void TMainForm::BuildWindow() {
    FMenu = new TMainMenu(this);
    setMenuBar(FMenu);
    // The image list brings the add and remove commands; until then they stay out of sight.
    for (QAction* item : {FMenu->mni_Add, FMenu->mni_AddFolder, FMenu->mni_AddFromURL,
                          FMenu->mni_Remove, FMenu->mni_RemoveAll})
        item->setVisible(false);
    // The Help commands read the program information, which the window does not load yet.
    FMenu->mni_HelpMenu->menuAction()->setVisible(false);

    panel_imageList = new QFrame;
    panel_imageList->setObjectName(QStringLiteral("panel_imageList"));
    panel_imageList->setFrameShape(QFrame::StyledPanel);
    gp_convert = new TConvertPanel;
    gp_convert->ShowDestination(GetSpecialFolder(sfPictures));

    auto* top = new QHBoxLayout;
    // The settings column keeps its fixed width, and the image list takes the rest of the row.
    top->addWidget(BuildSettingsPages());
    top->addWidget(panel_imageList, 1);
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("pl_main"));
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top, 1);
    layout->addWidget(gp_convert);
    setCentralWidget(central);

    connect(gp_format, &TFormatPanel::FormatButtonClicked, this, &TMainForm::FormatButtonClick);
    connect(gp_format, &TFormatPanel::RenameEnabledRequested, this, &TMainForm::SetRenameEnabled);
    connect(gp_convert, &TConvertPanel::BrowseClicked, this, &TMainForm::SelectFolderClick);
    connect(gp_convert, &TConvertPanel::OpenClicked, this, &TMainForm::OpenDesFolderClick);
}

QWidget* TMainForm::BuildSettingsPages() {
    gp_format = new TFormatPanel;
    pgcl_Common = new QStackedWidget;
    pgcl_Common->setObjectName(QStringLiteral("pgcl_Common"));
    // The stack index follows the order of adding: 0 format, 1 resize, 2 watermark, 3 rename, 4
    // correction, 5 border.
    pgcl_Common->setFixedWidth(SettingsWidth);
    pgcl_Common->addWidget(NewPage("pg_format", gp_format));
    pgcl_Common->addWidget(BuildResizePage());
    pgcl_Common->addWidget(NewPage("pg_Watermark"));
    pgcl_Common->addWidget(BuildRenamePage());
    pgcl_Common->addWidget(NewPage("pg_correction"));
    pgcl_Common->addWidget(NewPage("pg_border"));
    pgcl_Common->setCurrentIndex(0);
    return pgcl_Common;
}

// The resize and rename pages come with their own panels; their groups already take part in
// the format rules and stay hidden until then.
QWidget* TMainForm::BuildResizePage() {
    gp_resize = new QGroupBox(QStringLiteral("Resize"));
    gp_resize->setObjectName(QStringLiteral("gp_resize"));
    cb_originalSize = new QCheckBox(QStringLiteral("Original Size"), gp_resize);
    cb_originalSize->setObjectName(QStringLiteral("cb_originalSize"));
    // Ticked before the toggled connection exists, so EnableResizeControls does not run for this
    // initial state.
    cb_originalSize->setChecked(true);
    auto* sizes = new QStackedWidget(gp_resize);
    sizes->setObjectName(QStringLiteral("pgcl_resize"));
    auto* layout = new QVBoxLayout(gp_resize);
    layout->addWidget(cb_originalSize);
    layout->addWidget(sizes);
    // Ticking Original Size disables every other direct child of the group; unticking enables them
    // again.
    connect(cb_originalSize, &QCheckBox::toggled, this,
            [this](bool ticked) { EnableResizeControls(!ticked); });
    gp_resize->hide();
    return NewPage("pg_resize", gp_resize);
}

QWidget* TMainForm::BuildRenamePage() {
    gp_rename = new QGroupBox(QStringLiteral("Rename"));
    gp_rename->setObjectName(QStringLiteral("gp_rename"));
    gp_rename->hide();
    return NewPage("pg_Rename", gp_rename);
}

void TMainForm::ConnectMenu() {
    // Connecting through the jpg item's action group gives one handler for every item in that
    // group.
    connect(FMenu->FormatItem(ifJpg)->actionGroup(), &QActionGroup::triggered, this,
            &TMainForm::FormatItemClick);
    connect(FMenu->mni_ChooseSkin, &QAction::triggered, this, &TMainForm::SkinChooseClick);
    connect(FMenu->mni_Alwaysshowdialogwhenconvertioniscompleted, &QAction::triggered, this,
            &TMainForm::mni_AlwaysshowdialogwhenconvertioniscompletedClick);
    connect(FMenu->mni_AlwaysShowTemplateDialog, &QAction::triggered, this,
            &TMainForm::mni_AlwaysShowTemplateDialogClick);
    connect(FMenu->mni_Exit, &QAction::triggered, this, &TMainForm::ProgramExitClick);
}

void TMainForm::SetControlsEnabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    // Only direct children are set; their descendants follow through Qt's inherited enabled state.
    for (QWidget* child : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void TMainForm::EnableResizeControls(bool enabled) {
    for (QWidget* control : gp_resize->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // cb_originalSize stays enabled so the user can untick it again.
        if (control != cb_originalSize)
            control->setEnabled(enabled);
    }
}
