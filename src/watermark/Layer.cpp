/*
 * Holds a watermark layer's geometry and draws its prepared pictures with QPainter. A picture is
 * drawn either stretched into one movable, resizable, rotatable box or repeated as a rotated tile
 * pattern. Align, Resize and Move change FX, FY, FWidth, FHeight and the pivot FAxis; UpdateAxis
 * and UpdateShadowPosition derive the pivot and the shadow offset from them. For tiling,
 * ResizeUnitImage sets the tile size and UpdateUnitImage bakes picture, opacity and shadow into
 * cell images, which RenderTiled uses as brushes. Render turns manual boxes about the pivot,
 * draws, adds the handles when selected and restores the entry transform.
 */
#include "watermark/Layer.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "core/Round.h"
#include "watermark/LayerPicture.h"
#include "watermark/RotatePoint.h"

namespace {
// A tile cell larger than this many pixels is prepared at a reduced size and stretched when
// drawn: a huge tile with a wide gap would otherwise claim gigabytes for transparent pixels.
constexpr double TileCellPixelCap = 64.0 * 1024 * 1024;
// Handles stay visible outside the content area, up to this far.
constexpr double TrackerClipSize = 6000;

// Stretches the whole picture into the float rectangle at the given opacity. A picture much
// larger than its place on the device is first reduced by area averaging: bilinear sampling
// alone would skip source pixels and alias.
void DrawStretched(QPainter& painter, const QImage& picture, const QRectF& target, qreal opacity) {
    // The negated comparisons also reject NaN sizes, not just zero and negative ones.
    if (picture.isNull() || !(target.width() > 0) || !(target.height() > 0))
        return;
    const QTransform t = painter.combinedTransform();
    // (m11, m12) is where the unit x vector lands, so its length is the horizontal scale; a
    // 100-wide target under a 0.5 scale covers 50 device pixels.
    const double deviceWidth = target.width() * std::hypot(t.m11(), t.m12());
    const double deviceHeight = target.height() * std::hypot(t.m21(), t.m22());
    QImage source = picture;
    // Reduction only happens when the source is over twice the device size on some axis; a
    // 4000-wide picture drawn into 500 device pixels is first scaled to 500 wide. The min keeps
    // the other axis from growing.
    if (picture.width() > 2 * deviceWidth || picture.height() > 2 * deviceHeight) {
        const int w = std::min(picture.width(), std::max(1, int(std::ceil(deviceWidth))));
        const int h = std::min(picture.height(), std::max(1, int(std::ceil(deviceHeight))));
        source = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The layer opacity multiplies into the painter's current opacity and is put back afterwards,
    // so later drawing is unaffected.
    const qreal before = painter.opacity();
    painter.setOpacity(before * opacity);
    painter.drawImage(target, source, QRectF(source.rect()));
    painter.setOpacity(before);
}

// The clip's bounds in the painter's coordinates; the whole device when nothing clips.
QRectF ClipBounds(const QPainter& painter) {
    if (painter.hasClipping())
        return painter.clipBoundingRect();
    const QPaintDevice* device = painter.device();
    // Without clipping, the device rectangle is mapped back through the inverted world transform,
    // so the result is in the same coordinates the fill uses.
    return painter.worldTransform().inverted().mapRect(
        QRectF(0, 0, device->width(), device->height()));
}

void FillWithTile(QPainter& painter, const QRectF& area, const QImage& cell,
                  const QTransform& pattern, QSizeF cellSize) {
    QTransform t = pattern;
    // The brush transform maps one cell image onto cellSize in painter units, so a cell built at
    // reduced size is stretched back. A 4096-wide image for an 8192-wide cell gets scale 2; the
    // pattern's rotation and offset then apply.
    t.scale(cellSize.width() / cell.width(), cellSize.height() / cell.height());
    QBrush brush(cell);
    brush.setTransform(t);
    painter.fillRect(area, brush);
}
} // namespace

TKoLayer::TKoLayer() {
    FTracker.SetDrawLines(true);
}

TKoLayer::~TKoLayer() = default;

void TKoLayer::UpdateShadowInfo(const std::optional<TShadowInfo>& PShadow) {
    if (!PShadow) {
        FShadowEnable = false;
        return;
    }
    FShadowEnable = true;
    FShadowOpacity = PShadow->Opacity;
    FShadowAngle = PShadow->Angle;
    FShadowBlur = PShadow->Blur;
    FShadowDistance = PShadow->Distance;
    FShadowColor = PShadow->Color;
}

void TKoLayer::ChangeShadowBlur(long double Value) {
    FShadowBlur = Value;
}

void TKoLayer::ChangeShadowColor(TColor Value) {
    FShadowColor = Value;
}

void TKoLayer::Align(float BackWidth, float BackHeight, const TAlignInfo& Align, QPointF Origin) {
    // Offsets are percent of the area: OffsetY 10 in a 600-high area gives 60 pixels.
    const long double oy = RoundEven(Align.OffsetY * static_cast<long double>(BackHeight) / 100);
    const long double ox = RoundEven(Align.OffsetX * static_cast<long double>(BackWidth) / 100);
    long double x = 0, y = 0;
    const int mode = Align.ModeIdx;
    // The anchor index is read as a 3×3 grid with row mode/3 and column mode%3. Mode 5 is row 1,
    // column 2: x sits against the right edge and y is centred. Any other mode leaves the box at
    // Origin plus nothing.
    if (mode >= amTopLeft && mode <= amButtomRight) {
        const int row = mode / 3, column = mode % 3;
        // Centre anchors move by whole pixels; the far edge touches the area's edge exactly.
        if (row == 0)
            y = oy;
        else if (row == 1)
            y = oy + RoundEven(BackHeight / 2.0L - FHeight / 2.0L);
        else
            y = oy + (static_cast<long double>(BackHeight) - FHeight);
        if (column == 0)
            x = ox;
        else if (column == 1)
            x = ox + RoundEven(BackWidth / 2.0L - FWidth / 2.0L);
        else
            x = ox + (static_cast<long double>(BackWidth) - FWidth);
    }
    FX = static_cast<float>(Origin.x() + x);
    FY = static_cast<float>(Origin.y() + y);
    // The rotation is cleared during UpdateAxis, so the corner stays where Align put it and only
    // the pivot moves to the box centre. The angle is restored afterwards.
    const double rotate = FRotate;
    FRotate = 0;
    UpdateAxis();
    FRotate = rotate;
}

void TKoLayer::UpdateAxis() {
    const QPointF centre(double(FX) + FWidth / 2.0, double(FY) + FHeight / 2.0);
    // Pivot already at the centre: there is nothing to shift.
    if (centre.x() == FAxis.x() && centre.y() == FAxis.y())
        return;
    // The centre is turned about the old pivot to where the screen shows it, and the box is
    // shifted by the difference. The turned centre then becomes the new pivot, so the drawn
    // picture does not move.
    const QPointF turned = RotatePoint(centre, FRotate, FAxis);
    FX = static_cast<float>(FX + (turned.x() - centre.x()));
    FY = static_cast<float>(FY + (turned.y() - centre.y()));
    FAxis = turned;
}

void TKoLayer::Resize(TAlignMode Am, float Scale, float BackWidth, float BackHeight) {
    // A zero ratio, box height or area height would divide by zero, so the box is left unchanged.
    if (FRatio == 0 || FHeight == 0 || BackHeight == 0)
        return;
    const float width0 = FWidth, height0 = FHeight;
    // When the picture's ratio is no wider than the area's, height binds. A 2:1 picture in a
    // 1000×400 area (ratio 2.5) at Scale 50 gets height 200 and width 400.
    if (FRatio <= static_cast<long double>(BackWidth) / BackHeight) {
        FHeight = static_cast<float>(static_cast<long double>(BackHeight) * Scale / 100);
        FWidth = FHeight * FRatio;
    } else {
        FWidth = static_cast<float>(static_cast<long double>(BackWidth) * Scale / 100);
        FHeight = FWidth / FRatio;
    }
    const float dW = FWidth - width0, dH = FHeight - height0;
    // The box grows away from its anchor. Centre columns and rows shift by half the change and far
    // ones by all of it, so the anchored edge or centre keeps its place.
    const int mode = Am;
    if (mode >= amTopLeft && mode <= amButtomRight) {
        const int row = mode / 3, column = mode % 3;
        if (column == 1)
            FX -= dW / 2;
        else if (column == 2)
            FX -= dW;
        if (row == 1)
            FY -= dH / 2;
        else if (row == 2)
            FY -= dH;
    }
    // The minimums are applied after the anchor shift, so a clamped box grows from its top-left
    // corner.
    if (FWidth < FMinWidth) {
        FWidth = FMinWidth;
        if (FRatio != 0)
            FHeight = FWidth / FRatio;
    }
    if (FHeight < FMinHeight) {
        FHeight = FMinHeight;
        FWidth = FHeight * FRatio;
    }
    // Re-centre the pivot, then recompute the shadow offset from the new drawn size.
    UpdateAxis();
    UpdateShadowPosition();
}

void TKoLayer::Resize(TTrackerNode Node, int CursorX, int CursorY) {
    // Nodes outside tnNW..tnSE are ignored, as is a zero ratio, which the side-handle branch would
    // divide by.
    if (FRatio == 0 || Node < tnNW || Node > tnSE)
        return;
    // The cursor in the box's unrotated frame.
    const QPointF local = RotatePoint(QPointF(CursorX, CursorY), 360 - FRotate, FAxis);
    const float lx = static_cast<float>(RoundEven(local.x()));
    const float ly = static_cast<float>(RoundEven(local.y()));
    const float x0 = FX, y0 = FY, w0 = FWidth, h0 = FHeight;
    const QPointF axis0 = FAxis;

    // top and left say which edges move. tnCW and tnCE change the width; every other handle
    // changes the height, and the other side follows from the ratio.
    const bool top = Node == tnNW || Node == tnNC || Node == tnNE;
    const bool left = Node == tnNW || Node == tnCW || Node == tnSW;
    const bool corner = Node == tnNW || Node == tnNE || Node == tnSW || Node == tnSE;
    if (Node == tnCW || Node == tnCE) {
        // Growth is measured outward from the moving edge: with x0 100 and w0 200, a cursor at 350
        // on tnCE gives dw 50 and width 250.
        const float dw = left ? x0 - lx : lx - x0 - w0;
        FWidth = std::max(w0 + dw, FMinWidth);
        FHeight = FWidth / FRatio;
    } else {
        float dh = top ? y0 - ly : ly - y0 - h0;
        // With the ratio kept, a corner drag whose offset slope is not above the ratio is driven
        // by the horizontal offset instead. With ratio 2, dw 10 and dh 20, r is 0.5, so dh becomes
        // 5; a zero dh gives r 0 and takes the same path.
        if (corner && FAspectRatio) {
            const float dw = left ? x0 - lx : lx - x0 - w0;
            const float r = dh != 0 ? dw / dh : 0;
            if (r <= FRatio)
                dh = dw / FRatio;
        }
        // The minimum height bounds the result of every non-side handle, and the width follows
        // from it.
        FHeight = std::max(h0 + dh, FMinHeight);
        FWidth = FHeight * FRatio;
    }
    // The edges opposite the handle stay, and the pivot keeps its distance from them.
    FX = left ? x0 + w0 - FWidth : x0;
    FY = top ? y0 + h0 - FHeight : y0;
    // The pivot keeps its offset from the stationary edges: measured from the right edge for a
    // left handle, otherwise from the left. With x0 100, w0 200, pivot x 200 and tnCW to width
    // 300: FX becomes 0 and axisX 300 − 100 = 200.
    const double axisX = left ? double(FX) + FWidth - (double(x0) + w0 - axis0.x())
                              : double(FX) - (double(x0) - axis0.x());
    const double axisY = top ? double(FY) + FHeight - (double(y0) + h0 - axis0.y())
                             : double(FY) - (double(y0) - axis0.y());
    FAxis = QPointF(axisX, axisY);
    UpdateShadowPosition();
}

void TKoLayer::ResizeUnitImage(float Scale, float BackWidth, float BackHeight) {
    if (FRatio == 0 || FUnitHeight == 0 || BackHeight == 0)
        return;
    if (FRatio <= static_cast<long double>(BackWidth) / BackHeight) {
        FUnitHeight = static_cast<float>(static_cast<long double>(BackHeight) * Scale / 100);
        FUnitWidth = FUnitHeight * FRatio;
    } else {
        FUnitWidth = static_cast<float>(static_cast<long double>(BackWidth) * Scale / 100);
        FUnitHeight = FUnitWidth / FRatio;
    }
    // A tile side below one pixel is raised to one and the other side set from the ratio; ratio 4
    // with height 0.5 becomes 4×1.
    if (FRatio > 1 && FUnitHeight < 1) {
        FUnitHeight = 1;
        FUnitWidth = FRatio;
    } else if (FRatio < 1 && FUnitWidth < 1) {
        FUnitWidth = 1;
        FUnitHeight = 1 / FRatio;
    }
}

void TKoLayer::UpdateUnitImage() {
    // With no picture or a zero tile size, the previous cell images stay as they were.
    if (FBmp.isNull() || FUnitWidth == 0 || FUnitHeight == 0)
        return;
    const QSize cellSize = CellSize();
    const long long cellWidth = cellSize.width(), cellHeight = cellSize.height();
    if (cellWidth < 1 || cellHeight < 1)
        return;
    const double pixels = double(cellWidth) * double(cellHeight);
    // Cells over the cap are reduced equally on both axes by the square root of the overshoot, so
    // their area lands near the cap. A 16384×16384 cell holds four times the cap and is built at
    // 8192×8192.
    const double reduce = pixels > TileCellPixelCap ? std::sqrt(TileCellPixelCap / pixels) : 1;
    const int width = std::max(1, int(std::lround(cellWidth * reduce)));
    const int height = std::max(1, int(std::lround(cellHeight * reduce)));
    // The picture rectangle shrinks by the same factors as the cell, so its share of the cell and
    // the gap are kept.
    const QRectF picture(0, 0, RoundEven(FUnitWidth) * (double(width) / cellWidth),
                         RoundEven(FUnitHeight) * (double(height) / cellHeight));

    FUnitBmp = TransparentPicture(width, height);
    {
        // The painter must end before the image is used again, hence the inner scope.
        QPainter painter(&FUnitBmp);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawStretched(painter, FBmp, picture, FOpacity / 100.0);
    }
    // The old shadow cell is dropped first, so a disabled shadow leaves none for RenderTiled.
    FUnitShadowBmp = QImage();
    if (FShadowEnable && !FShadowBmp.isNull()) {
        FUnitShadowBmp = TransparentPicture(width, height);
        QPainter painter(&FUnitShadowBmp);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // A blur reaching out of the cell comes back in from the neighbouring cells.
        const QRectF shadow = ShadowRect(picture);
        // Nine copies, offset by one cell in every direction, cover wrap-around at each edge and
        // corner.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                DrawStretched(painter, FShadowBmp, shadow.translated(dx * width, dy * height),
                              FShadowOpacity / 100.0);
    }
}

