/*
 * Compares two profiles with GoogleTest expectations, field by field. Format settings are compared
 * only when both profiles have them. The other sections go to the shared record comparers.
 */
#pragma once

#include "settings/ProfileData.h"
#include "support/RecordCompare.h"

#include <gtest/gtest.h>

inline void ExpectSameProfile(const TProfile& a, const TProfile& b) {
    EXPECT_EQ(a.Format, b.Format);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Category, b.Category);
    EXPECT_EQ(a.Description, b.Description);
    /* ASSERT_EQ returns from this function on a mismatch, so the dereferences below never meet a
       format set on one side only. */
    ASSERT_EQ(a.FormatPointer.has_value(), b.FormatPointer.has_value());
    if (a.FormatPointer) {
        const TProfileFormatInfo& f = *a.FormatPointer;
        const TProfileFormatInfo& g = *b.FormatPointer;
        EXPECT_EQ(f.Quality, g.Quality);
        EXPECT_EQ(f.Interlaced, g.Interlaced);
        EXPECT_EQ(f.PageSizeIndex, g.PageSizeIndex);
        EXPECT_EQ(f.InOneDoc, g.InOneDoc);
        EXPECT_EQ(f.CompressionIndex, g.CompressionIndex);
        EXPECT_EQ(f.FrameDelay, g.FrameDelay);
        EXPECT_EQ(f.Animated, g.Animated);
    }
    ExpectSameResize(a.SizePointer, b.SizePointer);
    ExpectSameWatermark(a.WatermarkPointer, b.WatermarkPointer, true);
    ExpectSameCorrection(a.CorrectionPointer, b.CorrectionPointer);
    ExpectSameRename(a.RenamePointer, b.RenamePointer);
    ExpectSameBorder(a.BorderPointer, b.BorderPointer);
}
