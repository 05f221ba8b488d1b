/*
 * Compares two settings records part by part. Each helper first asserts that both optionals are
 * present or both absent. On a mismatch ASSERT_EQ leaves only that helper, so the arrow accesses
 * after it never touch an empty optional, while the test itself carries on. Fields then go through
 * EXPECT_EQ, so one run reports every field that differs. ExpectSameWatermark hands the text and
 * image halves to their helpers under trace labels, and allFields decides whether the placement
 * values of the mode not in use are compared too.
 */
#pragma once

#include "core/BorderInfo.h"
#include "core/CorrectionInfo.h"
#include "core/DataRecord.h"
#include "core/ResizeInfo.h"
#include "core/WatermarkInfo.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

// Field-by-field comparisons of the settings records, so that a failure names the field.

inline void ExpectSameShadow(const std::optional<TShadowInfo>& a,
                             const std::optional<TShadowInfo>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    EXPECT_EQ(a->Angle, b->Angle);
    EXPECT_EQ(a->Distance, b->Distance);
    EXPECT_EQ(a->Opacity, b->Opacity);
    EXPECT_EQ(a->Blur, b->Blur);
    EXPECT_EQ(a->Color, b->Color);
}

inline void ExpectSameAlign(const TAlignInfo& a, const TAlignInfo& b) {
    EXPECT_EQ(a.ModeIdx, b.ModeIdx);
    EXPECT_EQ(a.OffsetX, b.OffsetX);
    EXPECT_EQ(a.OffsetY, b.OffsetY);
}

inline void ExpectSameTextInfo(const TTextInfo& a, const TTextInfo& b) {
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.EdgeEnable, b.EdgeEnable);
    EXPECT_EQ(a.EdgeThickness, b.EdgeThickness);
    EXPECT_EQ(a.EdgeColor, b.EdgeColor);
    EXPECT_EQ(a.FontName, b.FontName);
    EXPECT_EQ(a.FontColor, b.FontColor);
    EXPECT_EQ(a.FontStyle, b.FontStyle);
    EXPECT_EQ(a.FontAlign, b.FontAlign);
    EXPECT_EQ(a.IsPre, b.IsPre);
}

// The placement fields of one wrap mode as the template file keeps them; all of them when
// allFields is set.
inline void ExpectSameTextWatermark(const std::optional<TTextWatermarkInfo>& a,
                                    const std::optional<TTextWatermarkInfo>& b, bool allFields) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    ExpectSameTextInfo(a->TextInfo, b->TextInfo);
    ExpectSameShadow(a->Shadow, b->Shadow);
    EXPECT_EQ(a->Mode, b->Mode);
    // With allFields false, a manual watermark compares anchor and offsets but not Gap, and a
    // tiled one compares Gap but not the anchor, matching what the round-trip tests expect to
    // survive.
    if (allFields || a->Mode == wmManual)
        ExpectSameAlign(a->Align, b->Align);
    if (allFields || a->Mode == wmTile) {
        EXPECT_EQ(a->Gap, b->Gap);
    }
    if (allFields) {
        // Count is compared only under allFields, so a template round trip may change it without
        // failing.
        EXPECT_EQ(a->TextInfo.Count, b->TextInfo.Count);
    }
    // Scale, rotation and opacity are compared in every mode.
    EXPECT_EQ(a->Scale, b->Scale);
    EXPECT_EQ(a->Rotate, b->Rotate);
    EXPECT_EQ(a->Opacity, b->Opacity);
}

inline void ExpectSameImageWatermark(const std::optional<TImageWatermarkInfo>& a,
                                     const std::optional<TImageWatermarkInfo>& b, bool allFields) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    EXPECT_EQ(a->ImageFileName, b->ImageFileName);
    EXPECT_EQ(a->Mode, b->Mode);
    if (allFields || a->Mode == wmManual)
        ExpectSameAlign(a->Align, b->Align);
    if (allFields || a->Mode == wmTile) {
        EXPECT_EQ(a->Gap, b->Gap);
    }
    EXPECT_EQ(a->Scale, b->Scale);
    // The image record names its rotation field rotate, in lower case.
    EXPECT_EQ(a->rotate, b->rotate);
    EXPECT_EQ(a->Opacity, b->Opacity);
}