QRectF TKoLayer::ShadowRect(const QRectF& Picture) const {
    // Margins are fractions, so they scale with the drawn picture: a left margin of 0.1 on a
    // 200-wide picture reaches 20 pixels further left.
    return Picture.adjusted(
        -FShadowMargins.left() * Picture.width(), -FShadowMargins.top() * Picture.height(),
        FShadowMargins.right() * Picture.width(), FShadowMargins.bottom() * Picture.height());
}

QSize TKoLayer::CellSize() const {
    // The gap is percent of the tile picture, with half of it on each side. Width 100 and gap 50
    // give gx 25 and a cell width of 150.
    const long double gx = FUnitGap * static_cast<long double>(FUnitWidth) / 200;
    const long double gy = FUnitGap * static_cast<long double>(FUnitHeight) / 200;
    return {int(RoundEven(2 * gx + FUnitWidth)), int(RoundEven(2 * gy + FUnitHeight))};
}

void TKoLayer::Move(int CursorX, int CursorY) {
    // The box and the pivot move together by the travel, and the cursor becomes the next origin.
    // The first step therefore measures from whatever SetCursorOrigin last stored.
    const double dx = CursorX - FCursorOrigin.x(), dy = CursorY - FCursorOrigin.y();
    FAxis += QPointF(dx, dy);
    FX = static_cast<float>(FX + dx);
    FY = static_cast<float>(FY + dy);
    FCursorOrigin = QPointF(CursorX, CursorY);
}

