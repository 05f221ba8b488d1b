#pragma once

#include "watermark/Layer.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QStringList>

class QPainterPath;

// The lines picture imageIndex gets: the text as typed with IsPre, else the picture's own
// lines in WarterMarkList; none when it has no entry, rather than unreplaced wildcards.
QStringList TextLinesOf(const TTextInfo& info, int imageIndex);

// The layer of a text watermark: the lines become one glyph path, outlined with a round-joined
// pen under an anti-aliased fill, rendered at a size derived from the box height and then
// stretched into the box. Its shadow is a blurred silhouette of the same path.
class TKoTextLayer : public TKoLayer {
public:
    TKoTextLayer();

    std::unique_ptr<TKoLayer> Clone() const override;
    void Init() override {}
    // The shadow changes below also rebuild the shadow picture.
    void UpdateShadowInfo(const std::optional<TShadowInfo>& PShadow) override;
    void ChangeShadowBlur(long double Value) override;
    void ChangeShadowColor(TColor Value) override;

    // Text, font, colours, edge and alignment from the record, then renders at em 72 pixels.
    // With IsPre false the lines are those of image Count in WarterMarkList.
    void UpdateTextInfo(const TTextInfo& TextInfo);
    // These re-render; the first two also refit the font size to the box.
    void SetText(const QStringList& Text);
    void SetFont(const QFont& Font);
    void SetPenThickness(float Value);
    void SetEdgeEnable(bool Value);
    void UpdateTextShadow();

    const QStringList& Text() const { return FText; }
    // The current font: family, style and em size in pixels.
    QFont Font() const;
    int FontEm() const { return FFontEm; }
    float EdgeHeight() const { return FEdgeHeight; }
    bool EdgeEnable() const { return FEdgeEnable; }
    float PenThickness() const { return FPenThickness; }
    qreal PenWidth() const { return FPen.widthF(); }
    TGPColor PenColor() const { return FPen.color().rgba(); }
    TGPColor BrushColor() const { return FBrush.rgba(); }
    TStringAlign StringAlign() const { return FAlign; }
    // Why the last rendering left the text or its shadow out; empty when it drew them.
    const QString& DrawError() const { return FDrawError; }

private:
    TKoTextLayer(const TKoTextLayer& Other) = default;
    // The text block's size; also sets the pen width and the spacing above each line.
    QSizeF MeasureText();
    void RenderText();
    // Em := box height per line, at least 24 points.
    void RefitFont();
    QPainterPath TextPath(const QFont& Font, qreal BlockWidth) const;
    // The block from (0, 0) grown to everything the path inks, outline included.
    QRectF InkedFrame(const QPainterPath& Path, QSizeF Block) const;
    QImage BoundedPicture(const QImage& Picture) const;

    float FEdgeHeight = 0;   // spacing above every line: 0.4 stroke units
    bool FEdgeEnable = true; // outline the glyphs
    float FPenThickness = 0; // outline width in percent of the stroke unit
    TStringAlign FAlign = saLeft;
    QStringList FText;
    // The font as plain values: every drawing builds its own font object, so layers copied
    // to other threads share no font state.
    QString FFontFamily;
    int FFontStyle = 0; // TGPFontStyleFlag bits
    int FFontEm = 72;   // em size in pixels
    QPen FPen;
    QColor FBrush{Qt::black};
    QString FDrawError;
};
