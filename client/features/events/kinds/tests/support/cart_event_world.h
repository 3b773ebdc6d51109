#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/events/core/tests/support/game_event_system_world.h"
#include "client/features/events/kinds/cart_game_event_behaviour.h"
#include "client/features/events/kinds/cart_game_event_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/pointer_events.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/cart_game_event.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/value_range.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/economy/binary_search.h"

namespace tamrows::client::testing {

// A running cart event on the game event system's test world (its profile, modules, clock and
// fresh popup queue and side list), with a screen controller, the pointer events' selection and
// the reservation system. The event
// "Wagon" (a built-in start-up of a day, ending in 20 hours) asks for crates: each order pays 6
// coins, a full cart's bonus is 10 coins, a later cart asks 3 crates a slot and the wait between
// carts is 5 hours; the test sets the cart (`SetCart`). The cart screen is built as its scene file
// does (`BuildScreen`); requests are played as the local server plays them (`Play`).
class CartEventWorld : public GameEventSystemWorld {
public:
    static constexpr std::int32_t kNow = 1'704'067'200;

    CartEventWorld() : GameEventSystemWorld(kNow) {
        // The price checks refuse while no initialisation has run.
        if (korv::SharedInitialization::initId() == 0) korv::SharedInitialization::DispatchInitializationEvent();
        UserGlobal::EnsureEnoughInProgress = 0;
        GUIProvider::Reset();
        GuiServices::Reset();
        GuiServices::Current().worldSceneOpen = [] { return true; };
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        controller = &world.table().Create("Screen controller").Add<ScreenController>();
        // The selection that keeps the load tooltip open.
        world.table().Create("Events").Add<engine::ui::PointerEvents>();
        crate = configs::testing::MakeItem<configs::ItemData>(0x2101, "crate");
        event = configs::testing::MakeItem<configs::CartGameEventData>(0x6401, "Wagon");
        startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "WagonStart");
        startup->duration = korv::Duration::Hours(24);
        event->elements = {startup};
        event->orderTimeoutDuration = korv::Duration::Hours(5);
        event->orders = {configs::CartOrder{{configs::ItemStack::Item(crate.get(), 1)}, {configs::ItemStack::Money(6)}}};
        event->bonusRewards = {configs::ItemStack::Money(10)};
        configs::CartGameEventData::Amount amount;
        amount.amountRange = IntRange{2, 2};
        amount.multiplier = {Dependency<float>(0, 1.5f)};
        event->requiredItemsAmount = {Dependency<configs::CartGameEventData::Amount>(0, amount)};
        record = std::make_shared<configs::GameEventProgress>();
        record->key = event;
        record->state = configs::GameEventProgressState::Active;
        record->startup = startup;
        record->timeStart = korv::Timestamp(kNow - 4 * 3600);
        AddCartEventFactoryRow();
    }
    ~CartEventWorld() {
        world.Frames(2);
        if (behaviour != nullptr && !behaviour->closed()) behaviour->timer.Unschedule();
        GUIProvider::Reset();
    }
    CartEventWorld(const CartEventWorld&) = delete;
    CartEventWorld& operator=(const CartEventWorld&) = delete;

    // The cart of the record (made when missing).
    configs::CartProgress& Cart() { return record->extra.GetOrCreateNew<configs::CartProgress>(); }
    // Sets the cart: `slots` amounts of crates, started or not, its time `in` seconds from now.
    void SetCart(std::vector<std::int32_t> slots, bool started, std::int32_t in, bool firstOrderCompleted = false) {
        configs::CartProgress& cart = Cart();
        cart.requiredItems.clear();
        for (std::int32_t amount : slots) cart.requiredItems.push_back(configs::ItemStack::Item(crate.get(), amount));
        cart.isStarted = started;
        cart.time = korv::Timestamp(clock.now + in);
        cart.firstOrderCompleted = firstOrderCompleted;
    }
    void Crates(std::int32_t count) {
        profile.inventory.items.Set(crate, count);
        profile.inventory.NotifyChanges();
    }
    std::int32_t Money() { return profile.inventory.CurrencyOf(configs::CurrencyType::Money).count; }

