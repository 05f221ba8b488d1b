/*
 * Builds text and image watermark settings with values away from the defaults in every kept field,
 * so a round trip that drops or alters one fails. The caller picks the wrap mode and whether a
 * shadow is set.
 */
#pragma once

#include "core/WatermarkInfo.h"

// Watermark set-ups that use every field the template file keeps.

inline TTextWatermarkInfo SampleTextWatermark(TWrapMode mode, bool shadow) {
    TTextWatermarkInfo info;
    // Padding spaces, XML-special characters and non-ASCII letters must come back from the file
    // unchanged.
    info.TextInfo.Text = {QStringLiteral("© Orvelle 2024"), QStringLiteral("  two  "),
                          QStringLiteral("<&\"'> ünï")};
    info.TextInfo.FontName = QStringLiteral("Liberation Serif");
    info.TextInfo.FontColor = MakeGPColor(200, 10, 20, 30);
    info.TextInfo.FontStyle = fsBold | fsUnderline;
    info.TextInfo.FontAlign = saRight;
    info.TextInfo.EdgeEnable = true;
    info.TextInfo.EdgeThickness = 12.5f;
    info.TextInfo.EdgeColor = MakeGPColor(255, 1, 2, 3);
    info.Mode = mode;
    info.Align = {amButtomRight, -7, 12};
    info.Scale = 0.3f;
    info.Rotate = 45;
    info.Gap = 120;
    info.Opacity = 60;
    // Without a shadow the field stays empty, and the comparison then checks that it is absent.
    if (shadow)
        info.Shadow = TShadowInfo{135, 8, 70, 2.5f, RgbToColor(64, 64, 64)};
    return info;
}

inline TImageWatermarkInfo SampleImageWatermark(TWrapMode mode) {
    TImageWatermarkInfo info;
    info.ImageFileName = QStringLiteral("/home/user/Logos/logo & mark.png");
    info.Mode = mode;
    info.Align = {amTopCenter, 3, -4};
    info.Scale = 33.25f;
    info.rotate = 270;
    info.Gap = 300;
    info.Opacity = 0;
    return info;
}
