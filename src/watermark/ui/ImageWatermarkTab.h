#pragma once

#include "core/WatermarkInfo.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TPlacementBox;

// The "Image Watermark" tab: the switch, the picture's path with its browse button and the
// placement. A picture is taken only when the program's loader reads it.
class TImageWatermarkTab : public QWidget {
    Q_OBJECT
public:
    // The picture file chosen in the picture dialog; empty when cancelled.
    using TChooser = std::function<QString()>;
    using TLoader = std::function<QImage(const QString& path)>;
    using TErrorReport = std::function<void(const QString& text)>;

    explicit TImageWatermarkTab(QWidget* parent = nullptr);

    void SetChooser(TChooser chooser) { FChooser = std::move(chooser); }
    void SetServices(TLoader loader, TErrorReport error);

    bool IsOn() const;
    // The record with the given manual scale; empty while the watermark is off.
    std::optional<TImageWatermarkInfo> Gather(float manualScale) const;
    // Writes the record (or switches off) without a Changed signal.
    void Fill(const std::optional<TImageWatermarkInfo>& info);
    // Switches off as clearing the box does.
    void SwitchOff();

    TPlacementBox* Placement() const { return FPlacement; }

Q_SIGNALS:
    void Changed();

private:
    void AddImageWatermarkClick(bool ticked);
    void BrowseImageWatermarkClick();
    // Asks for pictures until one loads; false when the dialog was cancelled.
    bool ChoosePicture();
    void EnableControls();

    QCheckBox* cb_iwmAddImage;
    QLineEdit* edt_iwmImage;
    QPushButton* btn_iwmBrowse;
    TPlacementBox* FPlacement;
    TChooser FChooser;
    TLoader FLoader;
    TErrorReport FError;
};
