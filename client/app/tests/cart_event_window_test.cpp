// The order wagon (the sample's cart event) played in the client's window over local play: a tap
// on the wagon's side icon opens the cart screen, whose refresh starts the idle cart ("Start" from
// the local server) and shows the loading slot; a tap on the slot opens the load tooltip, whose
// load button sends "Order" with the slot's crates, the order's reward flies from the slot and the
// full cart then leaves ("Launch"). The screen's tabs are tapped as a player taps them: the wagon's
// shop (which opens first while its crates are affordable), its stall and its quest board.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/kinds/cart_game_event_behaviour.h"
#include "client/features/events/kinds/cart_game_event_screen.h"
#include "client/features/events/kinds/game_event_quest_scoring_views.h"
#include "client/features/events/kinds/game_event_shop_views.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/item_drop_view.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "engine/core/object_ref.h"
#include "engine/ui/pointer_data.h"
#include "shared/cheats/cheat_award.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The sample's order wagon, whose calendar holds this start time.
constexpr korv::ItemId kOrderWagon = static_cast<korv::ItemId>(26210);
constexpr std::int64_t kDuringTheWagon = 1790000000;

class CartEventWindowTest : public testing::ScreenWindowTest {
protected:
    CartEventWindowTest() : ScreenWindowTest("cart-event-window") {}
};

// The running wagon's behaviour; null until it runs.
std::shared_ptr<CartGameEventBehaviour> RunningWagon() {
    const auto wagon = configs::GameData::Get<configs::GameEventData>(kOrderWagon, false);
    GameEventSystem* system = GameEventSystem::Instance();
    const auto behaviour = wagon != nullptr && system != nullptr ? system->GetEventBehaviour(*wagon) : nullptr;
    return std::dynamic_pointer_cast<CartGameEventBehaviour>(behaviour);
}

// The open cart screen on top, or null.
CartGameEventScreen* TopCartScreen() {
    engine::core::SceneObject* object = TopScreen<CartGameEventScreen>();
    return object != nullptr ? object->Get<CartGameEventScreen>() : nullptr;
}

// The screen's tab button of that name; null when the layout has none.
SelectedTab* TabNamed(CartGameEventScreen& screen, const std::string& name) {
    for (const auto& ref : screen.tabs) {
        if (SelectedTab* tab = ref.Get(); tab != nullptr && tab->Owner().name == name) return tab;
    }
    return nullptr;
}

// Taps the tab unless it is the selected one; whether it is selected already.
bool OnTab(CartGameEventScreen& screen, const std::string& name) {
    SelectedTab* tab = TabNamed(screen, name);
    if (tab == nullptr || screen.GetSelected() == tab) return tab != nullptr;
    engine::ui::PointerData tap;
    tap.button = engine::ui::PointerButton::Left;
    tab->OnPointerClick(tap);
    return false;
}

// A flying reward icon of that stack's item is on the screens' overlay.
bool RewardFlies(const configs::ItemStack& reward) {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr) return false;
    for (const ItemDropView* icon : controller->Owner().FindAllInChildren<ItemDropView>(false)) {
        if (icon->stack.type == reward.type && icon->stack.index == reward.index && icon->stack.ItemId() == reward.ItemId()) return true;
    }
    return false;
}

// The steps, one a frame at most: tap the wagon's side icon; once the screen shows the started
// cart on its own tab, `load` gives the player the slot's crates, taps the slot and then the
// tooltip's load, and waits for the order's reward to fly.
struct CartWindowSteps {
    enum class Load { None, Awarded, Tapped, Loaded } load = Load::None;
    engine::core::ObjectRef<engine::core::SceneObject> loaded;
    // The order's reward, as the config pays it for the slot.
    configs::ItemStack reward;
    bool flew = false;

    bool Open() {
        const auto wagon = RunningWagon();
        MainScreen* main = MainScreen::Current();
        SideBarIconView* icon = wagon != nullptr && main != nullptr ? main->GetEventIcon(std::static_pointer_cast<ITemporaryEvent>(wagon)) : nullptr;
        if (icon == nullptr || !icon->Owner().ActiveInHierarchy()) return false;
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        return true;
    }

    engine::core::SceneObject* Shown(bool loadSlot) {
        // Loaded: the screen (under the bonus's reward screen by then) once the order counted.
        if (load == Load::Loaded) {
            const auto wagon = RunningWagon();
            const configs::CartProgress* progress = wagon != nullptr ? wagon->cartProgress() : nullptr;
            flew = flew || (reward.exists() && RewardFlies(reward));
            return progress != nullptr && progress->firstOrderCompleted && flew ? loaded.Get() : nullptr;
        }
        CartGameEventScreen* screen = TopCartScreen();
        const configs::CartProgress* cart = screen != nullptr && screen->current != nullptr ? screen->current->cartProgress() : nullptr;
        if (cart == nullptr || !cart->isStarted || screen->orderList.Elements().empty()) return nullptr;
        if (!OnTab(*screen, "CartTab")) return nullptr;
        engine::core::SceneObject* object = &screen->Owner();
        if (!loadSlot) return object;
        const configs::ItemStack slot = cart->requiredItems.front();
        switch (load) {
            case Load::None: {
                auto award = std::make_shared<Cheat::Award>();
                award->awards = {slot};
                korv::RequestClientExtensions::Run(*award);
                load = Load::Awarded;
                return nullptr;
            }
            case Load::Awarded: {
                if (UserGlobal::InventoryCount(slot, false) < slot.amount) return nullptr;
                engine::ui::PointerData tap;
                tap.button = engine::ui::PointerButton::Left;
                screen->orderList.Elements().front()->OnPointerClick(tap);
                load = Load::Tapped;
                return nullptr;
            }
            case Load::Tapped:
                loaded = object;
                if (const auto& rewards = screen->current->cartData->GetReward(slot); !rewards.empty()) reward = rewards.front();
                screen->loadTooltip->OnLoadButtonClick();
                load = Load::Loaded;
                return nullptr;
            case Load::Loaded:
                break;
        }
        return nullptr;
    }
};

