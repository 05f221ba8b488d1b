#pragma once

#include "core/DataRecord.h"
#include "core/FormatInfo.h"

#include <QGroupBox>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QWidget;

// The "Format" group: eight format buttons over one option page per format. It holds the
// controls; the window decides what a format choice means for the other panels.
class TFormatPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TFormatPanel(QWidget* parent = nullptr);

    QAbstractButton* FormatButton(TImageFormat format) const;
    // Puts the format's button down and shows its option page.
    void ShowFormat(TImageFormat format);
    TFormatPanelValues Values() const;
    // Writes every format's options into its page, as the user would set them.
    void SetValues(const TFormatPanelValues& values);
    // The name typed for the one output document of PDF, TIFF or GIF; empty for the others.
    QString DocumentName(TImageFormat format) const;

Q_SIGNALS:
    void FormatChosen(TImageFormat format);
    // An option changed (the profile selector returns to "Custom").
    void OptionChanged();
    // A one-document switch changed: the rename panel follows it.
    void RenameEnabledRequested(bool enabled);
    // A one-document name box changed its text.
    void DocumentNameChanged();

private:
    void InitControls();
    void InitFormatOptions();
    QWidget* BuildJpgPage();
    QWidget* BuildPngPage();
    QWidget* BuildPdfPage();
    QWidget* BuildTgaPage();
    QWidget* BuildTiffPage();
    QWidget* BuildGifPage();
    QWidget* BuildOtherPage();
    void FormatButtonToggled(int format, bool checked);
    void JpgQualityChange(bool fromSlider);
    void PdfInOneClick();
    void TiffInOneClick();
    void GifAnimatedClick();
    void SetDocumentName(QLabel* label, QLineEdit* box, bool inOne);

    QButtonGroup* FFormatGroup;
    std::array<QAbstractButton*, SelectableFormatCount> FFormatButtons{};
    QStackedWidget* pgcl_PagCtl;
    QWidget* pg_Jpg = nullptr;
    QWidget* pg_Png = nullptr;
    QWidget* pg_Pdf = nullptr;
    QWidget* pg_Tga = nullptr;
    QWidget* pg_Tiff = nullptr;
    QWidget* pg_Gif = nullptr;
    QWidget* pg_Other = nullptr;
    QSlider* sksl_JpgQuality = nullptr;
    QSpinBox* edt_jpgQuality = nullptr;
    QCheckBox* cb_pngInterlaced = nullptr;
    QComboBox* cbb_pdfPageSize = nullptr;
    QCheckBox* cb_pdfInOne = nullptr;
    QLabel* lbl_pdfName = nullptr;
    QLineEdit* edt_pdfName = nullptr;
    QComboBox* cbb_tgaCompression = nullptr;
    QComboBox* cbb_compressionTiff = nullptr;
    QCheckBox* cb_tiffInOne = nullptr;
    QLabel* lbl_tiffName = nullptr;
    QLineEdit* edt_tiffName = nullptr;
    QCheckBox* cb_gifInterlaced = nullptr;
    QCheckBox* cb_animatedGif = nullptr;
    QLabel* lbl_gifName = nullptr;
    QLineEdit* edt_gifName = nullptr;
    QLabel* lbl_gifFrame = nullptr;
    QSpinBox* edt_GifFrame = nullptr;
    QLabel* lbl_gifMs = nullptr;
};
