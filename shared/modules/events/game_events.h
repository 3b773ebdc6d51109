#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/response.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"
#include "shared/profile/game_events.h"

// The shop's buy request carries the item bought by value (its price, purchase and rewards), so the
// item must travel in the request's document: without this the request reaches the server with no
// item, and the shop, finding none of its own, sells nothing.
template <>
struct korv::SerializationTraits<tamrows::configs::GameEventShopSystem::ShopItem> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::modules {

// The record of every event the player ever started, keyed by the event config (stored under its
// item id text). A stored entry whose event no longer exists is dropped at load; each record learns
// its event through SetKey.
class GameEventRecords : public configs::ItemCollection<configs::GameEventData, std::shared_ptr<configs::GameEventProgress>> {
public:
    GameEventRecords() : ItemCollection(true) {}
};

// The answer to a parallel start: the start-up it started, null when none.
class StartParallelEventResponse : public korv::Response {
public:
    std::shared_ptr<configs::GameEventStartup> startedGameEvent;

    BOOST_DESCRIBE_CLASS(StartParallelEventResponse, (korv::Response), (startedGameEvent), (), ())
};

// The answer to a leaderboard place query: the player's confirmed place, 0 for none.
class LeaderboardPlaceResponse : public korv::Response {
public:
    std::int32_t place = 0;

