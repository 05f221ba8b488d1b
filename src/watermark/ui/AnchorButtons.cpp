/*
 * Builds a 3 by 3 grid of checkable tool buttons, one per TAlignMode. Each button's group id is
 * the mode, and its grid cell is mode / 3 and mode % 3. Clicks on a button are passed on as
 * Clicked with that mode. Reads and writes go through the button group's checked id.
 */
#include "watermark/ui/AnchorButtons.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

#include <array>

namespace {
struct TAnchorName {
    const char* Name;
    const char* Caption;
    const char* Arrow;
};

// Entries are indexed by the TAlignMode value, so their order must follow the anchor order row by
// row.
constexpr std::array<TAnchorName, 9> Anchors{{{"TopLeft", "Top Left", "\u2196"},
                                              {"TopCenter", "Top Center", "\u2191"},
                                              {"TopRight", "Top Right", "\u2197"},
                                              {"CenterLeft", "Center Left", "\u2190"},
                                              {"Center", "Center", "\u2022"},
                                              {"CenterRight", "Center Right", "\u2192"},
                                              {"BottomLeft", "Bottom Left", "\u2199"},
                                              {"BottomCenter", "Bottom Center", "\u2193"},
                                              {"BottomRight", "Bottom Right", "\u2198"}}};
} // namespace

TAnchorButtons::TAnchorButtons(const QString& prefix, QWidget* parent)
    : QWidget(parent), FGroup(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int mode = amTopLeft; mode <= amButtomRight; ++mode) {
        const TAnchorName& anchor = Anchors[static_cast<std::size_t>(mode)];
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btn_") + prefix + QLatin1String(anchor.Name));
        button->setText(QString::fromUtf8(anchor.Arrow));
        button->setAccessibleName(QLatin1String(anchor.Caption));
        button->setToolTip(QLatin1String(anchor.Caption));
        button->setCheckable(true);
        FGroup->addButton(button, mode);
        layout->addWidget(button, mode / 3, mode % 3);
    }
    // The centre button starts pressed. setChecked does not fire idClicked, so no Clicked is
    // emitted here.
    SetAlign(amCenter);
    connect(FGroup, &QButtonGroup::idClicked, this,
            [this](int id) { Q_EMIT Clicked(static_cast<TAlignMode>(id)); });
}

TAlignMode TAnchorButtons::Align() const {
    const int id = FGroup->checkedId();
    // With no button checked, checkedId is -1, and the centre anchor is reported.
    return id < 0 ? amCenter : static_cast<TAlignMode>(id);
}

void TAnchorButtons::SetAlign(TAlignMode mode) {
    // A mode that has no button in the group changes nothing.
    if (QAbstractButton* button = FGroup->button(mode))
        button->setChecked(true);
}
