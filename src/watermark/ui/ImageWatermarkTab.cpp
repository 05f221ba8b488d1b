/*
 * Drives the image watermark tab. Ticking the switch asks for a picture when the current path is
 * not an existing file, and unticks again on cancel. A picture is accepted only when the loader
 * returns a non-null image. Gather and Fill convert between the widgets and TImageWatermarkInfo.
 * Every user change ends with Changed, and the path, browse button and placement box are enabled
 * only while the switch is on.
 */
#include "watermark/ui/ImageWatermarkTab.h"

#include "watermark/ui/PlacementBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString InvalidImageText =
    QStringLiteral("Invalid image, please choose a vaild image and try again.");
// The largest offset allowed by the record's range, passed to the placement box as its limit.
constexpr int OffsetLimit = TImageWatermarkInfo::OffsetRange.Max;
} // namespace

TImageWatermarkTab::TImageWatermarkTab(QWidget* parent)
    : QWidget(parent), cb_iwmAddImage(new QCheckBox(QStringLiteral("Add Image"), this)),
      edt_iwmImage(new QLineEdit(this)),
      btn_iwmBrowse(new QPushButton(QStringLiteral("Browse.."), this)),
      FPlacement(new TPlacementBox(QStringLiteral("iwm"), OffsetLimit, this)) {
    setObjectName(QStringLiteral("pg_imageWatermark"));
    cb_iwmAddImage->setObjectName(QStringLiteral("cb_iwmAddImage"));
    cb_iwmAddImage->setAccessibleName(QStringLiteral("Add Image"));
    edt_iwmImage->setObjectName(QStringLiteral("edt_iwmImage"));
    edt_iwmImage->setAccessibleName(QStringLiteral("Image File"));
    edt_iwmImage->setReadOnly(true);
    btn_iwmBrowse->setObjectName(QStringLiteral("btn_iwmBrowse"));
    btn_iwmBrowse->setAccessibleName(QStringLiteral("Browse.."));
    auto* file = new QHBoxLayout;
    file->addWidget(edt_iwmImage, 1);
    file->addWidget(btn_iwmBrowse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cb_iwmAddImage);
    layout->addLayout(file);
    layout->addWidget(FPlacement);
    layout->addStretch();
    connect(cb_iwmAddImage, &QCheckBox::toggled, this, &TImageWatermarkTab::AddImageWatermarkClick);
    connect(btn_iwmBrowse, &QPushButton::clicked, this,
            &TImageWatermarkTab::BrowseImageWatermarkClick);
    connect(FPlacement, &TPlacementBox::Changed, this, &TImageWatermarkTab::Changed);
    EnableControls();
}

void TImageWatermarkTab::SetServices(TLoader loader, TErrorReport error) {
    FLoader = std::move(loader);
    FError = std::move(error);
}

bool TImageWatermarkTab::IsOn() const {
    return cb_iwmAddImage->isChecked();
}

std::optional<TImageWatermarkInfo> TImageWatermarkTab::Gather(float manualScale) const {
    if (!IsOn())
        return std::nullopt;
    const TPlacement placement = FPlacement->Values();
    TImageWatermarkInfo info;
    info.ImageFileName = edt_iwmImage->text();
    ApplyPlacement(placement, manualScale, info);
    info.rotate = static_cast<float>(placement.Rotate);
    return info;
}

void TImageWatermarkTab::Fill(const std::optional<TImageWatermarkInfo>& info) {
    {
        // The signal blocker stops the toggle from running AddImageWatermarkClick, which could
        // open the picture dialog.
        const QSignalBlocker quiet(cb_iwmAddImage);
        cb_iwmAddImage->setChecked(info.has_value());
    }
    if (info) {
        edt_iwmImage->setText(info->ImageFileName);
        // Placement fields the record does not set keep their current values. In manual mode only
        // the anchor is taken, otherwise only the tile scale and gap.
        TPlacement placement = FPlacement->Values();
        placement.Mode = info->Mode;
        if (info->Mode == wmManual) {
            placement.Align = info->Align;
        } else {
            // The float scale is truncated toward zero to fit the integer field.
            placement.TileScale = static_cast<int>(info->Scale);
            placement.Gap = info->Gap;
        }
        placement.Rotate = static_cast<int>(info->rotate);
        placement.Opacity = info->Opacity;
        FPlacement->SetValues(placement);
    }
    EnableControls();
}

void TImageWatermarkTab::SwitchOff() {
    // No blocker is used here, so the toggle runs AddImageWatermarkClick(false), which disables
    // the controls and emits Changed.
    cb_iwmAddImage->setChecked(false);
}

void TImageWatermarkTab::AddImageWatermarkClick(bool ticked) {
    // The dialog opens only when the path is not an existing file. If it is cancelled, the switch
    // is unticked quietly so this handler does not run again.
    if (ticked && !QFileInfo(edt_iwmImage->text()).isFile() && !ChoosePicture()) {
        const QSignalBlocker quiet(cb_iwmAddImage);
        cb_iwmAddImage->setChecked(false);
    }
    EnableControls();
    Q_EMIT Changed();
}

void TImageWatermarkTab::BrowseImageWatermarkClick() {
    // A cancelled dialog switches the watermark off only when it is on and the path no longer
    // names an existing file.
    if (!ChoosePicture() && IsOn() && !QFileInfo(edt_iwmImage->text()).isFile())
        SwitchOff();
    Q_EMIT Changed();
}

bool TImageWatermarkTab::ChoosePicture() {
    if (!FChooser)
        return false;
    // The dialog repeats until a file loads or the user cancels. A file that fails to load clears
    // the path and is reported before the next prompt. Without a loader, no file is accepted.
    for (;;) {
        const QString file = FChooser();
        if (file.isEmpty())
            return false;
        if (FLoader && !FLoader(file).isNull()) {
            edt_iwmImage->setText(file);
            return true;
        }
        edt_iwmImage->clear();
        if (FError)
            FError(InvalidImageText);
    }
}

void TImageWatermarkTab::EnableControls() {
    const bool on = IsOn();
    edt_iwmImage->setEnabled(on);
    btn_iwmBrowse->setEnabled(on);
    FPlacement->setEnabled(on);
}