void TKoLayer::Move(float X, float Y) {
    FX = X;
    FY = Y;
    FAxis = QPointF(double(X) + FWidth / 2.0, double(Y) + FHeight / 2.0);
}

void TKoLayer::UpdateShadowPosition() {
    // An angle outside 0..360 leaves the previous offset in place.
    if (FShadowAngle < 0 || FShadowAngle > 360)
        return;
    // Distance 10 on a 300×200 drawn size gives d 20. Angle 90 then puts the shadow 20 pixels
    // down, since y grows downward.
    const long double shorter = std::min(DrawnWidth(), DrawnHeight());
    const long double d = FShadowDistance * shorter / 100;
    const long double a = FShadowAngle * std::numbers::pi_v<long double> / 180;
    FShadowX = static_cast<float>(std::cos(a) * d);
    FShadowY = static_cast<float>(std::sin(a) * d);
}

void TKoLayer::SetThumbSize(int Width, int Height) {
    FThumbWidth = Width;
    FThumbHeight = Height;
}

void TKoLayer::SetWidth(float Value) {
    FWidth = Value;
    // Width divides by the ratio only when it is nonzero; SetHeight multiplies and needs no such
    // check.
    if (FAspectRatio && FRatio != 0)
        FHeight = FWidth / FRatio;
}