    BOOST_DESCRIBE_CLASS(LeaderboardPlaceResponse, (korv::Response), (place), (), ())
};

// The player's side of every time-limited game event: one record per event, the start of a run
// through one of its start-ups, the player actions handed to the event's or a component's rules,
// server events handed to the running events and their components, the completion of a run, the
// player's place on the time-pressing chain and the leaderboard tier. The event rules read it
// through configs::IGameEventsFacts, the statistics through ITimepressingStartupFacts. A profile
// module: changed inside requests on the profile's thread.
class GameEvents : public korv::Module<GameEvents>,
                   public configs::IGameEventsFacts,
                   public ITimepressingStartupFacts,
                   public korv::IAllEventsObserver {
public:
    using GameEventCompletionResponse = configs::GameEventCompletionResponse;
    using LeaderboardResponse = configs::LeaderboardResponse;

    GameEventRecords events;
    // The player's tier for event leaderboards.
    std::int32_t leaderboardTier = 0;
    // The time-pressing chain the player follows; empty: not chosen yet.
    std::optional<std::string> chainName;
    // The player's shift along the chain; Duration::MAX until computed.
    korv::Duration chainShift;

    // Queries (configs::IGameEventsFacts) ---------------------------------------------------------
    configs::GameEventProgress* GetProgress(const configs::GameEventData& gameEvent) const override;
    std::int32_t GetLeaderboardTier() const override { return leaderboardTier; }
    void SetLeaderboardTier(std::int32_t tier) override { leaderboardTier = tier; }
    std::optional<std::string> GetChainName() const override { return chainName; }
    korv::Duration GetChainShift() const override { return chainShift; }
    // A record exists and is Active.
    bool IsActive(const configs::GameEventData& gameEvent) const override;
    // A record of the start-up's event exists and the start-up's launch id for it is below the
    // record's relaunchId, or equal while the record is Active or Completed.
    bool HasStarted(const configs::GameEventStartup& startup) const override;
    // False when the record's relaunchId already reached the start-up's launch id or the record is
    // Active; for a time-pressing event the chain's rules; then the start-up's startable flag as the
    // player's A/B tests correct it.
    bool IsStartupPossible(const configs::GameEventStartup& startup) const override;
    std::vector<configs::GameEventProgress*> Records() const override;
    std::optional<std::string> TimepressingStartupName(korv::ItemId scene) const override;

    // Parallel events -----------------------------------------------------------------------------
    // False as soon as an Active record has no resolvable start-up or one that is not a calendar
    // start-up; true otherwise (also with nothing Active).
    bool CanStartParallelEvent() const;
    // When a parallel start is allowed: the enabled parallel start-up of the items cache in force
    // whose event started longest ago (never started first, ties to the higher priority), started
    // by the common start; null when none starts.
    std::shared_ptr<configs::GameEventStartup> TryStartParallelEvent(configs::StartGameEventType type,
                                                                    const configs::GameEventStartup* requestedFrom) override;

    // Runs ------------------------------------------------------------------------------------------
    // The common start: the record (made when missing) becomes Active with fresh storages and
    // remembers the start-up; the start-up writes its start, then the event's DoStart and every
    // component's EventStarted; "Game event start" is sent and the run's offers are reset.
    configs::GameEventProgress& DoStartGameEvent(const configs::GameEventStartup& startup, configs::StartGameEventType type,
                                                 const configs::GameEventStartParameters* startParameters,
                                                 const configs::GameEventStartup* startedFrom);
    // The record of the event when it is Active; fails with "Event is not active" otherwise.
    configs::GameEventProgress& RequireActive(const configs::GameEventData* gameEvent) const;
    // The same for the owner event of a component.
    configs::GameEventProgress& RequireActive(const configs::GameEventComponent* component) const;

    // Hands the event to every Active record's event config and components, records in collection
    // order: typed listeners of the event types registered with RegisterEventType, and the
    // all-event observers.
    void Event(const korv::ServerEvent& event, bool& changed) override;
    // Makes the event configs and components that listen to T (IGameEventEventListener<T>) receive
    // it. Start-up thread, before requests run.
    template <class T>
    static void RegisterEventType() {
        RegisterEventDelivery(std::type_index(typeid(T)), [](const configs::GameEventData& gameEvent, configs::GameEventProgress& progress,
                                                             const korv::ServerEvent& event, bool& changed) {
            configs::DeliverToGameEvent(gameEvent, progress, *event.As<T>(), changed);
        });
    }

    // Purchases inside events (configs::GameEventPurchases over this module's records).
    std::shared_ptr<korv::GameItemOrComponent> GetPurchasableComponent(const IPurchaseData* purchase) const;
    bool CalculatePreProcessInfo(const IPurchaseData* purchase, configs::PaymentPreProcessInfo& info) const;
    bool OnPurchase(const IPurchaseData* purchase, const TransactionInfo& transaction, configs::PaymentPreProcessInfo& info) const;

    // Life cycle ----------------------------------------------------------------------------------
    // chainShift = Duration::MAX, then the framework's creation (which validates).
    void ServerCreate() override;
    // Chain records get relaunchId 0; records that are not Active lose their storages; the chain
    // name and shift are filled when missing.
    void Validate() override;

    // Requests ----------------------------------------------------------------------------------------
    class StartGameEvent : public Request<> {
    public:
        std::shared_ptr<configs::GameEventStartup> startup;
        // Null when the client sends none (an administrator start-up needs them).
        std::shared_ptr<configs::GameEventStartParameters> startParameters;
        void Process(GameEvents& module) override;
        BOOST_DESCRIBE_CLASS(StartGameEvent, (Request<>), (startup, startParameters), (), ())
    };
    class StopGameEvent : public AsyncRequest<GameEventCompletionResponse> {
    public:
        std::shared_ptr<configs::GameEventData> gameEvent;
        korv::Task<void> Process(GameEvents& module, GameEventCompletionResponse& response) override;
        BOOST_DESCRIBE_CLASS(StopGameEvent, (AsyncRequest<GameEventCompletionResponse>), (gameEvent), (), ())
    };
    class StartParallelEvent : public Request<StartParallelEventResponse> {
    public:
        std::shared_ptr<configs::GameEventData> source;
        void Process(GameEvents& module, StartParallelEventResponse& response) override;
        BOOST_DESCRIBE_CLASS(StartParallelEvent, (Request<StartParallelEventResponse>), (source), (), ())
    };
    class UpdateEvent : public Request<> {
    public:
        std::shared_ptr<configs::GameEventData> gameEvent;
        void Process(GameEvents& module) override;
        BOOST_DESCRIBE_CLASS(UpdateEvent, (Request<>), (gameEvent), (), ())
    };
    class Interact : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::GameEventData> gameEvent;
        std::optional<std::string> action;
        std::int32_t p = 0;
        std::int32_t p2 = 0;
        std::int32_t cash = 0;
        korv::AnyObjectWrapper x;
        void Process(GameEvents& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Interact, (Request<Inventory::RewardsResponse>), (gameEvent, action, p, p2, cash, x), (), ())
    };
    class ClaimReward : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::GameEventComponent> component;
        void Process(GameEvents& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(ClaimReward, (Request<Inventory::RewardsResponse>), (component), (), ())
    };
    class InteractWithComponent : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::GameEventComponent> component;
        std::int32_t p = 0;
        void Process(GameEvents& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(InteractWithComponent, (Request<Inventory::RewardsResponse>), (component, p), (), ())
    };
    // The battle-pass, shop and random-shop requests require the event Active like the others:
    // outside a run the component storages are null.
    class CollectBattlePassReward : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::GameEventBattlePassSystem> system;
        std::int32_t step = 0;
        bool paid = false;
        void Process(GameEvents& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectBattlePassReward, (Request<Inventory::RewardsResponse>), (system, step, paid), (), ())
    };
    class Buy : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::GameEventShopSystem> shop;
        configs::GameEventShopSystem::ShopItem shopItem;
        void Process(GameEvents& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Buy, (Request<Inventory::RewardsResponse>), (shop, shopItem), (), ())
    };
    class BuyRandomShop : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::GameEventRandomShopSystem> shop;
        std::int32_t element = 0;
        void Process(GameEvents& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(BuyRandomShop, (Request<Inventory::RewardsResponse>), (shop, element), (), ())
    };
    class RefreshRandomShop : public Request<> {
    public:
        std::shared_ptr<configs::GameEventRandomShopSystem> shop;
        std::int32_t cash = 0;
        void Process(GameEvents& module) override;
        BOOST_DESCRIBE_CLASS(RefreshRandomShop, (Request<>), (shop, cash), (), ())
    };
    class MarkGameEventTutorialAsViewed : public Request<> {
    public:
        std::shared_ptr<configs::GameEventData> evt;
        std::int32_t tutorialIndex = 0;
        void Process(GameEvents& module) override;
        BOOST_DESCRIBE_CLASS(MarkGameEventTutorialAsViewed, (Request<>), (evt, tutorialIndex), (), ())
    };
    class GetLeaderboardPlace : public AsyncRequest<LeaderboardPlaceResponse> {
    public:
        std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards;
        korv::Task<void> Process(GameEvents& module, LeaderboardPlaceResponse& response) override;
        BOOST_DESCRIBE_CLASS(GetLeaderboardPlace, (AsyncRequest<LeaderboardPlaceResponse>), (leaderboards), (), ())
    };
    class GetLeaderboards : public AsyncRequest<LeaderboardResponse> {
    public:
        std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboard;
        korv::Task<void> Process(GameEvents& module, LeaderboardResponse& response) override;
        BOOST_DESCRIBE_CLASS(GetLeaderboards, (AsyncRequest<LeaderboardResponse>), (leaderboard), (), ())
    };

    BOOST_DESCRIBE_CLASS(GameEvents, (), (events, leaderboardTier, chainName, chainShift), (), ())

    // Hands a module event of one registered type to a running event's listeners.
    using EventDelivery =
        std::function<void(const configs::GameEventData&, configs::GameEventProgress&, const korv::ServerEvent&, bool&)>;

