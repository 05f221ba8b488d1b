/*
 * Declares the option group for resize, rotation, colour corrections and border. Its apply runs
 * four private steps in a fixed order over the job, and applyResize calls applySizeSettings for
 * the values only a by-size resize has. Each option is a member built once with its names, help
 * text and value name. The slider and border help texts quote ranges built from the same constants
 * the checks use, so text and checks agree.
 */
#pragma once

#include "CliOptionGroup.h"

// Resize, rotation, colour corrections and border. Each option changes one value of the
// job's record, which a profile may have filled before; a record is made, with the panel's
// defaults, only when the job has none.
class TCliGeometryOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    // Checks --resize and --percent against each other, then applies percent, unit, size settings,
    // box and filter in that order.
    TResult<> applyResize(const QCommandLineParser& parser, TConvertInfo& job) const;
    // Needs a by-size record already present for any of its options, so applyResize must have run
    // its --resize part first.
    TResult<> applySizeSettings(const QCommandLineParser& parser, TConvertInfo& job) const;
    TResult<> applyRotation(const QCommandLineParser& parser, TConvertInfo& job) const;
    TResult<> applyCorrections(const QCommandLineParser& parser, TConvertInfo& job) const;
    TResult<> applyBorder(const QCommandLineParser& parser, TConvertInfo& job) const;

    // With no default value, the box is set only when --resize is given; otherwise any profile's
    // box stays.
    QCommandLineOption FResize{QStringLiteral("resize"),
                               QStringLiteral("Resize to a box of W x H in --unit (pixels: "
                                              "1..9999)."),
                               QStringLiteral("WxH")};
    // Its default px is what value() returns when --resize is given without --unit.
    QCommandLineOption FUnit{QStringLiteral("unit"),
                             QStringLiteral("Unit of --resize: px, in or mm (default px)."),
                             QStringLiteral("UNIT"), QStringLiteral("px")};
    QCommandLineOption FDpi{QStringLiteral("dpi"),
                            QStringLiteral("Resolution for inches and mm, also written to the "
                                           "output: 75..600 (default 300)."),
                            QStringLiteral("N")};
    QCommandLineOption FFit{QStringLiteral("fit"),
                            QStringLiteral("How the picture meets the box: fit, stretch, center "
                                           "or crop (default fit)."),
                            QStringLiteral("RULE")};
    QCommandLineOption FPolicy{QStringLiteral("policy"),
                               QStringLiteral("Resize when it enlarges or reduces (any), only "
                                              "enlarge, or only reduce (default any)."),
                               QStringLiteral("POLICY")};
    // A flag with no value; it can only turn the switch on.
    QCommandLineOption FSwitch{QStringLiteral("switch"),
                               QStringLiteral("Turn the box to match the picture's long side.")};
    QCommandLineOption FFilter{QStringLiteral("filter"),
                               QStringLiteral("Resample filter: nearest, bilinear or bicubic "
                                              "(default bilinear)."),
                               QStringLiteral("FILTER")};
    QCommandLineOption FBackground{QStringLiteral("background"),
                                   QStringLiteral("Canvas colour of --fit center (default "
                                                  "FFFFFF)."),
                                   QStringLiteral("RRGGBB")};
    QCommandLineOption FPercent{QStringLiteral("percent"),
                                QStringLiteral("Resize to N percent: 25..300."),
                                QStringLiteral("N")};
    // Read with values(), so each repetition adds its own rotation.
    QCommandLineOption FRotate{QStringLiteral("rotate"),
                               QStringLiteral("Turn every picture by DEG degrees, positive "
                                              "counter-clockwise: -360..360. May be repeated."),
                               QStringLiteral("DEG")};
    // The one range the four slider help texts quote, the same one applyCorrections checks
    // against.
    static constexpr TRange<int> Slider = TCorrectionInfo::SliderRange;
    QCommandLineOption FBrightness{
        QStringLiteral("brightness"),
        QStringLiteral("Brightness: %1..%2.").arg(Slider.Min).arg(Slider.Max), QStringLiteral("N")};
    QCommandLineOption FContrast{
        QStringLiteral("contrast"),
        QStringLiteral("Contrast: %1..%2.").arg(Slider.Min).arg(Slider.Max), QStringLiteral("N")};
    QCommandLineOption FSaturation{
        QStringLiteral("saturation"),
        QStringLiteral("Saturation: %1..%2.").arg(Slider.Min).arg(Slider.Max), QStringLiteral("N")};
    // Its text shows the slider's negative half as sharpening and the positive half as blurring,
    // both taken from Slider.
    QCommandLineOption FBlur{
        QStringLiteral("blur"),
        QStringLiteral("Blur: 1..%1 blurs, %2..-1 sharpens.").arg(Slider.Max).arg(Slider.Min),
        QStringLiteral("N")};
    QCommandLineOption FGrayscale{QStringLiteral("grayscale"),
                                  QStringLiteral("Convert the pictures to gray.")};
    QCommandLineOption FBorder{QStringLiteral("border"),
                               QStringLiteral("A border of N on every side, in --border-unit."),
                               QStringLiteral("N")};
    // No default value here: applyBorder falls back to percent itself when the option is absent,
    // and each range quoted comes from TBorderInfo.
    QCommandLineOption FBorderUnit{
        QStringLiteral("border-unit"),
        QStringLiteral("Unit of the border: px (%1..%2) or percent of the picture's side (%3..%4; "
                       "the default).")
            .arg(TBorderInfo::PixelSideRange.Min)
            .arg(TBorderInfo::PixelSideRange.Max)
            .arg(TBorderInfo::PercentSideRange.Min)
            .arg(TBorderInfo::PercentSideRange.Max),
        QStringLiteral("UNIT")};
    // Its L,R,T,B order is the one ParseSides reads before reordering for QMargins.
    QCommandLineOption FBorderSides{QStringLiteral("border-sides"),
                                    QStringLiteral("A border per side: left, right, top, bottom "
                                                   "in --border-unit."),
                                    QStringLiteral("L,R,T,B")};
    // Needs a border record from --border, --border-sides or a profile.
    QCommandLineOption FBorderColor{QStringLiteral("border-color"),
                                    QStringLiteral("Border colour (default 000000)."),
                                    QStringLiteral("RRGGBB")};
};
