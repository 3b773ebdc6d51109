#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/events/game_event_listener.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/runtime/build_version.h"
#include "shared/localization/plain_lkey.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

class GameEventCurrencySystem;
class GameEventData;
class GameEventStartup;
class ChainGameEventStartup;
class GameEventCustomScoringSystem;
enum class EventCurrencyType : std::int32_t;
enum class ScoringSystemType : std::int32_t;
struct OfferPurchaseEvent;

// The base of every component of a game event (start-ups, scoring systems, shops and the other
// mechanics). Its owner is always a GameEventData. Read-only after loading; its rules run inside
// the GameEvents module's requests on the profile's thread.
class GameEventComponent : public GameItemComponent {
public:
    // A suffix the authoring tool appends to the component's display name.
    std::optional<std::string> displayNameExtra;

    // The claim request: fails with "Cannot claim reward for this component" unless a kind
    // supports it.
    virtual void ClaimReward() const;
    // The end of the run: what the component awards or converts goes into `response`; the base has
    // nothing to do and answers a completed task.
    virtual korv::Task<> EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const;
    // The start of a run (after the event's DoStart); the base does nothing.
    virtual void EventStarted(GameEventProgress& progress) const;
    // True makes the client mark the event as having something to collect; the base: false.
    virtual bool NeedShowExclamationMark() const;
    // The component interaction request: fails with "Cannot interact with this component" unless
    // a kind supports it.
    virtual void Interact(const InteractWithComponent& request) const;

    // The owning event; null while orphaned or owned by something else.
    GameEventData* owner() const noexcept;
    // The current player's record of the owner, false (and null) when there is none.
    bool GetProgress(GameEventProgress*& progress) const;
    // The owner's GetStartup for the current player's record; null (and a null record) without one.
    std::shared_ptr<GameEventStartup> GetCurrentStartup(GameEventProgress*& progress) const;
    // The component's storage slot in the current player's record of the owner. With
    // `mustBeActive` the record must exist and be Active, else the rule fails with "Game event " +
    // the owner's name + " is not active". A missing slot is created empty only while the record is
    // Active, otherwise null; without `mustBeActive` a missing record gives null.
    korv::AnyObjectWrapper* GetComponentStorage(bool mustBeActive) const;
    // The slot's value, created as an empty T when the slot holds nothing; null without a slot.
    template <class T>
    T* GetComponentStorageOrCreateEmpty(bool mustBeActive) const {
        korv::AnyObjectWrapper* slot = GetComponentStorage(mustBeActive);
        return slot ? &slot->GetOrCreateNew<T>() : nullptr;
    }
    // The slot's value without creating anything; false (and null) when there is none.
    template <class T>
    bool TryGetComponentStorage(T*& storage) const {
        korv::AnyObjectWrapper* slot = GetComponentStorage(false);
        storage = slot ? slot->TryGetPtr<T>() : nullptr;
        return storage != nullptr;
    }
    // This component as held by its owner (shares ownership with the loaded configuration); null
    // without an owning event.
    std::shared_ptr<GameEventComponent> SharedFromOwner() const;

    BOOST_DESCRIBE_CLASS(GameEventComponent, (GameItemComponent), (displayNameExtra), (), ())
};

// The empty base of every per-player storage record of an event or an event component; each kind
// is stored in an object wrapper of the event's progress record.
class GameEventStorage {
public:
    virtual ~GameEventStorage() = default;

    BOOST_DESCRIBE_CLASS(GameEventStorage, (), (), (), ())
};