private:
    static void RegisterEventDelivery(std::type_index type, EventDelivery delivery);
    static const EventDelivery* FindEventDelivery(std::type_index type);
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::GameEvents)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::StartParallelEventResponse)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::LeaderboardPlaceResponse)
#define TAMROWS_GAME_EVENTS_REQUEST_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::GameEvents::Name)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(StartGameEvent)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(StopGameEvent)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(StartParallelEvent)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(UpdateEvent)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(Interact)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(ClaimReward)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(InteractWithComponent)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(CollectBattlePassReward)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(Buy)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(BuyRandomShop)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(RefreshRandomShop)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(MarkGameEventTutorialAsViewed)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(GetLeaderboardPlace)
TAMROWS_GAME_EVENTS_REQUEST_TRAITS(GetLeaderboards)
#undef TAMROWS_GAME_EVENTS_REQUEST_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEventRecords)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::Buy)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::BuyRandomShop)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::ClaimReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::CollectBattlePassReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::GetLeaderboardPlace)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::GetLeaderboards)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::Interact)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::InteractWithComponent)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::MarkGameEventTutorialAsViewed)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::RefreshRandomShop)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::StartGameEvent)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::StartParallelEvent)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::StopGameEvent)
KORV_EXTERN_SERIALIZER(tamrows::modules::GameEvents::UpdateEvent)
KORV_EXTERN_SERIALIZER(tamrows::modules::LeaderboardPlaceResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::StartParallelEventResponse)
