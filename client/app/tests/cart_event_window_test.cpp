// The order wagon (the sample's cart event) played in the client's window over local play: a tap
// on the wagon's side icon opens the cart screen, whose refresh starts the idle cart ("Start" from
// the local server) and shows the loading slot; a tap on the slot opens the load tooltip, whose
// load button sends "Order" with the slot's crates, and the full cart then leaves ("Launch").
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/kinds/cart_game_event_behaviour.h"
#include "client/features/events/kinds/cart_game_event_screen.h"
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

// The steps, one a frame at most: tap the wagon's side icon; once the screen shows the started
// cart, `load` gives the player the slot's crates, taps the slot and then the tooltip's load.
struct CartWindowSteps {
    enum class Load { None, Awarded, Tapped, Loaded } load = Load::None;
    engine::core::ObjectRef<engine::core::SceneObject> loaded;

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
            return progress != nullptr && progress->firstOrderCompleted ? loaded.Get() : nullptr;
        }
        engine::core::SceneObject* object = TopScreen<CartGameEventScreen>();
        auto* screen = object != nullptr ? object->Get<CartGameEventScreen>() : nullptr;
        const configs::CartProgress* cart = screen != nullptr && screen->current != nullptr ? screen->current->cartProgress() : nullptr;
        if (cart == nullptr || !cart->isStarted || screen->orderList.Elements().empty()) return nullptr;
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
    EXPECT_TRUE(log.Contains("Launch")) << "the full cart never left";
}

}  // namespace
}  // namespace tamrows::client
