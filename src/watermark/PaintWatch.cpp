/*
 * Installs a Qt message handler once per process. It hands QPainter warnings to the live watches
 * of the calling thread and passes every other message on to the previous handler. Watches form a
 * per-thread stack through FOuter: construction pushes and destruction pops, so they must end in
 * reverse order.
 */
#include "watermark/PaintWatch.h"

#include <QtGlobal>

#include <mutex>

namespace {
thread_local TPaintWatch* Innermost = nullptr;
QtMessageHandler Previous = nullptr;

// The painter's own messages start with its name.
bool IsPaintComplaint(QtMsgType type, const QString& text) {
    return type == QtWarningMsg && text.startsWith(QLatin1String("QPainter"));
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (Innermost && IsPaintComplaint(type, text)) {
        TPaintWatch::Note(text);
        return; // reported by the watcher, in its own words
    }
    Previous(type, context, text);
}
} // namespace

void TPaintWatch::Note(const QString& text) {
    // Each enclosing watch keeps only its first complaint.
    for (TPaintWatch* watch = Innermost; watch; watch = watch->FOuter)
        if (watch->FComplaint.isEmpty())
            watch->FComplaint = text;
}

TPaintWatch::TPaintWatch() : FOuter(Innermost) {
    static std::once_flag installed;
    std::call_once(installed, [] { Previous = qInstallMessageHandler(Handler); });
    Innermost = this;
}

TPaintWatch::~TPaintWatch() {
    Innermost = FOuter;
}
