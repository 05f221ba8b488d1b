#include "watermark/TextLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/Round.h"
#include "core/Utility.h"
#include "watermark/GlyphPainter.h"
#include "watermark/LayerPicture.h"
#include "watermark/ShadowBlur.h"
#include "watermark/TextFont.h"

namespace {
// Room kept at each end of a line for glyphs that overhang their advance (italic slants, the
// outline pen): a sixth of the em, as text layout of this kind reserves.
constexpr double LineOverhang = 1.0 / 6;
constexpr double ShadowPictureWidth = 200;
constexpr int MinRefitPoints = 24;
// How much of the picture bound a refitted text's block may take: the rest is room for ink
// beyond the block.
constexpr double BoundFill = 0.9;
constexpr int MeasureEm = 100;
constexpr int LayerFontEm = 72; // em in pixels of the font a record sets
// The most pixels a text picture is drawn with (256 MiB): far above what the bound of an
// output keeps of a line, so that only a hostile text meets it.
constexpr double MaxDrawnPixels = 64.0 * 1024 * 1024;

const TKoTextShadowPRoc ShadowProc;

// A measured line: its advance including trailing spaces plus the overhang room, and the
// font's line spacing. An empty line measures nothing.
QSizeF MeasureLine(const QFontMetricsF& metrics, const QString& line, int em) {
    if (line.isEmpty())
        return {0, 0};
    return {metrics.horizontalAdvance(line) + 2 * em * LineOverhang, metrics.lineSpacing()};
}

// Gives every visible pixel of a white silhouette the colour c, keeping its coverage.
void Tint(QImage& silhouette, TGPColor c) {
    const QRgb rgb = c & 0x00FFFFFFu;
    for (int y = 0; y < silhouette.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(silhouette.scanLine(y));
        for (int x = 0; x < silhouette.width(); ++x)
            if (qAlpha(row[x]) != 0)
                row[x] = (row[x] & 0xFF000000u) | rgb;
    }
}
} // namespace

TKoTextLayer::TKoTextLayer()
    : FFontFamily(ResolveFontFamily(QStringLiteral("Arial"))),
      FPen(QColor(Qt::white), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) {
    if (FFontFamily.isEmpty())
        FFontFamily = QStringLiteral("Arial");
}

std::unique_ptr<TKoLayer> TKoTextLayer::Clone() const {
    std::unique_ptr<TKoTextLayer> copy(new TKoTextLayer(*this));
    return copy;
}

void TKoTextLayer::UpdateShadowInfo(const std::optional<TShadowInfo>& PShadow) {
    TKoLayer::UpdateShadowInfo(PShadow);
    UpdateTextShadow();
}

void TKoTextLayer::ChangeShadowBlur(long double Value) {
    TKoLayer::ChangeShadowBlur(Value);
    UpdateTextShadow();
}

void TKoTextLayer::ChangeShadowColor(TColor Value) {
    TKoLayer::ChangeShadowColor(Value);
    UpdateTextShadow();
}

QStringList TextLinesOf(const TTextInfo& info, int imageIndex) {
    if (info.IsPre)
        return info.Text;
    const auto& perImage = info.WarterMarkList;
    const bool known = imageIndex >= 0 && std::size_t(imageIndex) < perImage.size();
    return known ? perImage[std::size_t(imageIndex)] : QStringList();
}

QFont TKoTextLayer::Font() const {
    return MakeTextFont(FFontFamily, FFontStyle, FFontEm);
}

void TKoTextLayer::UpdateTextInfo(const TTextInfo& TextInfo) {
    if (TextInfo.Text.isEmpty())
        return;
    FText = TextLinesOf(TextInfo, TextInfo.Count);
    const QString family = ResolveFontFamily(TextInfo.FontName);
    if (!family.isEmpty()) {
        FFontFamily = family;
        FFontStyle = TextInfo.FontStyle;
        FFontEm = LayerFontEm;
    }
    FBrush = GPColorToQColor(TextInfo.FontColor);
    FEdgeEnable = TextInfo.EdgeEnable;
    FPenThickness = TextInfo.EdgeThickness;
    FPen.setColor(GPColorToQColor(TextInfo.EdgeColor));
    FAlign = TextInfo.FontAlign;
    RenderText();
}

void TKoTextLayer::SetText(const QStringList& Text) {
    FText = Text;
    RefitFont();
    RenderText();
}

