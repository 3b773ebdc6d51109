/*
 * Feeds a reward teaser a decor award and then a money award, and checks the preview button, the
 * stored award, the description and what a click on the preview opens. The fixture loads the decor
 * screen up front, so the click has a screen to bring up, and one view takes both awards in turn.
 */
#include "client/widgets/rewards_teaser_reward_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/widgets/popups/decor_info_screen.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

class RewardsTeaserTest : public WidgetTest {
protected:
    RewardsTeaserTest() { decorScreen = &world.LoadedScreen<DecorInfoScreen>("Decor"); }
    DecorInfoScreen* decorScreen = nullptr;

    RewardsTeaserRewardView& TeaserView() {
        engine::core::SceneObject& object = world.gui.Object("Teaser", &canvas);
        auto& view = object.Add<RewardsTeaserRewardView>();
        view.icon = &world.gui.Object("Icon", &object).Add<engine::ui::SpriteImage>();
        view.description = &world.gui.Object("Description", &object).Add<LText>();
        view.previewButton = &world.gui.Object("Preview", &object);
        return view;
    }
};

TEST_F(RewardsTeaserTest, TeaserShowsThePreviewButtonOnlyForDecorAwardsAndOpensTheDecorScreen) {
    auto decor = configs::testing::MakeItem<configs::PlayerDecorData>(0x904, "decor");
    configs::testing::LoadedConfigs loaded({decor});
    struct Case {
        const char* name;
        ItemStack award;
        bool preview;
    };
    const Case cases[] = {
        {"decor", ItemStack::Special(decor.get(), 1), true},
        {"coins", ItemStack::Money(50), false},
    };
    RewardsTeaserRewardView& view = TeaserView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is reused, so the coins row also checks that the button shown for the decor
        // award is hidden again.
        view.SetData({c.award, nullptr});
        EXPECT_EQ(view.previewButton->ActiveSelf(), c.preview);
        EXPECT_TRUE(view.current.award.EqualWithAmount(c.award));
        EXPECT_NE(view.description->text(), nullptr) << "the award's description is shown";
        // The click is called directly, even when the button is hidden, so the coins row tests the
        // handler's own refusal and not just the button's visibility.
        view.PreviewClick();
        world.Frames(3);
        DecorInfoScreen* opened = world.controller->GetScreenNow<DecorInfoScreen>();
        ASSERT_EQ(opened != nullptr, c.preview) << "only a decor award opens the decor screen";
        if (opened != nullptr) {
            EXPECT_EQ(opened->decor.get(), decor.get());
            // The screen has to be gone before the next row, which expects to find no decor
            // screen; the frames give it time to close.
            opened->Close();
            world.Frames(60);
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
