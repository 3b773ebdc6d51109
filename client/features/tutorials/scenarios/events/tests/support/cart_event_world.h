#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/modules/events/cart_game_event.h"
#include "shared/modules/events/game_events.h"

#include "client/features/tutorials/scenarios/events/cart_event_screen.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/gui/core/ui_object.h"
#include "client/gui/core/ui_screen.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/content/persistent_event.h"
#include "shared/configs/catalog/game_item.h"

namespace tamrows::client::testing {

// A cart event screen as the tutorials read it: three orders, the bonus reward (its click opens
// the award tooltip), and the tab buttons of the main page, the shop (two items), the leaderboard
// (the player's row) and the season pass; a tab's click selects its page. Counts the clicks that
// reached its parts.
class FakeCartScreen final : public UIScreen<>, public ICartGameEventScreen {
public:
    BOOST_DESCRIBE_CLASS(FakeCartScreen, (), (), (), ())

    std::vector<engine::core::SceneObject*> orders() const override { return orderViews; }
    engine::core::SceneObject* bonusRewardIcon() const override { return bonus; }
    UIObject* awardToolTip() const override {
        UIObject* tooltip = award.Get();
        return tooltip != nullptr && tooltip->opened() ? tooltip : nullptr;
    }
    engine::core::SceneObject* mainTab() const override { return tabs[0]; }
    // A screen no click has changed shows its first page.
    engine::core::SceneObject* selected() const override { return selected_ != nullptr ? selected_ : tabs[0]; }
    void Select(engine::core::SceneObject* tab) override;
    engine::core::SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const override;
    IGameEventShopView* GetShopWidget(GameEventShopType) const override { return shop.get(); }
    IGameEventLeaderboardView* leaderboardWidget() const override { return leaderboard.get(); }
    IGameEventBattlePassView* battlePassWidget() const override { return nullptr; }
    IGameEventScoreWidget* scoreWidget() const override { return nullptr; }
    engine::core::SceneObject* fullPageRewardLine() const override { return nullptr; }

    std::vector<engine::core::SceneObject*> orderViews;
    engine::core::SceneObject* bonus = nullptr;
    engine::core::ObjectRef<UIObject> award;
    // The tab buttons: main, shop, leaderboard, season pass.
    std::vector<engine::core::SceneObject*> tabs;
    std::shared_ptr<IGameEventShopView> shop;
    std::shared_ptr<IGameEventLeaderboardView> leaderboard;
    // The parts the clicks reached, in order.
    std::vector<const engine::core::SceneObject*> clicked;
    // Whether the award tooltip was still open when each tab was selected.
    std::vector<bool> tooltipOpenAtSelect;
    std::vector<engine::core::Subscription> clicks;

private:
    engine::core::SceneObject* selected_ = nullptr;
};

// The building scenario world with the home HUD showing the running cart event's side icon
// (its click opens the fake cart screen) and the cart screen loaded. Main thread.
class CartEventWorld : public BuildingScenarioWorld {
public:
    CartEventWorld();
    ~CartEventWorld();

    // The cart event's HUD side icon, or null.
    engine::core::SceneObject* EventIcon();
    // Runs frames until the arrow points at `target` (at most `frames`); whether it does.
    bool ArrowReaches(const engine::core::SceneObject* target, int frames = 300);
    // Taps the arrow's target once it points at `target`; whether it did.
    bool TapPointed(engine::core::SceneObject* target);
    // A tap in the middle of the screen (what finishes a tap-anywhere step), then a few frames.
    void TapAnywhere();
    // The text of the shown speech box: the right-hand one (anchors 2, 5, 8) or the left-hand one;
    // empty when that box is hidden.
    std::string ShownText(bool rightBox) const;
    // Runs frames until the tutorial ends (at most `frames`).
    void RunOut(const korv::Task<TutorialSystem::Result>& run, int frames = 600);

    MainScreen* hud = nullptr;
    FakeCartScreen* cart = nullptr;
    // The running cart event: its config with an Active record in the profile's GameEvents.
    std::shared_ptr<configs::CartGameEventData> cartEvent;
    modules::GameEvents gameEvents;
    std::shared_ptr<ITemporaryEvent> sideEvent;
    // Whether the side icon's click opened the cart screen.
    int iconClicks = 0;
};

}  // namespace tamrows::client::testing
