/*
 * Compares records field by field and returns the names of the fields that differ. TDifferences
 * collects the names, each behind a prefix. A nested part is compared into its own prefixed
 * collector, whose list is then appended to the outer one. Optional parts go through BothOrNone,
 * which records a presence mismatch under the part's name and lets the caller look inside only
 * when both parts exist. Each public function starts a fresh collector, so no state carries
 * between calls.
 */
#include "FuzzRecordCompare.h"

namespace {
// Holds a prefix and the growing list of differing field names.
class TDifferences {
public:
    explicit TDifferences(QString prefix = QString()) : FPrefix(std::move(prefix)) {}

    template <typename T> void Same(const char* field, const T& a, const T& b) {
        // Uses only ==, so floating fields compare exactly. NaN against NaN is therefore reported
        // as a difference.
        if (!(a == b))
            FList << FPrefix + QString::fromLatin1(field);
    }
    // Both present or both absent; true when both are present.
    template <typename T>
    bool BothOrNone(const char* field, const std::optional<T>& a, const std::optional<T>& b) {
        Same(field, a.has_value(), b.has_value());
        // A part present on one side only is reported once under its own name, and its inner
        // fields are skipped.
        return a && b;
    }
    // Appends names as they are, without adding this collector's prefix.
    void Add(const QStringList& more) { FList << more; }
    QString Prefix(const char* part) const { return FPrefix + QString::fromLatin1(part); }
    QStringList List() const { return FList; }

private:
    QString FPrefix;
    QStringList FList;
};

void CompareShadow(TDifferences& d, const TShadowInfo& a, const TShadowInfo& b) {
    d.Same("Shadow.Angle", a.Angle, b.Angle);
    d.Same("Shadow.Distance", a.Distance, b.Distance);
    d.Same("Shadow.Opacity", a.Opacity, b.Opacity);
    d.Same("Shadow.Blur", a.Blur, b.Blur);
    d.Same("Shadow.Color", a.Color, b.Color);
}

void CompareAlign(TDifferences& d, const TAlignInfo& a, const TAlignInfo& b) {
    d.Same("Align.ModeIdx", a.ModeIdx, b.ModeIdx);
    d.Same("Align.OffsetX", a.OffsetX, b.OffsetX);
    d.Same("Align.OffsetY", a.OffsetY, b.OffsetY);
}

void CompareTextInfo(TDifferences& d, const TTextInfo& a, const TTextInfo& b, bool perImage) {
    d.Same("TextInfo.Text", a.Text, b.Text);
    d.Same("TextInfo.EdgeEnable", a.EdgeEnable, b.EdgeEnable);
    d.Same("TextInfo.EdgeThickness", a.EdgeThickness, b.EdgeThickness);
    d.Same("TextInfo.EdgeColor", a.EdgeColor, b.EdgeColor);
    d.Same("TextInfo.FontName", a.FontName, b.FontName);
    d.Same("TextInfo.FontColor", a.FontColor, b.FontColor);
    d.Same("TextInfo.FontStyle", a.FontStyle, b.FontStyle);
    d.Same("TextInfo.FontAlign", a.FontAlign, b.FontAlign);
    d.Same("TextInfo.IsPre", a.IsPre, b.IsPre);
    // Count is compared only when perImage is set, and WatermarkDifferences passes false for the
    // template form.
    if (perImage)
        d.Same("TextInfo.Count", a.Count, b.Count);
}

// The fields both watermarks have.
template <typename TInfo>
void ComparePlacement(TDifferences& d, const TInfo& a, const TInfo& b, bool wrapModeOnly) {
    d.Same("Mode", a.Mode, b.Mode);
    // With wrapModeOnly set, Align is compared only for wmManual and Gap only for wmTile, both
    // keyed on a's mode. Mode itself is compared first, so a change of mode is still reported.
    if (!wrapModeOnly || a.Mode == wmManual)
        CompareAlign(d, a.Align, b.Align);
    if (!wrapModeOnly || a.Mode == wmTile)
        d.Same("Gap", a.Gap, b.Gap);
    d.Same("Scale", a.Scale, b.Scale);
    d.Same("Opacity", a.Opacity, b.Opacity);
}
} // namespace

