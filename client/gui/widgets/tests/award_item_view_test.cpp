/*
 * Checks that an award view overrides its icon's sprite only while unlocked, and that each SetData
 * replaces the awards of the previous call.
 */
#include "client/gui/widgets/award_item_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/gui/widgets/tests/support/widget_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

using AwardItemViewTest = WidgetTest;

TEST_F(AwardItemViewTest, AwardItemShowsTheUnlockedSpriteOnlyWhileUnlocked) {
    engine::core::SceneObject& object = world.gui.Object("Award", &canvas);
    auto& view = object.Add<AwardItemView>();
    auto& image = world.gui.Object("Icon", &object).Add<engine::ui::SpriteImage>();
    view.icon = &image;
    view.unlockedSprite = std::make_shared<engine::render::Sprite>();
    // Going back to true proves that the sprite returns after having been cleared.
    const bool steps[] = {true, false, true};
    for (bool unlocked : steps) {
        // The amount alternates 2, 1, 2, so awards left from the step before would fail the checks
        // below.
        view.SetData({ItemStack::Money(int(unlocked) + 1)}, unlocked);
        EXPECT_EQ(image.overrideSprite, unlocked ? view.unlockedSprite.get() : nullptr) << unlocked;
        ASSERT_EQ(view.awards.size(), 1u);
        EXPECT_EQ(view.awards[0].amount, int(unlocked) + 1);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
