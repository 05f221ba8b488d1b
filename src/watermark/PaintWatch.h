#pragma once

#include <QString>

// Catches the painter's complaints on the calling thread while it lives. The painter reports
// a shape it could not rasterize only as a warning and leaves it out of the picture, which
// would then pass for drawn. Watches may nest; each sees what came during its own life.
class TPaintWatch {
public:
    TPaintWatch();
    ~TPaintWatch();
    TPaintWatch(const TPaintWatch&) = delete;
    TPaintWatch& operator=(const TPaintWatch&) = delete;

    // The first complaint, in the painter's words; empty when there was none.
    const QString& Complaint() const { return FComplaint; }
    // Hands a complaint to every watch of the calling thread.
    static void Note(const QString& text);

private:
    TPaintWatch* FOuter;
    QString FComplaint;
};
