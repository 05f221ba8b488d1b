/*
 * Tests TKoLayerManager, which keeps an indexed stack of layer objects, where a higher index lies
 * nearer the top, together with a current index and the selection state of each layer. Adding
 * places image layers below the text layer and makes the new layer current and the only selected
 * one. Hit testing picks the topmost selectable layer under the cursor. Removal and cloning are
 * checked for how they treat the current index and shared state. Kinds and SelectedCount read the
 * stack back by walking indices 0 to Count() - 1.
 */
#include "watermark/LayerManager.h"

#include "watermark/TextLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<TLayerType> Kinds(const TKoLayerManager& manager) {
    std::vector<TLayerType> kinds;
    for (int i = 0; i < manager.Count(); ++i)
        kinds.push_back(manager.LayerObjectAt(i)->LayerType());
    return kinds;
}

int SelectedCount(const TKoLayerManager& manager) {
    int count = 0;
    for (int i = 0; i < manager.Count(); ++i)
        count += manager.LayerObjectAt(i)->Layer()->Selected();
    return count;
}

// AddLayer returns the index the new layer landed on. In TextImageImage the first image goes to 0
// and pushes the text to 1, and the second lands at 1, just under the text and above the first
// image.
TEST(LayerManager, ImagesAlwaysBelowTexts) {
    struct Case {
        const char* Name;
        std::vector<TLayerType> Adds;
        std::vector<int> Indices;
    };
    for (const Case& c : {Case{"TextThenImage", {ltText, ltImage}, {0, 0}},
                          Case{"ImageTextImage", {ltImage, ltText, ltImage}, {0, 1, 1}},
                          Case{"TextImageImage", {ltText, ltImage, ltImage}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.Name);
        TKoLayerManager manager;
        for (std::size_t i = 0; i < c.Adds.size(); ++i) {
            EXPECT_EQ(manager.AddLayer(c.Adds[i]), c.Indices[i]);
            EXPECT_EQ(manager.CurrentLayer(), c.Indices[i]);
            EXPECT_EQ(SelectedCount(manager), 1);
        }
        // The expected order is all images with the one text inserted at FirstTextIndex, so this
        // also checks that FirstTextIndex reports where the text ended up.
        std::vector<TLayerType> expected(c.Adds.size() - 1, ltImage);
        expected.insert(expected.begin() + manager.FirstTextIndex(), ltText);
        EXPECT_EQ(Kinds(manager), expected);
    }
}

TEST(LayerManager, NoneAddsNothing) {
    TKoLayerManager manager;
    manager.AddLayer(ltText);
    // ltNone adds nothing and returns -1, yet the current layer object and the selection are
    // expected cleared, so even the text added before is no longer selected.
    EXPECT_EQ(manager.AddLayer(ltNone), -1);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.CurrentLayerObject(), nullptr);
    EXPECT_EQ(SelectedCount(manager), 0);
    EXPECT_EQ(manager.FirstTextIndex(), 0);
}

// Both layers keep their first box, (0, 0, 100, 100).
TEST(LayerManager, SelectLayerPicksTheTopmostSelectable) {
    TKoLayerManager manager;
    manager.AddLayer(ltText);
    manager.AddLayer(ltImage);
    // Both layers cover (50, 50); the text, added first but pushed to index 1 by the image, is on
    // top and wins.
    manager.SelectLayer(50, 50);
    EXPECT_EQ(manager.CurrentLayer(), 1);
    EXPECT_EQ(manager.SelectedLayerObject()->LayerType(), ltText);
    EXPECT_EQ(SelectedCount(manager), 1);

    // A miss clears the current index to -1 and deselects every layer.
    manager.SelectLayer(500, 500);
    EXPECT_EQ(manager.CurrentLayer(), -1);
    EXPECT_EQ(SelectedCount(manager), 0);

    // A tiled layer is never picked.
    manager.LayerObjectAt(1)->Layer()->SetWrapMode(wmTile);
    manager.SelectLayer(50, 50);
    EXPECT_EQ(manager.CurrentLayer(), 0);
    EXPECT_EQ(manager.CurrentLayerObject()->LayerType(), ltImage);
}

TEST(LayerManager, RemovingLeavesOtherIndicesAlone) {
    TKoLayerManager manager;
    manager.AddLayer(ltImage);
    manager.AddLayer(ltText);
    manager.AddLayer(ltText);
    manager.MakeCurrent(2);
    // Removing index 0 shifts the two texts down to 0 and 1, but the current index is not
    // adjusted, so 2 now points past the end and its object is null.
    manager.RemoveLayer(0);
    // The index stays, naming what moved down into it: here nothing.
    EXPECT_EQ(manager.CurrentLayer(), 2);
    EXPECT_EQ(manager.CurrentLayerObject(), nullptr);
    manager.MakeCurrent(1);
    // An index out of range removes nothing.
    manager.RemoveLayer(7);
    EXPECT_EQ(manager.Count(), 2);
    manager.RemoveSelectedLayer();
    EXPECT_EQ(manager.CurrentLayer(), -1);
    EXPECT_EQ(manager.Count(), 1);
    manager.MakeCurrent(0);
    // Afterwards the current index stays 0 although no layer is left, so only the null object
    // shows that the stack is empty.
    manager.RemoveAllLayer();
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.CurrentLayer(), 0);
    EXPECT_EQ(manager.CurrentLayerObject(), nullptr);
}

// SelectedLayerObject is null when the current layer is tiled and so unselectable, while
// CurrentLayerObject still returns that layer.
TEST(LayerManager, SelectedLayerObjectNeedsASelectableLayer) {
    TKoLayerManager manager;
    manager.AddLayer(ltImage);
    ASSERT_NE(manager.SelectedLayerObject(), nullptr);
    manager.CurrentLayerObject()->Layer()->SetWrapMode(wmTile);
    EXPECT_EQ(manager.SelectedLayerObject(), nullptr);
    EXPECT_NE(manager.CurrentLayerObject(), nullptr);
}

TEST(LayerManager, CloneSharesNothingMutable) {
    TKoLayerManager manager;
    manager.AddLayer(ltText);
    manager.LayerObjectAt(0)->TextLayer()->SetText({QStringLiteral("Text")});
    // The clone must own its layers. A float Move places the copy's box at (40, 50) while the
    // original stays at 0, and the copy's tracker finds a handle at the moved corner where the
    // original's finds none.
    TKoLayerManager copy = manager.Clone();
    copy.LayerObjectAt(0)->Layer()->Move(40.0f, 50.0f);
    EXPECT_EQ(manager.LayerObjectAt(0)->Layer()->X(), 0);
    // The copy's handles stand on the copy's own box.
    const TKoLayer& moved = *copy.LayerObjectAt(0)->Layer();
    EXPECT_NE(moved.CursorInTracker(int(moved.X()), int(moved.Y())), tnNone);
    EXPECT_EQ(manager.LayerObjectAt(0)->Layer()->CursorInTracker(int(moved.X()), int(moved.Y())),
              tnNone);
    EXPECT_EQ(copy.LayerObjectAt(0)->TextLayer()->Text(), QStringList{QStringLiteral("Text")});
}
} // namespace