void TKoLayer::SetHeight(float Value) {
    FHeight = Value;
    if (FAspectRatio)
        FWidth = FHeight * FRatio;
}

void TKoLayer::SetOpacity(int Value) {
    FOpacity = Value;
    // Only tiling rebuilds cells; manual drawing applies FOpacity at render time.
    if (FWrapMode == wmTile)
        UpdateUnitImage();
}

void TKoLayer::SetWrapMode(TWrapMode Value) {
    FWrapMode = Value;
    if (FWrapMode == wmTile) {
        FSelectable = false;
        // DrawnWidth and DrawnHeight now return the tile size, so the shadow offset is recomputed.
        UpdateShadowPosition();
    } else {
        FSelectable = true;
    }
}

void TKoLayer::SetSelectable(bool Value) {
    // A tiled layer stays unselectable whatever value is passed.
    FSelectable = FWrapMode == wmTile ? false : Value;
}

void TKoLayer::SetShadowAngle(long double Value) {
    FShadowAngle = Value;
    UpdateShadowPosition();
}

void TKoLayer::SetShadowDistance(int Value) {
    FShadowDistance = Value;
    UpdateShadowPosition();
}

void TKoLayer::SetRatio(float Value) {
    FRatio = Value;
    UpdateMinSize();
}

void TKoLayer::UpdateMinSize() {
    // Without a picture, the minimum box stays as it was.
    if (FBmp.isNull())
        return;
    // The shorter side's minimum is one pixel and the other side follows the ratio; a wide picture
    // with ratio 3 gets a minimum of 3×1.
    if (FBmp.height() < FBmp.width()) {
        FMinHeight = 1;
        FMinWidth = FRatio;
    } else {
        FMinWidth = 1;
        if (FRatio != 0)
            FMinHeight = 1 / FRatio;
    }
}

