#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/gui/core/tests/support/source_file.h"
#include "client/gui/core/gui_context.h"
#include "client/widgets/popups/decor_info_screen.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/not_enough_for_chests_screen.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/widget_types.h"
#include "client/presentation/main_audio.h"
#include "engine/content/tree_reader.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) { return ReadSourceFile(file); }

class PopupTemplatesTest : public PopupTest {
protected:
    PopupTemplatesTest() {
        RegisterPresentationTypes(world.gui.host().Types());
        RegisterGuiTypes(world.gui.host().Types());
        RegisterGuiWidgetTypes(world.gui.host().Types());
    }
    // Reads the bundle's scene into a table scene of its own, loaded as T's screen scene.
    template <class T>
    T* Load(const std::string& bundle, const std::string& guid) {
        const std::string file = "content/bundles/" + bundle + "/" + guid + ".scene";
        SCOPED_TRACE(file);
        const std::string text = Read(file);
        EXPECT_FALSE(text.empty());
        engine::core::ObjectTable& table = world.gui.host().Table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        table.SetRootScene(scene);
        const auto read = engine::content::ReadTree(world.gui.host().Types(), text, file, table);
        table.SetRootScene(previous);
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        if (read.roots.size() != 1u) return nullptr;
        GUIProvider::HandleLoadedScene<T>(scene);
        GUIProvider::RecordUsage(scene, typeid(T));
        return read.roots[0]->Get<T>();
    }
};

// The sample shortage popups read cleanly and work from their authored parts: the general popup
// opened through the shared slot lists the lacking stack with its price; the chest screen lists
// a chest's rewards and cost.
TEST_F(PopupTemplatesTest, SampleShortagePopupsReadCleanlyAndShowTheirData) {
    auto* popup = Load<NotEnoughResourcesPopup>("not_enough_resources_popup", "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d10");
    auto* chests = Load<NotEnoughForChestsScreen>("not_enough_for_chests_screen", "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d11");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(chests, nullptr);
    ASSERT_NE(popup->buyButton.Get(), nullptr);
    InstallShortagePopups();
    SetMoney(2);
    auto answer = UserGlobal::Screens().showNotEnoughResources(nullptr, {configs::ItemStack::Money(5)});
    world.Frames(3);
    EXPECT_FALSE(answer.IsCompleted());
    EXPECT_EQ(popup->list.itemsCount(), 1);
    EXPECT_EQ(popup->buyButton->cash(), 3);

    class Chest final : public IChestShortageSource {
    public:
        std::vector<configs::ItemStack> rewards() const override { return {configs::ItemStack::Cash(1)}; }
        std::vector<configs::ItemStack> cost() const override {
            return {configs::ItemStack::Money(1), configs::ItemStack::Money(4)};
        }
    };
    (void)NotEnoughForChestsScreen::Show(std::make_shared<Chest>());
    world.Frames(3);
    EXPECT_EQ(chests->rewardsList.itemsCount(), 1);
    EXPECT_EQ(chests->requirementsList.itemsCount(), 2);
    ASSERT_NE(chests->cashButton.Get(), nullptr);
    EXPECT_EQ(chests->cashButton->cash(), 2 + 0);
    // Closed, so the flows waiting for them end before the screens go.
    popup->Close();
    chests->Close();
    world.Frames(40, 0.1f);
}

// The sample reward screen reads cleanly and lists rewards in its grid; with a panel it shows
// that panel and moves the list by the authored offset.
TEST_F(PopupTemplatesTest, SampleRewardScreenReadsCleanlyAndListsRewards) {
    auto* screen = Load<RewardScreen>("reward_screen", "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d12");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->widgets.size(), 7u);
    auto data = std::make_shared<RewardScreen::RewardScreenData>(
        std::vector<configs::ItemStack>{configs::ItemStack::Money(5), configs::ItemStack::Cash(1)});
    data->widget = RewardWidget::MainReward;
    data->mainReward = configs::ItemStack::Cash(1);
    (void)RewardScreen::Show(data);
    world.Frames(30);
    EXPECT_TRUE(screen->IsFullyOpened());
    EXPECT_EQ(screen->awardList.itemsCount(), 2);
    EXPECT_TRUE(screen->widgets[5]->ActiveSelf());
    EXPECT_FALSE(screen->chestIcon->Owner().ActiveSelf());
    // The list's holder stays where it was authored; the list moves by the offset, also through
    // the canvas's layout.
    EXPECT_FLOAT_EQ(screen->awardList.container()->Parent()->localPosition.y, -20.0f);
    EXPECT_FLOAT_EQ(screen->awardList.container()->localPosition.y, -60.0f);
    EXPECT_FLOAT_EQ(screen->awardList.container()->Get<engine::ui::UiRect>()->anchoredPosition.y, -60.0f);
    EXPECT_EQ(screen->rewardsGrid->columns, 8);
}

// The sample generic banner template reads cleanly with its parts and stays inactive.
TEST_F(PopupTemplatesTest, SampleGenericBannerReadsCleanly) {
    auto* banner = Load<MainScreenNotificationViewGenericProgress>("generic_progress_banner",
                                                                   "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d13");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->Owner().ActiveSelf());
    EXPECT_NE(banner->tooltip.Get(), nullptr);
    EXPECT_EQ(banner->arrows.size(), 4u);
    EXPECT_NE(banner->resourceAmount.Get(), nullptr);
    EXPECT_FLOAT_EQ(banner->duration, 2);
}

// The sample full-screen help reads cleanly with its three hints and images.
TEST_F(PopupTemplatesTest, SampleFullScreenHelpReadsCleanly) {
    auto* help = Load<FullScreenHelpScreen>("full_screen_help_screen", "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d14");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->hints.size(), 3u);
    EXPECT_EQ(help->images.size(), 3u);
    EXPECT_NE(help->animation.Get(), nullptr);
    EXPECT_NE(help->tapToContinueText.Get(), nullptr);
}

// The sample gifts screen reads cleanly with its gift view template.
TEST_F(PopupTemplatesTest, SampleGiftsScreenReadsCleanly) {
    auto* gifts = Load<GiftsScreen>("gifts_screen", "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d15");
    ASSERT_NE(gifts, nullptr);
    ASSERT_NE(gifts->list.GetBlueprint(), nullptr);
    EXPECT_NE(gifts->list.GetBlueprint()->placeButton.Get(), nullptr);
}

// The sample decor screen reads cleanly with its view, bonus group and reward template.
TEST_F(PopupTemplatesTest, SampleDecorScreenReadsCleanly) {
    auto* decor = Load<DecorInfoScreen>("decor_info_screen", "7a1c0e5d2b3f4a6e9c8d7b6a5f4e3e01");
    ASSERT_NE(decor, nullptr);
    EXPECT_NE(decor->header.Get(), nullptr);
    EXPECT_NE(decor->bonusText.Get(), nullptr);
    ASSERT_NE(decor->decorView.Get(), nullptr);
    EXPECT_FLOAT_EQ(decor->decorView->maxScale, 3);
    EXPECT_NE(decor->bonusGroup.Get(), nullptr);
    EXPECT_NE(decor->bonusView.GetBlueprint(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