QStringList WatermarkDifferences(const TWatermarkInfo& a, const TWatermarkInfo& b,
                                 bool wrapModeOnly) {
    TDifferences d;
    if (d.BothOrNone("TwmInfo", a.TwmInfo, b.TwmInfo)) {
        // Names come out as TwmInfo.TextInfo.Text, TwmInfo.Mode and so on.
        TDifferences text(QStringLiteral("TwmInfo."));
        CompareTextInfo(text, a.TwmInfo->TextInfo, b.TwmInfo->TextInfo, !wrapModeOnly);
        ComparePlacement(text, *a.TwmInfo, *b.TwmInfo, wrapModeOnly);
        text.Same("Rotate", a.TwmInfo->Rotate, b.TwmInfo->Rotate);
        // A Shadow present on one side only is reported as TwmInfo.Shadow.
        if (text.BothOrNone("Shadow", a.TwmInfo->Shadow, b.TwmInfo->Shadow))
            CompareShadow(text, *a.TwmInfo->Shadow, *b.TwmInfo->Shadow);
        d.Add(text.List());
    }
    if (d.BothOrNone("IwmInfo", a.IwmInfo, b.IwmInfo)) {
        TDifferences image(QStringLiteral("IwmInfo."));
        image.Same("ImageFileName", a.IwmInfo->ImageFileName, b.IwmInfo->ImageFileName);
        ComparePlacement(image, *a.IwmInfo, *b.IwmInfo, wrapModeOnly);
        image.Same("rotate", a.IwmInfo->rotate, b.IwmInfo->rotate);
        d.Add(image.List());
    }
    return d.List();
}

QStringList ResizeDifferences(const TResizeInfo& a, const TResizeInfo& b) {
    TDifferences d;
    d.Same("ResizeType", a.ResizeType, b.ResizeType);
    // The top-level Width and Height are compared as well as the variant's own.
    d.Same("Width", a.Width, b.Width);
    d.Same("Height", a.Height, b.Height);
    const TBySizeInfo* s = a.BySize();
    const TBySizeInfo* t = b.BySize();
    // Each variant's presence is compared separately, so a size preset read back as a percent one
    // is reported under both BySize and ByPercent.
    d.Same("BySize", s != nullptr, t != nullptr);
    if (s && t) {
        d.Same("BySize.Width", s->Width, t->Width);
        d.Same("BySize.Height", s->Height, t->Height);
        d.Same("BySize.Unit", s->Unit, t->Unit);
        d.Same("BySize.Resolution", s->Resolution, t->Resolution);
        d.Same("BySize.Rule", s->Rule, t->Rule);
        d.Same("BySize.Switch", s->Switch, t->Switch);
        d.Same("BySize.Mode", s->Mode, t->Mode);
        d.Same("BySize.Filter", s->Filter, t->Filter);
        d.Same("BySize.Background", s->Background, t->Background);
    }
    const TByPercentInfo* p = a.ByPercent();
    const TByPercentInfo* q = b.ByPercent();
    d.Same("ByPercent", p != nullptr, q != nullptr);
    if (p && q) {
        d.Same("ByPercent.Percent", p->Percent, q->Percent);
        d.Same("ByPercent.Filter", p->Filter, q->Filter);
    }
    return d.List();
}