void TKoLayer::Render(QPainter& Graphics, QPointF Origin) const {
    // The entry transform is restored at the end and gives RenderTracker unrotated coordinates for
    // its clip.
    const QTransform entry = Graphics.worldTransform();
    if (FWrapMode == wmManual) {
        // The picture and its handles turn about the pivot.
        Graphics.translate(FAxis);
        Graphics.rotate(FRotate);
        Graphics.translate(-FAxis);
    }
    // Handles are still drawn when there is no picture.
    if (!FBmp.isNull()) {
        Graphics.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (FWrapMode == wmManual)
            RenderManual(Graphics);
        else
            RenderTiled(Graphics, Origin);
    }
    if (FSelectable && FSelected)
        RenderTracker(Graphics, entry);
    Graphics.setWorldTransform(entry);
}

void TKoLayer::RenderManual(QPainter& Graphics) const {
    // The shadow goes first so the picture covers it. It is offset by the shadow vector and
    // widened by the margins.
    if (FShadowEnable)
        DrawStretched(
            Graphics, FShadowBmp,
            ShadowRect(QRectF(double(FX) + FShadowX, double(FY) + FShadowY, FWidth, FHeight)),
            FShadowOpacity / 100.0);
    DrawStretched(Graphics, FBmp, QRectF(FX, FY, FWidth, FHeight), FOpacity / 100.0);
}