void TKoTextLayer::SetFont(const QFont& Font) {
    const QString family = ResolveFontFamily(Font.family());
    if (!family.isEmpty())
        FFontFamily = family;
    FFontStyle = FontStyleFlags(Font);
    FFontEm = Font.pixelSize() > 0 ? Font.pixelSize() : PointsToPixels(Font.pointSizeF());
    RefitFont();
    RenderText();
}

void TKoTextLayer::SetPenThickness(float Value) {
    FPenThickness = Value;
    RenderText();
}

void TKoTextLayer::SetEdgeEnable(bool Value) {
    FEdgeEnable = Value;
    RenderText();
}

void TKoTextLayer::RefitFont() {
    if (FText.isEmpty())
        return;
    // The drawn height, so that tiles are rendered at their own size too. No upper bound: a
    // large text is drawn at its size on the output, and only the picture bound caps it.
    const long long points = RoundEven(static_cast<long double>(DrawnHeight()) / FText.size());
    const int wanted = PointsToPixels(double(std::max<long long>(points, MinRefitPoints)));
    // A text far larger than the bound is drawn near the bound at once, rather than at a size
    // whose picture memory could not hold, only to be reduced. Measured at a moderate em and
    // scaled: font metrics at absurd sizes are not to be trusted.
    FFontEm = MeasureEm;
    const QSizeF block = MeasureText() * (double(wanted) / MeasureEm);
    const double over = std::max(block.width() / (BoundFill * FThumbWidth),
                                 block.height() / (BoundFill * FThumbHeight));
    FFontEm = over > 1 ? std::max(1, int(wanted / over)) : wanted;
}

QSizeF TKoTextLayer::MeasureText() {
    const QFontMetricsF metrics(Font());
    const int em = FFontEm;
    qreal maxWidth = 0, maxHeight = 0;
    for (const QString& line : FText) {
        const QSizeF size = MeasureLine(metrics, line, em);
        maxWidth = std::max(maxWidth, size.width());
        maxHeight = std::max(maxHeight, size.height());
    }
    const qreal lines = FText.size();
    qreal height = maxHeight + (lines - 1) * em;
    // The stroke unit: 0.4 advances of the letter "a".
    const qreal stroke = 0.4 * (metrics.horizontalAdvance(QStringLiteral("aa")) -
                                metrics.horizontalAdvance(QStringLiteral("a")));
    FPen.setWidthF(stroke * FPenThickness / 100);
    height += 0.4 * lines * stroke;
    FEdgeHeight = static_cast<float>(0.4 * stroke);
    return {maxWidth, height};
}

QPainterPath TKoTextLayer::TextPath(const QFont& Font, qreal BlockWidth) const {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const QFontMetricsF metrics(Font);
    const int em = FFontEm;
    for (int i = 0; i < FText.size(); ++i) {
        const QString& line = FText[i];
        if (line.isEmpty())
            continue;
        const qreal width = MeasureLine(metrics, line, em).width();
        qreal x = 0;
        if (FAlign == saCenter)
            x = (BlockWidth - width) / 2;
        else if (FAlign == saRight)
            x = BlockWidth - width;
        const qreal y = i * em + (i + 1) * qreal(FEdgeHeight);
        // The line's layout box starts at (x, y); glyphs sit on the baseline below its top.
        path.addText(QPointF(x + em * LineOverhang, y + metrics.ascent()), Font, line);
    }
    return path;
}

QRectF TKoTextLayer::InkedFrame(const QPainterPath& Path, QSizeF Block) const {
    // Round joins: the outline reaches half the pen beyond the path, nowhere further; one
    // pixel more for the anti-aliased edge.
    const qreal reach = (FEdgeEnable ? FPen.widthF() / 2 : 0) + 1;
    const QRectF ink = Path.boundingRect().adjusted(-reach, -reach, reach, reach);
    return QRectF(QPointF(0, 0), Block).united(ink);
}

