/*
 * Connects the live events to the rest of the client in two ways: it registers their content types
 * and reflection, and it fills function slots on the commerce, world object, expedition and home
 * services. The slots capture nothing and look up the game event system, the open screen or the
 * HUD when they are called, so installing them needs no running system. Most lookups go through
 * LiveEventsBehaviourOf, which turns an event config into its running behaviour. Whatever cannot
 * be found is answered with null, an empty list or no action.
 */
#include "client/features/events/core/live_events_registration.h"

#include <memory>
#include <utility>
#include <vector>

#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_reward_lines.h"
#include "client/features/events/core/game_event_enter_screen.h"
#include "client/features/events/core/game_event_leaderboard_view.h"
#include "client/features/events/core/game_event_full_page_reward_line.h"
#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/core/game_event_widgets.h"
#include "client/features/events/core/game_event_subsystem.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/kinds/cart_event_registration.h"
#include "client/features/events/kinds/game_event_quest_scoring_views.h"
#include "client/features/events/kinds/game_event_shop_views.h"
#include "client/features/events/season_pass/exchange_event_items_screen.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// Handed to RegisterLibrary as a function pointer, so these registrations run when the reflection
// start-up calls it and not when the library is announced.
void RegisterLiveEventsReflection(korv::TypeRegistrar& registrar) {
    RegisterGameEventSystemReflection(registrar);
    RegisterRewardLineReflection(registrar);
    RegisterGameEventEndScreensReflection(registrar);
    RegisterCartEventReflection(registrar);
    RegisterGameEventShopViewReflection(registrar);
}

// The running behaviour of the event, null when none runs.
GameEventSystem::BehaviourPtr LiveEventsBehaviourOf(const configs::GameEventData& gameEvent) {
    GameEventSystem* system = GameEventSystem::Instance();
    // Having no system at all is answered like an event that is not running, so callers need only
    // one null test.
    return system != nullptr ? system->GetEventBehaviour(gameEvent) : nullptr;
}

// The widget of the open event screen that a reward lands on: the currency widget of a currency
// reward's type, else the score widget; null when the screen has no such widget.
ItemDropViewFlyTarget* LiveEventsScreenTarget(const GameEventScreen<>& screen, SpecialRewardType type, const ISpecialReward* reward) {
    // A null reward, or one that is not a currency system, fails the cast and falls back to the
    // Default currency's widget.
    if (type == SpecialRewardType::GameEventCurrency) {
        const auto* currency = dynamic_cast<const configs::GameEventCurrencySystem*>(reward);
        GameEventCurrencyWidget* widget =
            screen.GetCurrencyWidget(currency != nullptr ? currency->currencyType : configs::EventCurrencyType::Default);
        return widget != nullptr ? widget->flyTarget.Get() : nullptr;
    }
    // Every reward type other than GameEventCurrency ends up here, whatever the reward object is.
    GameEventScoreWidget* score = screen.GetWidget<GameEventScoreWidget>();
    return score != nullptr ? score->flyTarget.Get() : nullptr;
}

}  // namespace

void RegisterLiveEventTypes(engine::content::ContentTypes& types) {
    RegisterRewardLineTypes(types);
    RegisterFullPageRewardLineTypes(types);
    RegisterExchangeEventItemsScreenTypes(types);
    RegisterGameEventWidgetTypes(types);
    RegisterGameEventLeaderboardTypes(types);
    RegisterGameEventEndScreenTypes(types);
    RegisterCartEventTypes(types);
    RegisterGameEventShopViewTypes(types);
    RegisterGameEventQuestScoringTypes(types);
    // Announces the library here as well, so a program that registers the content types needs no
    // separate call; the guard inside makes a repeated call harmless.
    RegisterLiveEventsLibrary();
}

void RegisterLiveEventsLibrary() {
    // The initialiser of a function-local static runs once per process, so later calls skip the
    // registration.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.LiveEvents", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterLiveEventsReflection);
        return true;
    }();
    (void)registered;
}