// One offer scheduled inside a running event: which offer, for how long, and the conditions of
// its start. Plain config data.
class GameEventOfferStartup {
public:
    // The offer to start.
    std::shared_ptr<OfferBase> offer;
    // The version number handed to the offer's start.
    std::int32_t version = 0;
    // The length of one run; zero means 12 hours.
    korv::Duration duration;
    // The screen style of the offer; empty or null: the offer's own.
    std::optional<std::string> style;
    // Group number 0 to 31: at most one offer of a group runs at a time.
    std::int32_t uniquenessGroup = 0;
    // The node that must be completed before the offer starts; null: none.
    std::shared_ptr<ExpeditionNode> node;
    korv::Duration eventTimeLeft;
    korv::Duration minTimeAfterAnotherOffer;
    korv::Duration timeBeforeEventLeft;
    bool canContinueAfterEventFinished = false;
    bool onlyIfNotPayedDuringEvent = false;
    // When set, the offer does not start while the player holds more than its amount.
    ItemStack startupLimit;
    korv::Duration repeatableAfter;
    korv::Duration repeatableAfterPurchase;
    // The maximum number of runs; 0: unlimited.
    std::int32_t repeatCount = 0;
    std::int32_t minEnergy = 0;
    korv::Duration offerEndLimit;
    // Awarded in addition when the offer is bought while the event runs.
    std::vector<ItemStack> extraRewards;
    std::int32_t minPaymentGroup = 0;
    // 0: no maximum.
    std::int32_t maxPaymentGroup = 0;

    // A field-by-field copy.
    std::shared_ptr<GameEventOfferStartup> Duplicate() const { return std::make_shared<GameEventOfferStartup>(*this); }

    BOOST_DESCRIBE_CLASS(GameEventOfferStartup, (),
                         (offer, version, duration, style, uniquenessGroup, node, eventTimeLeft, minTimeAfterAnotherOffer,
                          timeBeforeEventLeft, canContinueAfterEventFinished, onlyIfNotPayedDuringEvent, startupLimit,
                          repeatableAfter, repeatableAfterPurchase, repeatCount, minEnergy, offerEndLimit, extraRewards,
                          minPaymentGroup, maxPaymentGroup),
                         (), ())
};

// A time-limited game event: a container of GameEventComponent whose components say when it
// launches, how it scores and which mechanics it has. Event kinds derive from it and override the
// virtual rules. Read-only after loading; the rules run inside the GameEvents module's requests
// (or for display) on the profile's thread against the current player's record. It observes the
// offer purchases made while it runs (CheckEvent).
class GameEventData : public ComponentContainer<GameEventComponent>, public IGameEventEventListener<OfferPurchaseEvent> {
public:
    // The push text announcing the event's start.
    korv::localization::Lkey<> startEventPush;
    // The client shows the event's screen by itself after this long since it last did.
    korv::Duration screenShowCooldown = korv::Duration::Hours(1);
    // Played when the event starts; unset: none.
    Cutscene startingCutscene;
    // The offers the event runs while active.
    std::vector<GameEventOfferStartup> offers;
    // The visual of the event's quest view (a scene-node template).
    AssetReference<> questViewSceneNode;
    // The node that must be completed before the event may launch; null: none.
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::int32_t minLevel = 10;
    // 0: no maximum.
    std::int32_t maxLevel = 0;
    // The editions in which the event exists; all bits by default.
    korv::BuildVersion::Build eventBuildAvailability = static_cast<korv::BuildVersion::Build>(-1);

    // Authoring and bundle-building hook: removes nothing at run time.
    virtual void FilterReferences(korv::Timestamp time, std::vector<AssetReference<>>& references) const;
    // An offer bought while the run is active: every entry of GetOffers(progress.startup), in
    // order, that names the bought offer and has extraRewards awards them within the purchase's
    // transaction and sets `changed`; several matching entries each award.
    void CheckEvent(GameEventProgress& progress, const OfferPurchaseEvent& data, bool& changed) const override;
    // True: the client shows the event among the HUD's side icons.
    virtual bool hudIcon() const { return true; }
    // The event-level launch requirement: with a running new-player experience that accepts the
    // event, the edition, the experience's node for it and `prerequisite`; otherwise the edition,
    // maxLevel, minLevel and `prerequisite`. The first that blocks wins.
    virtual Requirement GetBaseRequirement() const;
    // The start of a run, after the start-up wrote its fields; event kinds initialise their storage
    // here. The base does nothing.
    virtual void DoStart(GameEventProgress& progress) const;
    // Fail with "Unable to claim reward for this event" unless a kind supports them.
    virtual void ClaimReward(GameEventProgress& progress) const;
    virtual void UpdateEvent(GameEventProgress& progress) const;
    // Fails with "Unable to interact with this event" unless a kind supports it.
    virtual void Interact(GameEventProgress& progress, const struct Interact& request) const;
    // The end of a run, after every component's; the base does nothing.
    virtual void EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const;
    // Whether the event exists for the current player for this start-up; the base: true.
    virtual bool EventExistsForCurrentPlayer(const GameEventStartup& startup) const;
    // The score of a custom scoring system; the base: 0.
    virtual std::int32_t GetCustomScore(const GameEventCustomScoringSystem& system) const;

