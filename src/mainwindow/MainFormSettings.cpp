/*
 * Builds the settings pages and the summary list beside them, and keeps the list's rows in step
 * with the pages. Each page panel reports changes to the window hub, and UpdateSummary rereads
 * every page to set one summary row each. Summary rows and the page stack are offset by one: row r
 * opens stack page r - 1, and rows up to siTask open no page. For PDF output the resize settings
 * are set aside, and for one-document output the rename row shows the planned document name; notes
 * over the pages say why.
 */
#include "mainwindow/MainForm.h"

#include "core/FormatInfo.h"
#include "core/Utility.h"
#include "core/ui/NamedWidgets.h"
#include "core/ui/SettingsPage.h"
#include "core/ui/WindowHub.h"
#include "engine/ConvertTrigger.h"
#include "engine/Correction.h"
#include "engine/ui/CorrectionPage.h"
#include "engine/ui/FormatController.h"
#include "geometry/ui/BorderPanel.h"
#include "geometry/ui/ResizePanel.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListController.h"
#include "mainwindow/SettingsSummary.h"
#include "mainwindow/SummaryTexts.h"
#include "preview/PreviewPipeline.h"
#include "preview/ui/PreviewController.h"
#include "preview/ui/PreviewView.h"
#include "rename/ui/RenamePanel.h"

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Fixed width of the summary list in pixels.
constexpr int SummaryWidth = 190;
// Row captions are cut to this many characters, keeping their start. Where a row has a hint, the
// hint keeps the full text.
constexpr int SummaryCaptionLength = 20;
constexpr int NoteMargin = 6;

QString Shortened(const QString& text) {
    return ShortenText(text, SummaryCaptionLength, ssKeepStart);
}

// A note over the page's panel, shown while the panel is off, saying why.
QLabel* AddPageNote(QWidget* page, const char* name, const QString& text) {
    // The note starts hidden; UpdatePageNotes shows it when it applies.
    auto* note = Named(new QLabel(text), QString::fromLatin1(name));
    note->setWordWrap(true);
    note->setContentsMargins(NoteMargin, NoteMargin, NoteMargin, NoteMargin);
    note->hide();
    // Index 0 puts the note above the panel. The static cast requires the page's layout to be a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(page->layout())->insertWidget(0, note);
    return note;
}
} // namespace

QWidget* TMainForm::BuildSummary() {
    lst_Common = new TSettingsSummary;
    lst_Common->setFixedWidth(SummaryWidth);
    // A click and the list's own PageRequested signal both open a page by its row.
    connect(lst_Common, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CommonItemClick(lst_Common->row(item)); });
    connect(lst_Common, &TSettingsSummary::PageRequested, this, &TMainForm::CommonItemClick);
    return lst_Common;
}

QWidget* TMainForm::BuildResizePage() {
    gp_resize = new TResizePanel(*FResizeManager);
    connect(gp_resize, &TResizePanel::Changed, FHub, &TWindowHub::SettingsChanged);
    QWidget* page = NewSettingsPage("pg_resize", gp_resize);
    lbl_resizeNote = AddPageNote(page, "lbl_resizeNote", PdfResizeNote());
    return page;
}

QWidget* TMainForm::BuildRenamePage() {
    gp_rename = new TRenamePanel(*FPicInfoManager);
    connect(gp_rename, &TRenamePanel::Changed, FHub, &TWindowHub::SettingsChanged);
    pg_Rename = NewSettingsPage("pg_Rename", gp_rename);
    lbl_renameNote = AddPageNote(pg_Rename, "lbl_renameNote", OneDocumentRenameNote());
    return pg_Rename;
}

QWidget* TMainForm::BuildCorrectionPage() {
    gp_correction = new TCorrectionPage;
    connect(gp_correction, &TCorrectionPage::Changed, FHub, &TWindowHub::SettingsChanged);
    return NewSettingsPage("pg_correction", gp_correction);
}

