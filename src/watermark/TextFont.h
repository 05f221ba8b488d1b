#pragma once

#include <QFont>
#include <QList>
#include <QString>

// Watermark text is laid out in pixels. Point sizes are taken at 96 dots per inch, so a
// rendered text never depends on the screen the program happens to run on.
constexpr double TextSurfaceDpi = 96;

// Em size in whole pixels of a font of the given points.
int PointsToPixels(double points);

// The family the system draws for a name: the name itself, or the metric-compatible family
// the font configuration substitutes for it ("Arial" gives "Liberation Sans"); empty when the
// system offers neither and would fall back to its default face.
QString ResolveFontFamily(const QString& name);

// A font of the family, style flags (TGPFontStyleFlag) and em size in pixels, laid out with
// unhinted design metrics so that measures scale linearly with the size.
QFont MakeTextFont(const QString& family, int style, int emPixels);
int FontStyleFlags(const QFont& font);

// The bold and italic flags (TGPFontStyleFlag) of each face the family has.
QList<int> FontFaces(const QString& family);
// The style flags to draw a family with, from its faces and the flags asked for: a family
// without a regular face starts from a face it has (bold, else italic, else its first), and
// an asked flag is added when a face of the family can be drawn with it. Without known faces
// the flags asked for are kept.
int AvailableFontStyle(const QList<int>& faces, int asked);