// Assigns each slot anew, so whatever a slot held before is replaced. The services are reached
// through their Current() instances, so the slots land in the instances that are current at this
// call.
void InstallLiveEvents() {
    InstallQuestScoringView();
    // The administrator start-ups of the latest published list go to the game event system.
    CommerceServices::Current().registerAdminEventStartups = [](std::vector<std::shared_ptr<const AdminEventStartup>> startups) {
        // A list that arrives while no system exists is dropped here and not kept for later.
        if (GameEventSystem* system = GameEventSystem::Instance()) system->RegisterAdminStartups(startups);
    };

    WorldObjectServices& world = WorldObjectServices::Current();
    // Builds a new list on each call: behaviours without data are skipped, so the list holds no
    // null entries, and without a system it is empty.
    world.activeGameEvents = [] {
        std::vector<std::shared_ptr<configs::GameEventData>> events;
        if (GameEventSystem* system = GameEventSystem::Instance()) {
            for (const auto& behaviour : system->AllActiveEvents()) {
                if (behaviour->data != nullptr) events.push_back(behaviour->data);
            }
        }
        return events;
    };
    world.gameEventBehaviourEnd = [](const configs::GameEventData& gameEvent) -> std::optional<korv::Timestamp> {
        const auto behaviour = LiveEventsBehaviourOf(gameEvent);
        // A closed behaviour can still be found through the system, so it is ruled out separately;
        // both cases give no end time.
        if (behaviour == nullptr || behaviour->closed()) return std::nullopt;
        return behaviour->timeEnd();
    };
    world.openGameEventScreen = [](const configs::GameEventData& gameEvent) {
        // The screen's task is discarded, so the caller does not wait for the screen; an event
        // that is not running opens nothing.
        if (const auto behaviour = LiveEventsBehaviourOf(gameEvent)) (void)behaviour->ShowEventScreen();
    };

    // The expedition nodes follow the side list's changes.
    ExpeditionServices::Current().subscribeGameEventsChanged = [](std::function<void()> callback) {
        // The engine subscription is held through a shared pointer so that the closure below can
        // be copied and still refer to the one subscription.
        auto held = std::make_shared<engine::core::Subscription>(TemporaryEventSystem::Current().changed.Subscribe(std::move(callback)));
        // Bridges the two subscription types: running this closure resets the engine subscription,
        // which detaches the callback from `changed`.
        return korv::Subscription([held] { held->Reset(); });
    };

    HomeServices& home = HomeServices::Current();
    // The running event behind a game item: the event config itself, or a component of it.
    home.eventOfData = [](const configs::GameItem& item) -> std::shared_ptr<ITemporaryEvent> {
        if (const auto* gameEvent = dynamic_cast<const configs::GameEventData*>(&item)) return LiveEventsBehaviourOf(*gameEvent);
        return nullptr;
    };
    // Goes from the reward to its owning event and on to the running behaviour. A null reward
    // fails the cast, and a component without an owner must be stopped before the owner is
    // dereferenced.
    home.eventOfReward = [](const ISpecialReward* reward) -> std::shared_ptr<ITemporaryEvent> {
        const auto* component = dynamic_cast<const configs::GameEventComponent*>(reward);
        if (component == nullptr || component->owner() == nullptr) return nullptr;
        return LiveEventsBehaviourOf(*component->owner());
    };
    // An open event screen catches the event's points and currency in its widgets.
    home.eventScreenTarget = [](SpecialRewardType type, const ISpecialReward* reward, bool& found) -> ItemDropViewFlyTarget* {
        auto* screen = ScreenController::Current<GameEventScreen<>>();
        // Set before the early return, so the caller can tell "no event screen is open" (false,
        // null) from "the open screen has no widget for this reward" (true, null).
        found = screen != nullptr;
        if (screen == nullptr) return nullptr;
        return LiveEventsScreenTarget(*screen, type, reward);
    };
    // The running extra line's side icon: the HUD's fly target of the line's rewards.
    home.extraOfferLineTarget = [](const ISpecialReward* reward) -> ItemDropViewFlyTarget* {
        // Takes the same path from reward to owner to behaviour as eventOfReward, but then asks
        // for the extra reward line, since the icon belongs to the line and not to the event.
        const auto* component = dynamic_cast<const configs::GameEventComponent*>(reward);
        if (component == nullptr || component->owner() == nullptr) return nullptr;
        const auto behaviour = LiveEventsBehaviourOf(*component->owner());
        std::shared_ptr<GameEventExtraRewardLine> line;
        // The order of the tests matters: the behaviour is checked before it is asked, and `line`
        // is used only after TryGetSubsystem has reported success.
        if (behaviour == nullptr || !behaviour->TryGetSubsystem(line)) return nullptr;
        MainScreen* screen = MainScreen::Current();
        // The line itself is the temporary event that the icon is looked up by. Without a main
        // screen, or without an icon for the line, the reward gets no target from here.
        SideBarIconView* icon = screen != nullptr ? screen->GetEventIcon(std::static_pointer_cast<ITemporaryEvent>(line)) : nullptr;
        return icon != nullptr ? icon->flyTarget.Get() : nullptr;
    };

    InstallCartEvent();
}

}  // namespace tamrows::client
