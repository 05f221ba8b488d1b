/*
 * Builds the About dialog. The constructor only creates and lays out the widgets, and Initialize
 * later fills them from the program information. The name, version and rights labels show plain
 * text, and the two link labels show rich text that opens in the system browser. The emblem button
 * opens the publisher address that Initialize stored, so a click before Initialize opens an empty
 * address.
 */
#include "mainwindow/AboutDlg.h"

#include "core/ui/NamedWidgets.h"
#include "core/ui/Skin.h"
#include "mainwindow/ProgramEmblem.h"
#include "settings/ProgramInfo.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int EmblemSide = 64;

// A link whose text and target are both the address, escaped so that it stays a text.
QString LinkText(const QString& address, const QString& shown) {
    // Both the target and the shown text are escaped, so quotes or angle brackets in an address
    // cannot end the attribute or add markup.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(address.toHtmlEscaped(), shown.toHtmlEscaped());
}

QLabel* NewLink(const char* name, QWidget* parent) {
    auto* link = Named(new QLabel(parent), name);
    // Rich text is needed for the anchor, and the interaction flags make the link clickable and
    // reachable by keyboard. Opening external links hands the address to the desktop without any
    // slot.
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    return link;
}
} // namespace

TFormAboutDlg::TFormAboutDlg(QWidget* parent)
    : QDialog(parent), lbl_appName(Named(new QLabel(this), "lbl_appName")),
      lbl_version(Named(new QLabel(this), "lbl_version")),
      lbl_copyright(Named(new QLabel(this), "lbl_copyright")),
      llbl_homepage(NewLink("llbl_homepage", this)), llbl_support(NewLink("llbl_support", this)),
      img_program(new QToolButton(this)) {
    setObjectName(QStringLiteral("FormAboutDlg"));
    QFont nameFont = lbl_appName->font();
    nameFont.setBold(true);
    // The name is shown 1.3 times the label's normal point size.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    lbl_appName->setFont(nameFont);
    // Plain text makes these labels show the program's strings literally, even when they contain
    // markup characters.
    for (QLabel* label : {lbl_appName, lbl_version, lbl_copyright})
        label->setTextFormat(Qt::PlainText);
    img_program->setObjectName(QStringLiteral("img_program"));
    img_program->setAccessibleName(QStringLiteral("Homepage"));
    img_program->setAutoRaise(true);
    img_program->setIcon(ProgramEmblem(EmblemSide));
    img_program->setIconSize(QSize(EmblemSide, EmblemSide));
    img_program->setCursor(Qt::PointingHandCursor);
    // FPublisherURL is read at click time, so the button follows the latest Initialize.
    connect(img_program, &QToolButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl(FPublisherURL)); });

    auto* links = new QFormLayout;
    links->addRow(QStringLiteral("Homepage"), llbl_homepage);
    links->addRow(QStringLiteral("Support"), llbl_support);
    auto* text = new QVBoxLayout;
    text->addWidget(lbl_appName);
    text->addWidget(lbl_version);
    text->addWidget(lbl_copyright);
    text->addSpacing(8);
    text->addLayout(links);
    auto* top = new QHBoxLayout;
    top->addWidget(img_program, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void TFormAboutDlg::Initialize(const QString& skinName, const TProgramInfo& info) {
    // The skin is loaded before any text is set.
    LoadSkin(skinName);
    setWindowTitle(QStringLiteral("About ") + info.AppName);
    lbl_appName->setText(info.AppName);
    lbl_version->setText(QStringLiteral("Version ") + info.VersionInfo + QStringLiteral("(Build ") +
                         info.VersionBuild + QStringLiteral(")"));
    lbl_copyright->setText(info.AppCopyright);
    llbl_homepage->setText(LinkText(info.AppPublisherURL, info.AppPublisherURL));
    llbl_support->setText(LinkText(info.AppSupportURL, info.AppSupportURL));
    FPublisherURL = info.AppPublisherURL;
}
