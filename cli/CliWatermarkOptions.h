#pragma once

#include "CliOptionGroup.h"

#include <vector>

// The text and the image watermark: --text with its font, colour, outline and shadow,
// --image-watermark, and the placement of each (--text-... and --image-...). Options change
// the watermark records already in the job (a profile may have filled them); --text and
// --image-watermark create a record with the values of a fresh window when there is none.
class TCliWatermarkOptions : public ICliOptionGroup {
public:
    TCliWatermarkOptions();
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

    // Where one watermark goes, with the prefix of its options.
    struct TPlacementOptions {
        // offsetBound: the offsets' bound in percent either way; 0 for none.
        TPlacementOptions(const QString& prefix, int offsetBound);
        std::vector<const QCommandLineOption*> all() const;

        int OffsetBound;
        QCommandLineOption Anchor, Offset, Scale, Rotate, Opacity, Tile, Gap;
    };

private:
    TResult<> applyText(const QCommandLineParser& parser, TWatermarkInfo& info) const;
    TResult<> applyTextLook(const QCommandLineParser& parser, TTextInfo& text) const;
    TResult<> applyShadow(const QCommandLineParser& parser, TTextWatermarkInfo& text) const;
    TResult<> applyImage(const QCommandLineParser& parser, TWatermarkInfo& info) const;
    std::vector<const QCommandLineOption*> textLookOptions() const;

    QCommandLineOption FText, FFont, FBold, FItalic, FUnderline, FStrikeout, FColor, FAlign,
        FOutline, FNoOutline, FShadow, FImage;
    TPlacementOptions FTextPlacement, FImagePlacement;
};