void TKoLayer::RenderTiled(QPainter& Graphics, QPointF Origin) const {
    if (FUnitBmp.isNull())
        return;
    // The grid starts at Origin; the pattern turns about the middle of the clip's size.
    const QRectF bounds = ClipBounds(Graphics);
    // With Origin (10, 20) and an 800×600 clip, the pattern turns about (410, 320). The last
    // translate makes the brush origin land on Origin turned about that point.
    const QPointF c(Origin.x() + bounds.width() / 2, Origin.y() + bounds.height() / 2);
    QTransform pattern;
    pattern.translate(c.x(), c.y());
    pattern.rotate(FRotate);
    pattern.translate(Origin.x() - c.x(), Origin.y() - c.y());
    const QSizeF cell = CellSize();
    if (FShadowEnable && !FUnitShadowBmp.isNull()) {
        // The shift is applied in pattern space, so the shadow offset turns with the pattern.
        QTransform shadow = pattern;
        shadow.translate(FShadowX, FShadowY);
        FillWithTile(Graphics, bounds, FUnitShadowBmp, shadow, cell);
    }
    FillWithTile(Graphics, bounds, FUnitBmp, pattern, cell);
}

void TKoLayer::RenderTracker(QPainter& Graphics, const QTransform& Entry) const {
    // The clip square is set under the entry transform, so it stays unrotated on the surface; then
    // the turned transform comes back for the handles. save and restore undo the clip and the
    // render hint.
    Graphics.save();
    const QTransform turned = Graphics.worldTransform();
    Graphics.setWorldTransform(Entry);
    Graphics.setClipRect(QRectF(0, 0, TrackerClipSize, TrackerClipSize));
    Graphics.setWorldTransform(turned);
    Graphics.setRenderHint(QPainter::Antialiasing);
    FTracker.Render(*this, Graphics);
    Graphics.restore();
}

bool TKoLayer::CursorInRect(int X, int Y) const {
    // The point is turned back into the box's unrotated frame and tested against a box that
    // includes its left and top edges but not its right and bottom ones.
    const QPointF p = RotatePoint(QPointF(X, Y), 360 - FRotate, FAxis);
    return p.x() >= FX && p.x() < double(FX) + FWidth && p.y() >= FY &&
           p.y() < double(FY) + FHeight;
}

TTrackerNode TKoLayer::CursorInTracker(int X, int Y) const {
    return FTracker.CursorInNode(*this, X, Y);
}
