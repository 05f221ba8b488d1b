/*
 * Shows the completion dialog with absolutely placed widgets; Initialize chooses between the two
 * layouts after construction, so it must run before the dialog is shown. Yes accepts, No or OK
 * rejects, and AlwaysShow reads the check box inverted.
 */
#include "mainwindow/UnitConvertCompletedDlg.h"

#include "core/ui/UnitSkin.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Two fixed layouts: the question with Yes and No, or the count line alone with OK.
constexpr int DialogWidth = 420;
constexpr int DialogHeight = 150;
constexpr int SameFolderWidth = 400;
constexpr int SameFolderOkLeft = 320;
constexpr int SameFolderInfoTop = 24;
constexpr QRect InfoBox{24, 16, 370, 20};
constexpr QRect TipBox{24, 44, 370, 20};
constexpr QRect ShowBox{24, 112, 220, 22};
constexpr QRect YesBox{252, 110, 72, 26};
constexpr QRect NoBox{332, 110, 72, 26};

// Names and positions a widget in one step, so each one can be built inside the constructor's
// initializer list.
template <typename T> T* Placed(T* widget, const char* name, const QRect& box) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(box);
    return widget;
}
} // namespace

TconvertCompletedDlg::TconvertCompletedDlg(QWidget* parent)
    : QDialog(parent), lbl_info(Placed(new QLabel(this), "lbl_info", InfoBox)),
      lbl_tip(Placed(new QLabel(QStringLiteral("Do you want to open the folder?"), this), "lbl_tip",
                     TipBox)),
      cb_alwysShow(
          Placed(new QCheckBox(QStringLiteral("Don't show when conversion completed"), this),
                 "cb_alwysShow", ShowBox)),
      btn_yes(Placed(new QPushButton(QStringLiteral("Yes"), this), "btn_yes", YesBox)),
      btn_no(Placed(new QPushButton(QStringLiteral("No"), this), "btn_no", NoBox)) {
    setObjectName(QStringLiteral("convertCompletedDlg"));
    setWindowTitle(QStringLiteral("Convertion Is Completed"));
    // The size is fixed because the widgets are placed by coordinates and would not follow a
    // resize.
    setFixedSize(DialogWidth, DialogHeight);
    btn_yes->setDefault(true);
    connect(btn_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_no, &QPushButton::clicked, this, &QDialog::reject);
}

void TconvertCompletedDlg::Initialize(const QString& skinName, const QString& info,
                                      bool sameFolderAsSource) {
    LoadSkin(skinName);
    lbl_info->setText(info);
    // Without the same-folder case, the question layout stays as built.
    if (!sameFolderAsSource)
        return;
    btn_yes->hide();
    lbl_tip->hide();
    btn_no->setText(QStringLiteral("OK"));
    // At x 320 the 72-wide OK ends at 392, inside the narrower 400 dialog; at its old x 332 it
    // would end at 404.
    btn_no->move(SameFolderOkLeft, btn_no->y());
    btn_no->setDefault(true);
    // With the question hidden, the count line moves down from 16 to 24.
    lbl_info->move(lbl_info->x(), SameFolderInfoTop);
    setFixedWidth(SameFolderWidth);
}

bool TconvertCompletedDlg::AlwaysShow() const {
    // The box is worded "Don't show", so ticking it makes AlwaysShow false.
    return !cb_alwysShow->isChecked();
}
