#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/core/ui_object.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/modules/events/cart_game_event.h"

namespace tamrows::client {

namespace {

using korv::localization::LStringPtr;
using engine::core::SceneObject;
using Screen = ScreenContractRef<ICartGameEventScreen>;

using namespace tutorial_anchor;

// The opening cut-scene of the loaded scenarios asset; none without the asset (or its catalogue).
const configs::Cutscene* StartCutscene(std::shared_ptr<TutorialScenarios>& holder) {
    try {
        holder = TutorialScenarios::Instance();
    } catch (const std::exception&) {
        // No singletons catalogue yet.
    }
    return holder != nullptr ? &holder->cartStartCutScene : nullptr;
}

// A forced click (arrow, the click reaching its target) with an optional text.
korv::Task<void> Click(SceneObject* target, float angle, LStringPtr text = nullptr, int anchor = kUpperLeft,
                       bool scrollToElement = false) {
    std::shared_ptr<ITutorialStep> step =
        TutorialSteps::ForceClickUI(target, TutorialFocusMode::Arrow, angle, true, false, false, scrollToElement);
    TutorialStepExtensions::AddTextOptional(*step, text, anchor);
    co_await *step;
}

// A tap anywhere with the text, and an arrow at `pointAt` when there is one.
korv::Task<void> Tap(LStringPtr text, int anchor, SceneObject* pointAt = nullptr) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    if (pointAt != nullptr) {
        TutorialArrow* arrow = nullptr;
        step->AddArrow(pointAt, arrow, 0);
    }
    TutorialStepExtensions::AddTextOptional(*step, text, anchor);
    co_await *step;
}

// The parts of the screen while it lives; none once it is gone (a forced click on none aborts
// after the activity check, a pointer at none shows nothing).
SceneObject* OrderAt(const Screen& screen, bool last) {
    ICartGameEventScreen* s = screen.Get();
    const std::vector<SceneObject*> orders = s != nullptr ? s->orders() : std::vector<SceneObject*>{};
    if (orders.empty()) return nullptr;
    return last ? orders.back() : orders.front();
}
SceneObject* TabWith(const Screen& screen, GameEventWidgetKind kind) {
    ICartGameEventScreen* s = screen.Get();
    return s != nullptr ? s->GetTabWithWidget(kind) : nullptr;
}
SceneObject* MainTab(const Screen& screen) {
    ICartGameEventScreen* s = screen.Get();
    return s != nullptr ? s->mainTab() : nullptr;
}
SceneObject* BonusReward(const Screen& screen) {
    ICartGameEventScreen* s = screen.Get();
    return s != nullptr ? s->bonusRewardIcon() : nullptr;
}
SceneObject* FirstShopItem(const Screen& screen) {
    ICartGameEventScreen* s = screen.Get();
    IGameEventShopView* shop = s != nullptr ? s->GetShopWidget(GameEventShopType::Main) : nullptr;
    const std::vector<SceneObject*> items = shop != nullptr ? shop->shopItems() : std::vector<SceneObject*>{};
    return items.empty() ? nullptr : items.front();
}
SceneObject* PlayerEntry(const Screen& screen) {
    ICartGameEventScreen* s = screen.Get();
    IGameEventLeaderboardView* board = s != nullptr ? s->leaderboardWidget() : nullptr;
    return board != nullptr ? board->playerRow() : nullptr;
}

// The bonus click opens the award tooltip; it is closed before the walk goes on.
void CloseAwardTooltip(const Screen& screen) {
    ICartGameEventScreen* s = screen.Get();
    if (UIObject* tooltip = s != nullptr ? s->awardToolTip() : nullptr) tooltip->Close();
}

// The orders and the bonus reward, as both walks show them after their opening texts.
korv::Task<void> OrdersAndBonus(const Screen& screen) {
    co_await Click(OrderAt(screen, true), 0, CartEventItemsTutorial::CartText7, kLowerLeft);
    co_await Click(BonusReward(screen), 0, CartEventItemsTutorial::CartText6, kLowerLeft);
    CloseAwardTooltip(screen);
}

// The screen opens on the page its widgets ask for most (the shop's, when something there is
// affordable); the walk-throughs start on the main page, where the orders they point at are.
korv::Task<Screen> WaitForCartScreen() {
    Screen screen(co_await TutorialSteps::WaitForScreen<ICartGameEventScreen>());
    if (ICartGameEventScreen* s = screen.Get(); s != nullptr && s->mainTab() != nullptr && s->selected() != s->mainTab()) {
        s->Select(s->mainTab());
    }
    co_return screen;
}

DelayedTask Start() {
    MainScreen* main = co_await TutorialSteps::CloseAllScreens();
    const configs::CartGameEventData* event = MainScreen::RunningEvent<configs::CartGameEventData>();
    SideBarIconView* icon = main != nullptr && event != nullptr ? main->GetEventIcon<configs::CartGameEventData>() : nullptr;
    if (icon == nullptr) TutorialSteps::Abort("Event icon does not exist for event " + (event != nullptr ? event->ToString() : std::string()));
    const engine::core::ObjectRef<SideBarIconView> iconRef(icon);
    std::shared_ptr<TutorialScenarios> asset;
    co_await TutorialSteps::Cutscene(StartCutscene(asset));
    // The click opens the event screen; the side list is first scrolled to centre the icon.
    co_await Click(iconRef.Get() != nullptr ? &iconRef->Owner() : nullptr, -90, nullptr, kUpperLeft, true);
    co_await CartEventItemsTutorial::TutorialWithStore();
}

DelayedTask Rating(Screen screen) {
    co_await Click(TabWith(screen, GameEventWidgetKind::Leaderboard), -180, CartEventItemsTutorial::LeaderBoardText1, kUpperLeft);
    co_await Tap(CartEventItemsTutorial::LeaderBoardText2, kUpperRight, PlayerEntry(screen));
    co_await Tap(CartEventItemsTutorial::LeaderBoardText3, kUpperRight);
}

}  // namespace