QStringList ProfileDifferences(const TProfile& a, const TProfile& b) {
    TDifferences d;
    d.Same("Format", a.Format, b.Format);
    d.Same("Category", a.Category, b.Category);
    d.Same("Description", a.Description, b.Description);
    // Format fields carry no prefix, so a Quality difference is listed simply as Quality.
    if (d.BothOrNone("FormatPointer", a.FormatPointer, b.FormatPointer)) {
        const TProfileFormatInfo& f = *a.FormatPointer;
        const TProfileFormatInfo& g = *b.FormatPointer;
        d.Same("Quality", f.Quality, g.Quality);
        d.Same("Interlaced", f.Interlaced, g.Interlaced);
        d.Same("PageSizeIndex", f.PageSizeIndex, g.PageSizeIndex);
        d.Same("InOneDoc", f.InOneDoc, g.InOneDoc);
        d.Same("CompressionIndex", f.CompressionIndex, g.CompressionIndex);
        d.Same("FrameDelay", f.FrameDelay, g.FrameDelay);
        d.Same("Animated", f.Animated, g.Animated);
    }
    if (d.BothOrNone("SizePointer", a.SizePointer, b.SizePointer))
        d.Add(ResizeDifferences(*a.SizePointer, *b.SizePointer));
    if (d.BothOrNone("WatermarkPointer", a.WatermarkPointer, b.WatermarkPointer))
        d.Add(WatermarkDifferences(*a.WatermarkPointer, *b.WatermarkPointer, false));
    if (d.BothOrNone("CorrectionPointer", a.CorrectionPointer, b.CorrectionPointer)) {
        const TCorrectionInfo& c = *a.CorrectionPointer;
        const TCorrectionInfo& e = *b.CorrectionPointer;
        d.Same("Brightness", c.Brightness, e.Brightness);
        d.Same("Contrast", c.Contrast, e.Contrast);
        d.Same("Saturation", c.Saturation, e.Saturation);
        d.Same("Blur", c.Blur, e.Blur);
        d.Same("Sharpen", c.Sharpen, e.Sharpen);
        d.Same("Grayscale", c.Grayscale, e.Grayscale);
        d.Same("Correction.IsPre", c.IsPre, e.IsPre);
    }
    if (d.BothOrNone("RenamePointer", a.RenamePointer, b.RenamePointer)) {
        d.Same("Rename.Index", a.RenamePointer->Index, b.RenamePointer->Index);
        d.Same("Rename.Wild", a.RenamePointer->Wild, b.RenamePointer->Wild);
        d.Same("Rename.IsAdvance", a.RenamePointer->IsAdvance, b.RenamePointer->IsAdvance);
    }
    if (d.BothOrNone("BorderPointer", a.BorderPointer, b.BorderPointer)) {
        const TBorderInfo& r = *a.BorderPointer;
        const TBorderInfo& s = *b.BorderPointer;
        d.Same("Border.Left", r.Left, s.Left);
        d.Same("Border.Right", r.Right, s.Right);
        d.Same("Border.Top", r.Top, s.Top);
        d.Same("Border.Bottom", r.Bottom, s.Bottom);
        d.Same("Border.Color", r.Color, s.Color);
        d.Same("Border.BorderMethod", r.BorderMethod, s.BorderMethod);
        d.Same("Border.ApplyBorder", r.ApplyBorder, s.ApplyBorder);
        d.Same("Border.Mode", r.Mode, s.Mode);
    }
    return d.List();
}

// Names here are member names, not const.dat keys: PurchaseURL, not AppPurchaseURL.
QStringList ProgramInfoDifferences(const TProgramInfo& a, const TProgramInfo& b) {
    TDifferences d;
    d.Same("AppName", a.AppName, b.AppName);
    d.Same("AppVerName", a.AppVerName, b.AppVerName);
    d.Same("VersionInfo", a.VersionInfo, b.VersionInfo);
    d.Same("VersionBuild", a.VersionBuild, b.VersionBuild);
    d.Same("AppCopyright", a.AppCopyright, b.AppCopyright);
    d.Same("AppPublisher", a.AppPublisher, b.AppPublisher);
    d.Same("AppHelpURL", a.AppHelpURL, b.AppHelpURL);
    d.Same("AppPublisherURL", a.AppPublisherURL, b.AppPublisherURL);
    d.Same("AppSupportURL", a.AppSupportURL, b.AppSupportURL);
    d.Same("AppUpdatesURL", a.AppUpdatesURL, b.AppUpdatesURL);
    d.Same("SupportMail", a.SupportMail, b.SupportMail);
    d.Same("PurchaseURL", a.PurchaseURL, b.PurchaseURL);
    d.Same("FeedbackURL", a.FeedbackURL, b.FeedbackURL);
    d.Same("DownloadFAQUR", a.DownloadFAQUR, b.DownloadFAQUR);
    d.Same("PurchaseFAQURL", a.PurchaseFAQURL, b.PurchaseFAQURL);
    d.Same("FAQUR", a.FAQUR, b.FAQUR);
    return d.List();
}

QStringList ConfigDifferences(const TConfig& a, const TConfig& b) {
    TDifferences d;
    d.Same("RecentFolders", a.RecentFolders, b.RecentFolders);
    d.Same("AlwaysShow", a.AlwaysShow, b.AlwaysShow);
    d.Same("DontShowTempDlg", a.DontShowTempDlg, b.DontShowTempDlg);
    d.Same("WatermarkImageDir", a.WatermarkImageDir, b.WatermarkImageDir);
    d.Same("OpenImageDir", a.OpenImageDir, b.OpenImageDir);
    d.Same("SelFolderDir", a.SelFolderDir, b.SelFolderDir);
    d.Same("Recursive", a.Recursive, b.Recursive);
    d.Same("DesFolderDir", a.DesFolderDir, b.DesFolderDir);
    return d.List();
}
