/*
 * Builds the dialog that asks what to do with an output file that already exists. Each of the four
 * buttons ends the dialog with a distinct QDialogButtonBox code, and Answer maps that code back to
 * Rename, Overwrite, Skip or Cancel. The caller calls Initialize and SetFileName, runs it, then
 * reads Answer and GetApplyToALL.
 */
#include "engine/ui/SameNameMessage.h"

#include "core/Utility.h"
#include "core/ui/Skin.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int ShownPathLength = 80; // longer paths keep their end
}

TSameNameMsgDlg::TSameNameMsgDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lbl_tip(new QLabel(this)), lbl_fileName(new QLabel(this)),
      cb_applytoall(new QCheckBox(QStringLiteral("Apply to all"), this)),
      btn_Rename(AddButton("btn_Rename", QStringLiteral("Rename"), QDialogButtonBox::Retry)),
      btn_Overwrite(AddButton("btn_Overwrite", QStringLiteral("Overwrite"), QDialogButtonBox::Ok)),
      btn_Skip(AddButton("btn_Skip", QStringLiteral("Skip"), QDialogButtonBox::Ignore)),
      btn_Cancel(AddButton("btn_Cancel", QStringLiteral("Cancel"), QDialogButtonBox::Cancel)) {
    setObjectName(QStringLiteral("SameNameMsgDlg"));
    setWindowTitle(QStringLiteral("File Already Exists"));
    lbl_tip->setObjectName(QStringLiteral("lbl_tip"));
    lbl_fileName->setObjectName(QStringLiteral("lbl_fileName"));
    lbl_fileName->setTextFormat(Qt::PlainText);
    cb_applytoall->setObjectName(QStringLiteral("cb_applytoall"));
    // Rename is the default, and every button has autoDefault off, so Enter presses Rename even
    // while another button has focus.
    btn_Rename->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btn_Rename, btn_Overwrite, btn_Skip, btn_Cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_tip);
    layout->addWidget(lbl_fileName);
    layout->addSpacing(8);
    layout->addWidget(cb_applytoall);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

// The result codes serve only as distinct non-zero numbers for done; none equals the 0 that reject
// gives.
QPushButton* TSameNameMsgDlg::AddButton(const char* name, const QString& caption, int result) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void TSameNameMsgDlg::Initialize(const QString& skinFile, const QString& tip, bool showApplyToAll) {
    if (QFileInfo::exists(skinFile))
        LoadSkin(skinFile);
    lbl_tip->setText(tip);
    cb_applytoall->setVisible(showApplyToAll);
    // Unchecked on every Initialize so Apply to all never carries over. When hidden, the box
    // reports false.
    cb_applytoall->setChecked(false);
}

void TSameNameMsgDlg::SetFileName(const QString& path) {
    // Only the displayed text is shortened; the caller keeps the full path.
    lbl_fileName->setText(ShortenText(path, ShownPathLength, ssKeepEnd));
}

bool TSameNameMsgDlg::GetApplyToALL() const {
    return cb_applytoall->isChecked();
}

TSameNameAnswer TSameNameMsgDlg::Answer() const {
    switch (result()) {
    case QDialogButtonBox::Retry:
        return TSameNameAnswer::Rename;
    case QDialogButtonBox::Ok:
        return TSameNameAnswer::Overwrite;
    case QDialogButtonBox::Ignore:
        return TSameNameAnswer::Skip;
    // Any other result, such as 0 from reject when Escape is pressed, counts as Cancel.
    default:
        return TSameNameAnswer::Cancel;
    }
}
