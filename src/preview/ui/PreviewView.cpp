/*
 * Shows one picture centred in the widget, either fitted inside a FitMargin border or at a fixed
 * zoom in percent, or a wrapped text in its place. SetPicture and SetMessage each clear the
 * other's state and the cached scaled copy. paintEvent draws that copy at PictureRect, then calls
 * the paint hook with the same rectangle, so the overlay lines up with the picture.
 */
#include "preview/ui/PreviewView.h"

#include <QPainter>
#include <QPalette>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {
// Room between the picture and the view's edges when it is zoomed to fit.
constexpr int FitMargin = 8;
} // namespace

TPreviewView::TPreviewView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ievt"));
    setAccessibleName(QStringLiteral("Preview"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
}

// Clearing the message and the scaled copy makes the next paint rescale from the new picture
// instead of showing text.
void TPreviewView::SetPicture(const QImage& picture, double zoom) {
    FPicture = picture;
    FScaled = {};
    FZoom = zoom;
    FMessage.clear();
    update();
}

// An empty FPicture is what makes paintEvent draw this text instead of a picture.
void TPreviewView::SetMessage(const QString& text) {
    FPicture = {};
    FScaled = {};
    FMessage = text;
    setAccessibleDescription(text);
    update();
}

// For the reason "a\n a \nb\na" the lines are the heading, then "a", then "b": lines are trimmed,
// blanks dropped, and repeats kept only the first time.
void TPreviewView::SetFailure(const QString& reason) {
    QStringList lines{QStringLiteral("This image cannot be shown.")};
    QSet<QString> seen;
    for (const QString& line : reason.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            lines << text;
        }
    }
    SetMessage(lines.join(QLatin1Char('\n')));
}

void TPreviewView::Clear() {
    SetMessage({});
}

void TPreviewView::SetPaintHook(TPaintHook hook) {
    FHook = std::move(hook);
    update();
}

QRectF TPreviewView::PictureRect() const {
    if (FPicture.isNull())
        return {};
    QSizeF size = FPicture.size();
    // With a zoom of 50 a 400 x 300 picture is 200 x 150. When fitted into a 416 x 216 view, the
    // room is 400 x 200, so the size is 266.67 x 200, rounded to 267 x 200, and the corner lands
    // at (74, 8).
    if (FZoom > 0) {
        size *= FZoom / 100.0;
    } else {
        // The room is never less than 1 x 1, so a view narrower than the margins still gives a
        // positive size to scale to.
        const QSizeF room(std::max(1, width() - 2 * FitMargin),
                          std::max(1, height() - 2 * FitMargin));
        size.scale(room, Qt::KeepAspectRatio);
    }
    const QSize whole(static_cast<int>(std::lround(size.width())),
                      static_cast<int>(std::lround(size.height())));
    const QPoint corner((width() - whole.width()) / 2, (height() - whole.height()) / 2);
    return QRectF(corner, whole);
}

const QImage& TPreviewView::ScaledPicture(QSize size) {
    // Scaled to the screen's own pixels, so a high-density display shows it sharp.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    // The copy is rebuilt only when the pixel size changes. At a ratio of 2, a 267 x 200 target
    // needs 534 x 400 pixels, and setDevicePixelRatio makes drawImage place it back at 267 x 200.
    if (FScaled.size() != pixels) {
        FScaled = pixels == FPicture.size()
                      ? FPicture
                      : FPicture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        FScaled.setDevicePixelRatio(ratio);
    }
    return FScaled;
}

void TPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (FPicture.isNull()) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(rect().adjusted(FitMargin, FitMargin, -FitMargin, -FitMargin),
                         Qt::AlignCenter | Qt::TextWordWrap, FMessage);
        return;
    }
    const QRectF target = PictureRect();
    painter.drawImage(target.topLeft(), ScaledPicture(target.size().toSize()));
    if (FHook)
        FHook(painter, target);
}

void TPreviewView::resizeEvent(QResizeEvent* event) {
    // A new view size can change the fitted size, so the cached copy is dropped before Resized is
    // emitted.
    FScaled = {};
    QWidget::resizeEvent(event);
    Q_EMIT Resized();
}