inline void ExpectSameWatermark(const std::optional<TWatermarkInfo>& a,
                                const std::optional<TWatermarkInfo>& b, bool allFields) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    {
        // The inner block ends the first trace before the image checks, so their failures carry
        // only the second label, which lasts to the end of the helper.
        SCOPED_TRACE("text watermark");
        ExpectSameTextWatermark(a->TwmInfo, b->TwmInfo, allFields);
    }
    SCOPED_TRACE("image watermark");
    ExpectSameImageWatermark(a->IwmInfo, b->IwmInfo, allFields);
}

inline void ExpectSameResize(const std::optional<TResizeInfo>& a,
                             const std::optional<TResizeInfo>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    // The top-level size fields are compared apart from the ones inside the size form.
    EXPECT_EQ(a->ResizeType, b->ResizeType);
    EXPECT_EQ(a->Width, b->Width);
    EXPECT_EQ(a->Height, b->Height);
    // Which of the two size forms each side holds must match before either is read; these asserts
    // leave the helper before t or b->ByPercent() could be null.
    ASSERT_EQ(a->BySize() != nullptr, b->BySize() != nullptr);
    ASSERT_EQ(a->ByPercent() != nullptr, b->ByPercent() != nullptr);
    if (const TBySizeInfo* s = a->BySize()) {
        const TBySizeInfo* t = b->BySize();
        EXPECT_EQ(s->Width, t->Width);
        EXPECT_EQ(s->Height, t->Height);
        EXPECT_EQ(s->Unit, t->Unit);
        EXPECT_EQ(s->Resolution, t->Resolution);
        EXPECT_EQ(s->Rule, t->Rule);
        EXPECT_EQ(s->Switch, t->Switch);
        EXPECT_EQ(s->Mode, t->Mode);
        EXPECT_EQ(s->Filter, t->Filter);
        EXPECT_EQ(s->Background, t->Background);
    }
    if (const TByPercentInfo* p = a->ByPercent()) {
        // b->ByPercent() is not null here because the assert above made its presence match a's.
        EXPECT_EQ(p->Percent, b->ByPercent()->Percent);
        EXPECT_EQ(p->Filter, b->ByPercent()->Filter);
    }
}

inline void ExpectSameCorrection(const std::optional<TCorrectionInfo>& a,
                                 const std::optional<TCorrectionInfo>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    EXPECT_EQ(a->Brightness, b->Brightness);
    EXPECT_EQ(a->Contrast, b->Contrast);
    EXPECT_EQ(a->Saturation, b->Saturation);
    EXPECT_EQ(a->Blur, b->Blur);
    EXPECT_EQ(a->Sharpen, b->Sharpen);
    EXPECT_EQ(a->Grayscale, b->Grayscale);
    EXPECT_EQ(a->IsPre, b->IsPre);
}

inline void ExpectSameRename(const std::optional<TRenameInfo>& a,
                             const std::optional<TRenameInfo>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    EXPECT_EQ(a->Index, b->Index);
    EXPECT_EQ(a->Wild, b->Wild);
    EXPECT_EQ(a->IsAdvance, b->IsAdvance);
}

inline void ExpectSameBorder(const std::optional<TBorderInfo>& a,
                             const std::optional<TBorderInfo>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    EXPECT_EQ(a->Left, b->Left);
    EXPECT_EQ(a->Right, b->Right);
    EXPECT_EQ(a->Top, b->Top);
    EXPECT_EQ(a->Bottom, b->Bottom);
    EXPECT_EQ(a->Color, b->Color);
    EXPECT_EQ(a->BorderMethod, b->BorderMethod);
    EXPECT_EQ(a->ApplyBorder, b->ApplyBorder);
    EXPECT_EQ(a->Mode, b->Mode);
}
