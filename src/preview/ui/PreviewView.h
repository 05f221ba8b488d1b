#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

// The preview of the selected image: the picture zoomed to fit the view, or at a given zoom,
// centred; a hook draws the watermarks over it (never into it). Without a picture it shows a
// short text: that a copy is on its way, or why the picture cannot be shown.
class TPreviewView : public QWidget {
    Q_OBJECT
public:
    // Draws over the picture; `picture` is where the picture stands in the view, and the
    // painter is not transformed.
    using TPaintHook = std::function<void(QPainter& painter, const QRectF& picture)>;

    explicit TPreviewView(QWidget* parent = nullptr);

    // zoom in percent; 0 zooms to fit the view.
    void SetPicture(const QImage& picture, double zoom);
    void SetMessage(const QString& text);
    // Why the picture cannot be shown: each line of the reason once, as a library may give
    // the same line more than once.
    void SetFailure(const QString& reason);
    void Clear();
    void SetPaintHook(TPaintHook hook);

    const QImage& Picture() const { return FPicture; }
    const QString& Message() const { return FMessage; }
    // Where the picture stands in the view; empty without one.
    QRectF PictureRect() const;

Q_SIGNALS:
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture scaled once to its size on screen, so that a repaint only copies it.
    const QImage& ScaledPicture(QSize size);

    QImage FPicture;
    QImage FScaled;
    double FZoom = 0;
    QString FMessage;
    TPaintHook FHook;
};