    // Loads the configs, stores the record and makes the behaviour (Init with `initial`).
    CartGameEventBehaviour& Load(bool initial = true, std::vector<std::shared_ptr<korv::GameItemBase>> more = {}) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {world.home, world.lagoon, crate, event};
        items.insert(items.end(), more.begin(), more.end());
        world.configs->Reload(items);
        events.events.Set(event, record);
        behaviour = std::make_shared<CartGameEventBehaviour>(startup, record);
        behaviour->Init(initial);
        return *behaviour;
    }

    // The cart screen as its scene builds it: the loading and waiting groups with their slot
    // lists, the send button, the send panel (its rewards, warning group, full text, continue and
    // confirm buttons), the bonus icon and the load tooltip (its stack, rewards, caption, load and
    // show buttons). `more` adds parts (tabs, widgets).
    CartGameEventScreen& BuildScreen(const std::function<void(CartGameEventScreen&, engine::core::SceneObject&)>& more = {}) {
        screen = &ReadScreen<CartGameEventScreen>(world.table(), "CartGameEventScreen", [&](CartGameEventScreen& s, engine::core::SceneObject& o) {
            o.Add<engine::ui::UiRect>();
            s.activeSate = &Object("Loading", o);
            s.timeoutState = &Object("Waiting", o);
            s.orderList.view = &Slot(*s.activeSate.Get());
            s.nextOrders.view = &StackView<ItemStackViewWithTooltip>(Object("Next", *s.timeoutState.Get()), "Item");
            s.orderTimer = &Object("OrderTimer", o).Add<LText>();
            s.rewardsTimer = &Object("RewardsTimer", o).Add<LText>();
            engine::core::SceneObject& send = Object("Send", o);
            send.Add<engine::ui::UiRect>();
            send.Add<engine::ui::UiGraphic>();
            s.sendButton = &send.Add<engine::ui::Button>();
            engine::core::SceneObject& speed = Object("SpeedUp", *s.timeoutState.Get());
            s.speedUpButton = &speed.Add<CashButton>();
            s.speedUpButton->amount = &Object("Price", speed).Add<LText>();
            s.sendPanel = &Object("SendPanel", o);
            s.possibleRewards.view = &StackView<ItemStackView>(Object("Rewards", *s.sendPanel.Get()), "Item");
            engine::core::SceneObject& warning = Object("Warning", *s.sendPanel.Get());
            s.timeoutText = &Object("TimeoutText", warning).Add<LText>();
            s.fullSendText = &Object("FullText", *s.sendPanel.Get());
            s.continueLoadingButton = &Object("Continue", *s.sendPanel.Get());
            s.continueLoadingButton->Add<engine::ui::Button>();
            s.sendConfirmButton = &Object("Confirm", *s.sendPanel.Get());
            s.sendConfirmButton->Add<engine::ui::Button>();
            s.sendPanel->SetActive(false);
            s.bonusRewardObject = &Object("Bonus", o);
            s.bonusRewardObject->Add<engine::ui::UiRect>();
            engine::core::SceneObject& tip = Object("LoadTooltip", o);
            tip.Add<engine::ui::UiRect>();
            CartLoadTooltip& tooltip = tip.Add<CartLoadTooltip>();
            tooltip.item = &StackView<ItemStackViewWithTooltip>(tip, "Stack");
            tooltip.rewardsList.view = &StackView<ItemStackView>(Object("Rewards", tip), "Item");
            tooltip.loadText = &Object("LoadText", tip).Add<LText>();
            tooltip.loadButton = &Object("Load", tip).Add<engine::ui::Button>();
            tooltip.showButton = &Object("Show", tip).Add<engine::ui::Button>();
            s.loadTooltip = &tooltip;
            if (more) more(s, o);
        });
        return *screen;
    }
    // Opens the screen for the behaviour and runs a few frames.
    void Open() {
        (void)CartGameEventScreen::Show(behaviour);
        world.Frames(5);
    }
    // Plays every pending request as the local server does, a frame after each, until none is left.
    void Play() {
        for (int round = 0; round < 50 && !world.sender->pending.empty(); ++round) {
            while (!world.sender->pending.empty()) world.PlayNextLocally();
            world.Frames(2);
        }
    }
    // The "Interact" requests sent so far with the action.
    std::size_t Sent(std::string_view action) const {
        std::size_t count = 0;
        for (auto* request : world.Sent<modules::GameEvents::Interact>()) count += request->action.value_or("") == action;
        return count;
    }
    engine::core::SceneObject& Object(std::string name, engine::core::SceneObject& parent) { return world.table().Create(std::move(name), &parent); }
    // The stacks a list shows, in order.
    static std::vector<configs::ItemStack> Shown(const ItemStackList& list) {
        std::vector<configs::ItemStack> stacks;
        for (ItemStackView* view : list.Elements()) stacks.push_back(view->stack());
        return stacks;
    }

    ScreenController* controller = nullptr;
    std::shared_ptr<configs::ItemData> crate;
    std::shared_ptr<configs::CartGameEventData> event;
    std::shared_ptr<configs::BuiltinGameEventStartup> startup;
    std::shared_ptr<configs::GameEventProgress> record;
    std::shared_ptr<CartGameEventBehaviour> behaviour;
    CartGameEventScreen* screen = nullptr;

private:
    template <class V>
    V& StackView(engine::core::SceneObject& parent, std::string name) {
        engine::core::SceneObject& object = Object(std::move(name), parent);
        object.Add<engine::ui::UiRect>();
        V& view = object.Add<V>();
        view.count = &Object("Count", object).Add<LText>();
        return view;
    }
    CartOrderView& Slot(engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = Object("Slot", parent);
        object.Add<engine::ui::UiRect>();
        CartOrderView& view = object.Add<CartOrderView>();
        view.count = &Object("Count", object).Add<LText>();
        view.empty = &Object("Empty", object);
        view.full = &Object("Full", object);
        return view;
    }
};

}  // namespace tamrows::client::testing