QWidget* TMainForm::BuildBorderPage() {
    gp_border = new TBorderPanel;
    // The border's units are converted by the output size before the border.
    gp_border->SetOutputSize([this]() -> QSize {
        const int row = FListPage->SelectedRow();
        // With no picture selected, an empty size is returned.
        if (row < 0)
            return {};
        // PageResizeInfo is used, so for PDF output the size is worked out with the default
        // resize, not the resize page's settings.
        const TResizeInfo resize = PageResizeInfo();
        return FPreview->OutputSizeOf(FImageList->path(row), &resize, nullptr);
    });
    connect(gp_border, &TBorderPanel::Changed, FHub, &TWindowHub::SettingsChanged);
    return NewSettingsPage("pg_border", gp_border);
}

TRenameInfo TMainForm::GatherRenameInfo() const {
    return gp_rename->GatherRenameInfo();
}

void TMainForm::SetRenameInfo(const TRenameInfo& info) {
    gp_rename->SetRenameInfo(info);
}

TResizeInfo TMainForm::PageResizeInfo() const {
    // For PDF the page's settings stay on the page but are replaced by a default TResizeInfo.
    return FFormatPage->Format() == ifPdf ? TResizeInfo() : gp_resize->GetResizeInfo();
}

void TMainForm::UpdatePageNotes() {
    lbl_resizeNote->setVisible(FFormatPage->Format() == ifPdf);
    // Asked of the format, not of the page: the whole window is turned off while pictures arrive.
    lbl_renameNote->setVisible(FFormatPage->OneDocument());
}

void TMainForm::SettingsChange() {
    UpdateSummary();
}

void TMainForm::UpdateSummary() {
    const QString format = FFormatPage->Caption();
    lst_Common->SetItem(TSettingsSummary::siFormats, format, format, true);

    // For PDF the resize row shows the fixed PDF caption and note, and its flag is false.
    if (FFormatPage->Format() == ifPdf) {
        lst_Common->SetItem(TSettingsSummary::siResize, PdfResizeCaption(), PdfResizeNote(), false);
    } else {
        const QString resize = gp_resize->SummaryText();
        lst_Common->SetItem(TSettingsSummary::siResize, Shortened(resize), resize,
                            !gp_resize->OriginalSize());
    }

    // Raw: the panel's settings, not the watermark selected in the preview.
    const std::optional<TWatermarkInfo> watermark = GatherWatermarkInfo(true);
    const QString marks = WatermarkSummary(watermark && watermark->IwmInfo.has_value(),
                                           watermark && watermark->TwmInfo.has_value());
    // The flag compares against the caption "None", so it follows the wording that
    // WatermarkSummary returns.
    lst_Common->SetItem(TSettingsSummary::siWatermark, marks, marks,
                        marks != QStringLiteral("None"));

    if (FFormatPage->OneDocument()) {
        // With one output document, the rename row shows the planned document name instead of a
        // rename pattern.
        const QString document = PlannedDocumentName(GatherSettingsRequest());
        lst_Common->SetItem(TSettingsSummary::siRename, Shortened(document),
                            DocumentSummaryHint(document), true);
    } else {
        const QString rename =
            RenameSummary(GatherRenameInfo(), GetFormatExt(FFormatPage->Format()));
        lst_Common->SetItem(TSettingsSummary::siRename, Shortened(rename), rename, true);
    }

    const TCorrectionPanel correction = gp_correction->Panel();
    const QString corrections = CorrectionSummaryShort(correction);
    lst_Common->SetItem(TSettingsSummary::siCorrections, corrections, CorrectionSummary(correction),
                        corrections != QStringLiteral("None"));

    const TBorderInfo border = gp_border->GatherBorderInfo();
    lst_Common->SetItem(TSettingsSummary::siBorder, BorderSummaryCaption(border),
                        BorderSummaryHint(border), border.ApplyBorder);
    // The viewport is repainted once, after all six rows are set.
    lst_Common->viewport()->update();
}

void TMainForm::CommonItemClick(int item) {
    // Rows up to siTask have no page. Any later row r opens stack page r - 1; for example, row 3
    // opens page 2.
    if (item <= TSettingsSummary::siTask)
        return;
    pgcl_Common->setCurrentIndex(item - 1);
    // Thumbnail mode is allowed only while the formats page is open.
    FListPage->AllowThumbnailMode(item == TSettingsSummary::siFormats);
    PreviewChange();
}