    // The current player's record of this event, or null.
    GameEventProgress* progress(bool readOnly = true) const;
    // The event-level storage: creates the slot's value as an empty T when it holds nothing; null
    // without a record.
    template <class T>
    T* GetStorage() const {
        GameEventProgress* record = progress(false);
        return record ? &record->extra.GetOrCreateNew<T>() : nullptr;
    }
    // The event-level storage when the record and a value exist; false (and null) otherwise. Never
    // creates anything.
    template <class T>
    bool TryGetStorage(T*& storage) const {
        GameEventProgress* record = progress();
        storage = record ? record->extra.TryGetPtr<T>() : nullptr;
        return storage != nullptr;
    }
    // The start-up that launched the record's run: the stored one, else the first start-up whose
    // launch id equals the record's relaunchId, else null.
    std::shared_ptr<GameEventStartup> GetStartup(const GameEventProgress& record) const;
    // The offers of a run launched by `startup` (null: none): an applying A/B replacement for the
    // start-up, else a chain start-up's non-empty overrideOffers, else the event's offers.
    const std::vector<GameEventOfferStartup>& GetOffers(const GameEventStartup* startup) const;
    // The earliest upcoming dated start (calendar and periodic start-ups the module would start),
    // the later component winning ties; (null, Never) without one.
    std::pair<std::shared_ptr<GameEventStartup>, korv::Timestamp> GetNextCalendarStartup() const;
    // The first chain start-up, in component order, that the module would start now; null.
    std::shared_ptr<ChainGameEventStartup> GetAvailableChainStartup() const;
    // The first component of type T whose systemType is `type`, else the first of type T; null.
    template <class T>
    std::shared_ptr<T> GetScoringSystem(ScoringSystemType type) const {
        const auto& systems = GetComponents<T>();
        for (const auto& system : systems) {
            if (system->systemType == type) return system;
        }
        return systems.empty() ? nullptr : systems.front();
    }
    // The first currency component whose currencyType is `type`, else the first one; null.
    std::shared_ptr<GameEventCurrencySystem> GetCurrencySystem(EventCurrencyType type) const;
    // None when the running edition shares a bit with eventBuildAvailability, else a fixed block
    // without text.
    Requirement BuildRequirement() const;
    // True when every start-up is a calendar start-up whose endDate plus 30 days is not after
    // `time` (no start-ups: true); any other kind of start-up: false.
    bool IsPassedEvent(korv::Timestamp time) const;

    BOOST_DESCRIBE_CLASS(GameEventData, (ComponentContainer<GameEventComponent>),
                         (startEventPush, screenShowCooldown, startingCutscene, offers, questViewSceneNode, prerequisite, minLevel, maxLevel,
                          eventBuildAvailability),
                         (), ())
};

// Hands a module event to a running event's listeners in the module's order: the event config
// when it listens to T, then when it observes every event, then each component likewise, in
// component order; `changed` collects what they report. The GameEvents module calls it for every
// Active record.
template <class T>
void DeliverToGameEvent(const GameEventData& event, GameEventProgress& progress, const T& data, bool& changed) {
    const korv::ServerEvent untyped(std::type_index(typeid(T)), &data);
    const auto deliver = [&](const auto* config) {
        if (const auto* listener = dynamic_cast<const IGameEventEventListener<T>*>(config)) listener->CheckEvent(progress, data, changed);
        if (const auto* observer = dynamic_cast<const IGameEventAllEventObserver*>(config)) observer->CheckEvent(progress, untyped, changed);
    };
    deliver(&event);
    for (const auto& component : event.elements) deliver(component.get());
}

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ComponentContainer<tamrows::configs::GameEventComponent>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventComponent)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventOfferStartup)
