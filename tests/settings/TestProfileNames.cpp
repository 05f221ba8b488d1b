/*
 * Checks the profile-list helpers and the size kept in a profile. ProfileNames is expected to sort
 * names without regard to case and to keep only the first spelling of each, FindProfile to match a
 * name whatever its case, and ProfileSize to round a by-size box to whole units and to give
 * nothing for a default or absent resize.
 */
#include "settings/ProfileNames.h"
#include "settings/ProfileSize.h"

#include <gtest/gtest.h>

namespace {
// Builds a list holding one otherwise default profile for each name, in the given order.
TProfileListInfo Listed(const QStringList& names) {
    TProfileListInfo list;
    for (const QString& name : names) {
        TProfile profile;
        profile.Name = name;
        list.ProfileList.push_back(profile);
    }
    return list;
}

TEST(ProfileNames, EachNameOnceInTheOneOrder) {
    const TProfileListInfo list = Listed({"web", "Print", "Web", "archive", "print"});
    // "web" comes before "Web" and "Print" before "print", so the spelling listed first is the one
    // expected to survive.
    EXPECT_EQ(ProfileNames(list), (QStringList{"archive", "Print", "web"}));
    EXPECT_TRUE(ProfileNames({}).isEmpty());
}

TEST(ProfileNames, FoundWhateverTheCase) {
    const TProfileListInfo list = Listed({"Print", "Web"});
    const TProfile* found = FindProfile(list, QStringLiteral("WEB"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name, QStringLiteral("Web"));
    EXPECT_EQ(FindProfile(list, QStringLiteral("Webs")), nullptr);
}

TEST(ProfileSize, KeptInWholeUnitsAndNoneForTheOriginalSize) {
    TResizeInfo box;
    box.ResizeType = rtBySize;
    // Both halves are expected to round to the even neighbour: 2047.5 becomes 2048 and 1364.5
    // becomes 1364.
    box.PInfo = TBySizeInfo{2047.5f, 1364.5f};
    const std::optional<TResizeInfo> kept = ProfileSize(box);
    ASSERT_TRUE(kept && kept->BySize());
    EXPECT_EQ(kept->BySize()->Width, 2048.0f);
    EXPECT_EQ(kept->BySize()->Height, 1364.0f);

    TResizeInfo percent;
    percent.ResizeType = rtByPercent;
    percent.PInfo = TByPercentInfo{50};
    ASSERT_TRUE(ProfileSize(percent));
    EXPECT_EQ(ProfileSize(percent)->ByPercent()->Percent, 50);

    // A default-constructed resize counts as keeping the original size, so no size is stored.
    EXPECT_FALSE(ProfileSize(TResizeInfo()));
    EXPECT_FALSE(ProfileSize(std::nullopt));
}
} // namespace