void TKoTextLayer::RenderText() {
    FBmp = QImage();
    FDrawError.clear();
    const QSizeF block = MeasureText();
    if (!(block.width() > 0) || !(block.height() > 0)) {
        FShadowBmp = QImage();
        return;
    }
    const int blockWidth = std::max(1, int(RoundEven(block.width())));
    const int blockHeight = std::max(1, int(RoundEven(block.height())));
    QPainterPath path = TextPath(Font(), blockWidth);
    // Descenders, slants and a thick outline may reach past the measured block: the picture
    // grows to hold them rather than cut them.
    const QRect frame = InkedFrame(path, QSizeF(blockWidth, blockHeight)).toAlignedRect();
    // A frame beyond the budget is drawn smaller at once; it would be reduced to the bound
    // anyway, and at full size it might not fit in memory.
    const double area = double(frame.width()) * frame.height();
    const double scale = area > MaxDrawnPixels ? std::sqrt(MaxDrawnPixels / area) : 1;
    const int width = std::max(1, int(frame.width() * scale));
    const int height = std::max(1, int(frame.height() * scale));
    QImage picture = TransparentPicture(width, height);
    if (picture.isNull()) {
        FDrawError = QStringLiteral("its picture of %1 x %2 pixels could not be made")
                         .arg(width)
                         .arg(height);
        FShadowBmp = QImage();
        return;
    }
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        if (scale < 1)
            painter.scale(scale, scale);
        painter.translate(-frame.topLeft());
        // Outline first: the fill covers its inner half.
        PaintGlyphPath(painter, path, FEdgeEnable ? &FPen : nullptr, FBrush);
    }
    if (picture.width() >= FThumbWidth || picture.height() >= FThumbHeight)
        picture = BoundedPicture(picture);
    FBmp = picture;
    UpdateTextShadow();
    SetRatio(float(FBmp.width()) / float(FBmp.height()));
}

QImage TKoTextLayer::BoundedPicture(const QImage& Picture) const {
    QSize size = Fit(Picture.width(), Picture.height(), FThumbWidth, FThumbHeight);
    // Never below half the drawn height, or a large box would show a blurred text.
    const double boxHeight = DrawnHeight();
    if (2.0 * size.height() < boxHeight) {
        const long long height = RoundEven(boxHeight / 2);
        const long double ratio = static_cast<long double>(Picture.width()) / Picture.height();
        size = QSize(int(std::max(1LL, RoundEven(height * ratio))), int(height));
    }
    return Picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TKoTextLayer::UpdateTextShadow() {
    if (!FShadowEnable || FBmp.isNull())
        return;
    FShadowBmp = QImage();
    const QSizeF block = MeasureText();
    if (!(block.width() > 0) || !(block.height() > 0))
        return;
    // A silhouette 200 pixels to the block's width whatever the text's size, so the blur costs
    // the same for every text and its softness grows with the text.
    const qreal k = block.width() / ShadowPictureWidth;
    QPainterPath path = TextPath(Font(), block.width());
    const QRectF frame = InkedFrame(path, block);
    // Room all round for the blur to fade out and a pixel for the silhouette's own edge, or
    // the block's edges would show in the shadow.
    const int room = (FShadowBlur > 0 ? TKoTextShadowPRoc::Kernel(FShadowBlur).Reach : 0) + 1;
    const int width = std::max(1, int(RoundEven(frame.width() / k)));
    const int height = std::max(1, int(RoundEven(frame.height() / k)));
    QImage silhouette = TransparentPicture(width + 2 * room, height + 2 * room);
    if (silhouette.isNull()) {
        FDrawError = QStringLiteral("its shadow of %1 x %2 pixels could not be made")
                         .arg(width + 2 * room)
                         .arg(height + 2 * room);
        return;
    }
    {
        QPainter painter(&silhouette);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.translate(room, room);
        painter.scale(1 / k, 1 / k);
        painter.translate(-frame.topLeft());
        QPen pen = FPen;
        pen.setColor(Qt::white);
        PaintGlyphPath(painter, path, FEdgeEnable ? &pen : nullptr, QColor(Qt::white));
    }
    // White keeps its coverage exactly when the premultiplication is undone.
    QImage shadow = silhouette.convertToFormat(QImage::Format_ARGB32);
    const TGPColor color = ColorToGPColor(FShadowColor);
    Tint(shadow, color);
    ShadowProc.ShadowPRoc(shadow, FShadowBlur, color, 1);
    FShadowBmp = shadow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal mx = qreal(room) / width, my = qreal(room) / height;
    SetShadowMargins(QMarginsF(mx, my, mx, my));
    if (FWrapMode == wmTile)
        UpdateUnitImage();
    UpdateShadowPosition();
}
