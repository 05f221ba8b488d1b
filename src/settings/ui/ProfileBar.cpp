/*
 * Builds the fixed profile tool bar: a captioned combo box with "Custom" always at index 0,
 * followed by the save and delete buttons. SetNames refills the list, and IndexOfName finds an
 * item by its text without regard to case.
 */
#include "settings/ui/ProfileBar.h"

#include "core/ui/NamedButton.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString CustomCaption = QStringLiteral("Custom");
constexpr int SelectorLength = 24;
} // namespace

TProfileBar::TProfileBar(QWidget* parent)
    : QToolBar(QStringLiteral("Profile"), parent), cbb_proFileList(new QComboBox),
      btn_saveProfile(NewNamedButton("btn_saveProfile", QStringLiteral("Save Profile"))),
      btn_deleteProfile(NewNamedButton("btn_deleteProfile", QStringLiteral("Delete Profile"))) {
    setObjectName(QStringLiteral("tb_profile"));
    setMovable(false);
    setFloatable(false);
    cbb_proFileList->setObjectName(QStringLiteral("cbb_proFileList"));
    cbb_proFileList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The selector is wide enough for at least SelectorLength characters, however short the names
    // are.
    cbb_proFileList->setMinimumContentsLength(SelectorLength);
    auto* caption = new QLabel(QStringLiteral("Profile:"));
    caption->setBuddy(cbb_proFileList);
    cbb_proFileList->setAccessibleName(QStringLiteral("Profile"));
    addWidget(caption);
    addWidget(cbb_proFileList);
    addWidget(btn_saveProfile);
    addWidget(btn_deleteProfile);
    // Starting with no names leaves the selector holding only "Custom", with nothing selected.
    SetNames({});
}

void TProfileBar::SetNames(const QStringList& names) {
    cbb_proFileList->clear();
    cbb_proFileList->addItem(CustomCaption);
    cbb_proFileList->addItems(names);
    // With index -1 current, the next setCurrentIndex to any item, including 0, emits
    // currentIndexChanged.
    cbb_proFileList->setCurrentIndex(-1);
}

int TProfileBar::IndexOfName(const QString& name) const {
    // The scan includes "Custom" at index 0, so a name equal to "custom" in any case returns 0.
    for (int i = 0; i < cbb_proFileList->count(); ++i) {
        if (cbb_proFileList->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
