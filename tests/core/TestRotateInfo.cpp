/*
 * Checks that AddRotation sums the turns given for one path into a single entry, and that
 * GetRotation returns that sum, or 0 for a path not in the list.
 */
#include "core/RotateInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct RotationCase {
    const char* Name;
    std::vector<float> Turns;
    float Expected;
};

class RotationSum : public testing::TestWithParam<RotationCase> {};

TEST_P(RotationSum, AccumulatesAndFoldsWholeTurns) {
    TRotateInfoList list;
    for (float turn : GetParam().Turns)
        AddRotation(list, QStringLiteral("/p/a.jpg"), turn);
    EXPECT_FLOAT_EQ(GetRotation(list, QStringLiteral("/p/a.jpg")), GetParam().Expected);
    // However many turns are added, one path keeps one entry.
    EXPECT_EQ(list.InfoList.size(), 1u);
}

// Sums of 360 or more lose a whole turn (270 + 180 = 450 gives 90), while negative sums are left
// alone, even -360. 300 + 60.5 ends at 0, so the half degree is rounded to the even side.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationSum,
    testing::Values(RotationCase{"FourQuarterTurnsComeBackToZero", {90, 90, 90, 90}, 0},
                    RotationCase{"ThreeQuarterTurns", {90, 90, 90}, 270},
                    RotationCase{"OverAFullTurnIsFolded", {270, 180}, 90},
                    RotationCase{"NegativeSumsStay", {-90, -90}, -180},
                    RotationCase{"FourRightTurnsStayMinus360", {-90, -90, -90, -90}, -360},
                    RotationCase{"FractionalOverflowRoundsHalfEven", {300, 60.5f}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RotationList, LooksUpByExactPath) {
    TRotateInfoList list;
    AddRotation(list, QStringLiteral("/p/a.jpg"), 90);
    AddRotation(list, QStringLiteral("/p/b.jpg"), 180);

    // Matching is case-sensitive: "/p/A.jpg" finds nothing.
    EXPECT_EQ(GetRotation(list, QStringLiteral("/p/A.jpg")), 0.0f);
    EXPECT_EQ(GetRotation(list, QStringLiteral("/p/a.jpg")), 90.0f);
    EXPECT_EQ(GetRotation(list, QStringLiteral("/p/b.jpg")), 180.0f);
    EXPECT_EQ(GetRotation(list, QStringLiteral("/p/c.jpg")), 0.0f);
}
} // namespace