// TAMROWS_EVENT_SCREENSHOTS names a folder to keep the picture of the loading cart in.
TEST_F(CartEventWindowTest, TheSideIconOpensTheLoadingCart) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    CartWindowSteps steps;
    const std::filesystem::path shot = folder / "cart_loading.png";
    const testing::ScreenWindowRun run =
        testing::RunScreenInWindow(folder, shot, [&] { return steps.Open(); }, [&] { return steps.Shown(false); }, kDuringTheWagon);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the cart's screen never showed the loading cart";
    EXPECT_TRUE(log.Contains("GameEvents.Interact")) << "the idle cart was never started";
    testing::ExpectScreenDrawn(run, {"Order wagon", "The wagon is loading", "To load", "Send", "Bonus"}, shot, "TAMROWS_EVENT_SCREENSHOTS");
}

TEST_F(CartEventWindowTest, TheLoadButtonSendsTheOrderToTheLocalServer) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const testing::LogLines log;
    CartWindowSteps steps;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, folder / "loaded.png", [&] { return steps.Open(); }, [&] { return steps.Shown(true); }, kDuringTheWagon);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_EQ(steps.load, CartWindowSteps::Load::Loaded);
    ASSERT_NE(run.shownAt, 0u) << "the order was never loaded";
    EXPECT_TRUE(log.Contains("Order")) << "the order was never sent";
    EXPECT_TRUE(steps.reward.exists()) << "the sample's order pays nothing";
    EXPECT_TRUE(steps.flew) << "the order's reward never flew";
    EXPECT_TRUE(log.Contains("Launch")) << "the full cart never left";
}

// The screen's other tabs, each tapped as a player taps it, its picture kept with
// TAMROWS_EVENT_SCREENSHOTS once its content is filled (`filled`), drawing `texts`.
void ExpectTabShown(const std::filesystem::path& folder, const std::string& tab, const std::string& name,
                    const std::function<bool(CartGameEventScreen&)>& filled, const std::vector<std::string>& texts) {
    CartWindowSteps steps;
    const std::filesystem::path shot = folder / (name + ".png");
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [&] { return steps.Open(); },
        [&]() -> engine::core::SceneObject* {
            CartGameEventScreen* screen = TopCartScreen();
            if (screen == nullptr || !OnTab(*screen, tab) || !filled(*screen)) return nullptr;
            return &screen->Owner();
        },
        kDuringTheWagon);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the tab " << tab << " never showed its content";
    testing::ExpectScreenDrawn(run, texts, shot, "TAMROWS_EVENT_SCREENSHOTS");
}

// The shop's two rows: the crates with what is left of them, the bricks.
TEST_F(CartEventWindowTest, TheShopTabListsTheWagonsItems) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    ExpectTabShown(
        folder, "ShopTab", "cart_shop",
        [](CartGameEventScreen& s) {
            const auto* view = s.GetWidget<GameEventShopView>();
            return view != nullptr && view->shopItems().size() == 2;
        },
        {"Wagon shop", "Left:", "Buy", "Wagon crate", "Bricks"});
}

// The stall's drawn entry with its refresh countdown.
TEST_F(CartEventWindowTest, TheStallTabShowsTheDrawnEntry) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    ExpectTabShown(
        folder, "StallTab", "cart_stall",
        [](CartGameEventScreen& s) {
            const auto* view = s.GetWidget<GameEventRandomShopView>();
            const auto rows = view != nullptr ? view->shopItems.Elements() : std::vector<GameEventRandomShopElement*>{};
            return !rows.empty() && rows.front() != nullptr && rows.front()->entry != nullptr;
        },
        {"Today's stall", "New goods in:", "Buy"});
}

// The quest board: its ladder, the main prize and the three quests.
TEST_F(CartEventWindowTest, TheQuestsTabShowsTheQuestBoard) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    ExpectTabShown(
        folder, "QuestsTab", "cart_quests",
        [](CartGameEventScreen& s) {
            const auto* view = s.GetWidget<GameEventQuestScoringView>();
            return view != nullptr && view->questList.Elements().size() == 3;
        },
        {"Quests", "Main prize", "Clear the reeds"});
}

}  // namespace
}  // namespace tamrows::client