korv::localization::StaticKeyClass CartEventItemsTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    return TutorialKeyClass("CartEventItemsTutorial", {StaticKeyField::Key("CartText2", *CartText2),     StaticKeyField::Key("CartText3", *CartText3),
                   StaticKeyField::Key("CartText3AB", *CartText3AB), StaticKeyField::Key("CartText4", *CartText4),
                   StaticKeyField::Key("CartText4AB", *CartText4AB), StaticKeyField::Key("CartText5", *CartText5),
                   StaticKeyField::Key("CartText5AB", *CartText5AB), StaticKeyField::Key("CartText6", *CartText6),
                   StaticKeyField::Key("CartText7", *CartText7),     StaticKeyField::Key("CartText8", *CartText8),
                   StaticKeyField::Key("CartText9", *CartText9),     StaticKeyField::Key("CartText10", *CartText10),
                   StaticKeyField::Key("LeaderBoardText1", *LeaderBoardText1),
                   StaticKeyField::Key("LeaderBoardText2", *LeaderBoardText2),
                   StaticKeyField::Key("LeaderBoardText3", *LeaderBoardText3)});
}

DelayedTask CartEventItemsTutorial::StartTutorial() { return Start(); }

korv::Task<void> CartEventItemsTutorial::TutorialWithStore() {
    const Screen screen = co_await WaitForCartScreen();
    co_await Tap(CartText2, kUpperLeft);
    co_await Click(OrderAt(screen, false), 0, CartText3, kUpperRight);
    co_await Tap(CartText4, kUpperRight);
    co_await OrdersAndBonus(screen);
    co_await Click(TabWith(screen, GameEventWidgetKind::Shop), -180, CartText8, kLowerLeft);
    co_await Tap(CartText9, kUpperRight, FirstShopItem(screen));
    co_await Click(TabWith(screen, GameEventWidgetKind::Leaderboard), 180, CartText5, kUpperLeft);
    co_await Click(MainTab(screen), -180, CartText10, kUpperRight);
}

korv::Task<void> CartEventItemsTutorial::TutorialWithRewards() {
    const Screen screen = co_await WaitForCartScreen();
    co_await Tap(CartText2, kUpperLeft);
    co_await Tap(CartText3AB, kUpperLeft);
    co_await Click(OrderAt(screen, false), 0);
    co_await OrdersAndBonus(screen);
    co_await Tap(CartText4AB, kUpperLeft);
    co_await Click(TabWith(screen, GameEventWidgetKind::SeasonPass), -180);
    co_await Tap(CartText5AB, kUpperLeft);
    co_await Click(MainTab(screen), -180);
}

DelayedTask CartEventItemsTutorial::RatingTutorial(ICartGameEventScreen& screen) { return Rating(Screen(&screen)); }

void InstallCartEventScenarios() {
    korv::localization::StaticLocalization::LocalizeStaticKeys(CartEventItemsTutorial::KeyClass());
}

}  // namespace tamrows::client
