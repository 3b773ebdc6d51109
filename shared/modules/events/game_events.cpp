/*
 * Keeps the player's event records and decides when a start-up may run, starts runs, and passes
 * server events on to the events that are running. Both a parallel start and any other common
 * start go through DoStartGameEvent, which resets the record before the start-up, the event and
 * its components write to it. Queries compare a start-up's launch id with the record's relaunchId
 * to tell old runs from new ones. Event types are matched to typed listeners through one
 * process-wide table filled at start-up, while the records belong to the module and change on the
 * profile's thread.
 */
#include "shared/modules/events/game_events.h"

#include <map>
#include <utility>

#include <boost/describe/enum_to_string.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_base.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using configs::GameEventData;
using configs::GameEventProgress;
using configs::GameEventProgressState;
using configs::GameEventStartup;

namespace {

// A function-local static is built on first use, so registration does not depend on the order in
// which source files are initialized. The map has no lock of its own: writes belong to start-up,
// and afterwards it is only read.
std::map<std::type_index, GameEvents::EventDelivery>& Deliveries() {
    static std::map<std::type_index, GameEvents::EventDelivery> deliveries;
    return deliveries;
}

// The all-event observers among the event config and its components, in the module's order, for
// an event type no typed listener is registered for.
void DeliverToAllEventObservers(const GameEventData& gameEvent, GameEventProgress& progress, const korv::ServerEvent& event,
                                bool& changed) {
    if (const auto* observer = dynamic_cast<const configs::IGameEventAllEventObserver*>(&gameEvent)) {
        observer->CheckEvent(progress, event, changed);
    }
    for (const auto& component : gameEvent.elements) {
        // A dynamic_cast of a null pointer gives null, so empty component slots are skipped
        // without a separate check.
        if (const auto* observer = dynamic_cast<const configs::IGameEventAllEventObserver*>(component.get())) {
            observer->CheckEvent(progress, event, changed);
        }
    }
}

}  // namespace

void GameEvents::RegisterEventDelivery(std::type_index type, EventDelivery delivery) { Deliveries()[type] = std::move(delivery); }

// Null means no typed delivery exists for this type. The returned pointer stays valid when other
// types are added later, because std::map does not move its elements.
const GameEvents::EventDelivery* GameEvents::FindEventDelivery(std::type_index type) {
    const auto& deliveries = Deliveries();
    const auto found = deliveries.find(type);
    return found == deliveries.end() ? nullptr : &found->second;
}

// The raw pointer stays good after the local shared_ptr goes away because the collection still
// owns the record. It must not be kept past a change that replaces or removes the entry. A missing
// entry and an entry holding null both give null.
GameEventProgress* GameEvents::GetProgress(const GameEventData& gameEvent) const {
    std::shared_ptr<GameEventProgress> record;
    return events.TryGetValue(gameEvent.itemId, record) ? record.get() : nullptr;
}

bool GameEvents::IsActive(const GameEventData& gameEvent) const {
    const GameEventProgress* record = GetProgress(gameEvent);
    return record && record->state == GameEventProgressState::Active;
}

// With relaunchId 3, a start-up whose launch id is 2 has started whatever the state, one with
// launch id 3 has started unless the state is None, and one with launch id 4 has not. Without an
// owner or a record the answer is false.
bool GameEvents::HasStarted(const GameEventStartup& startup) const {
    const GameEventData* owner = startup.owner();
    const GameEventProgress* record = owner ? GetProgress(*owner) : nullptr;
    if (!record) return false;
    const std::int32_t launchId = startup.GetLaunchId(record);
    return launchId < record->relaunchId || (launchId == record->relaunchId && record->state != GameEventProgressState::None);
}

bool GameEvents::IsStartupPossible(const GameEventStartup& startup) const {
    const GameEventData* gameEvent = startup.owner();
    if (!gameEvent) return false;
    const GameEventProgress* record = GetProgress(*gameEvent);
    // With relaunchId 3, launch ids up to 3 are refused and 4 passes on to the next checks. An
    // event that has no record skips both record checks.
    if (record && record->relaunchId >= startup.GetLaunchId(record)) return false;
    if (record && record->state == GameEventProgressState::Active) return false;
    if (dynamic_cast<const configs::TimepressingExpeditionEventData*>(gameEvent)) {
        // Only one chain start-up may be running at a time across all events, so a single Active
        // record begun by one blocks this start.
        if (dynamic_cast<const configs::ChainGameEventStartup*>(&startup)) {
            for (const auto& [other, otherRecord] : events) {
                if (otherRecord && otherRecord->state == GameEventProgressState::Active &&
                    dynamic_cast<const configs::ChainGameEventStartup*>(otherRecord->startup.get())) {
                    return false;
                }
            }
        }
        const configs::TimepressingEventChain* chain = configs::TimepressingEventChain::Instance();
        // While the player is on the chain, calendar and periodic start-ups must not overlap it: a
        // start before the chain's end is refused, a start exactly at the end is allowed.
        if (chain && chain->IsPlayerOnChain()) {
            const korv::Timestamp end = chain->GetEndTime();
            if (const auto* calendar = dynamic_cast<const configs::CalendarGameEventStartup*>(&startup)) {
                if (calendar->startDate < end) return false;
            }
            if (const auto* periodic = dynamic_cast<const configs::PeriodicGameEventStartup*>(&startup)) {
                if (periodic->GetNextTimeStart() < end) return false;
            }
        }
    }
    return configs::ABTestActionEventStartup::CorrectStartable(startup, startup.startable());
}

// Entries without a record come out as null pointers, so callers have to check each element.
std::vector<GameEventProgress*> GameEvents::Records() const {
    std::vector<GameEventProgress*> records;
    for (const auto& [gameEvent, record] : events) records.push_back(record.get());
    return records;
}

std::optional<std::string> GameEvents::TimepressingStartupName(korv::ItemId scene) const {
    return configs::TimepressingStartupName(*this, scene);
}

bool GameEvents::CanStartParallelEvent() const {
    for (const auto& [gameEvent, record] : events) {
        if (!record || record->state != GameEventProgressState::Active) continue;
        // An entry without its event leaves the start-up null, the cast then yields null, and the
        // answer is false: an Active run that cannot be identified blocks parallel starts.
        const std::shared_ptr<GameEventStartup> startup = gameEvent ? gameEvent->GetStartup(*record) : nullptr;
        if (!dynamic_cast<const configs::CalendarGameEventStartup*>(startup.get())) return false;
    }
    return true;
}

std::shared_ptr<GameEventStartup> GameEvents::TryStartParallelEvent(configs::StartGameEventType type,
                                                                    const GameEventStartup* requestedFrom) {
    if (!CanStartParallelEvent()) return nullptr;
    configs::ItemsMap* map = configs::ItemsMap::Instance();
    if (!map) return nullptr;
    std::shared_ptr<configs::ParallelGameEventStartup> chosen;
    korv::Timestamp chosenTime;
    for (const auto& candidate : map->Current().parallelStartups) {
        auto startup = std::dynamic_pointer_cast<configs::ParallelGameEventStartup>(candidate);
        if (!startup || !startup->enabled || !startup->owner()) continue;
        const GameEventProgress* record = GetProgress(*startup->owner());
        // Time 0 makes an event without a record sort ahead of those started at later times. For
        // example, candidates with times 500, 200 and 200 and priorities 9, 1 and 5 lead to the
        // third: 200 beats 500, then priority 5 beats 1. With equal priorities too, the earlier
        // candidate in the list stays.
        const korv::Timestamp time = record ? record->timeStart : korv::Timestamp(0);
        if (!chosen || time < chosenTime || (time == chosenTime && chosen->priority < startup->priority)) {
            chosen = std::move(startup);
            chosenTime = time;
        }
    }
    if (!chosen) return nullptr;
    DoStartGameEvent(*chosen, type, nullptr, requestedFrom);
    return chosen;
}

// The order matters: the record is made Active, emptied and given its start-up before any rule
// code runs, so the start-up, DoStart and EventStarted all see a clean record of the new run.
// Statistics and offer resets follow once the run is set up.
GameEventProgress& GameEvents::DoStartGameEvent(const GameEventStartup& startup, configs::StartGameEventType type,
                                                const configs::GameEventStartParameters* startParameters,
                                                const GameEventStartup* startedFrom) {
    const GameEventData* owner = startup.owner();
    if (!owner) throw korv::NullReferenceException("The start-up belongs to no game event");
    const GameEventData& gameEvent = *owner;
    std::shared_ptr<GameEventProgress> record;
    if (!events.TryGetValue(gameEvent.itemId, record) || !record) {
        record = std::make_shared<GameEventProgress>();
        // The start-up gives only a const pointer to its event, while the collection is keyed by a
        // shared reference, so the config is fetched again by its item id.
        events.Set(configs::GameData::Get<GameEventData>(gameEvent.itemId, true), record);
    }
    record->state = GameEventProgressState::Active;
    record->extra = korv::AnyObjectWrapper();
    record->comps.Clear();
    // Each component gets an empty storage under its fileId, which discards whatever an earlier
    // run left there. All storages exist before the first EventStarted call.
    for (const auto& component : gameEvent.elements) {
        if (component) record->comps.Set(component->fileId, std::make_shared<korv::AnyObjectWrapper>());
    }
    // The record shares ownership of the start-up, so later calls can still ask which kind of
    // start-up began the run.
    record->startup = std::dynamic_pointer_cast<GameEventStartup>(startup.SharedFromOwner());
    startup.StartGameEvent(*record, startParameters);
    gameEvent.DoStart(*record);
    for (const auto& component : gameEvent.elements) {
        if (component) component->EventStarted(*record);
    }

    const configs::TimepressingEventChain* chain = configs::TimepressingEventChain::Instance();
    std::string source(boost::describe::enum_to_string(type, ""));
    StatEvent("Event", "Game event start", false, 1)
        .SetItem(gameEvent.itemId)
        .SetItemExtra(static_cast<std::int32_t>(startup.fileId))
        .SetSource(source, startedFrom && startedFrom->owner() ? startedFrom->owner()->itemId : korv::ItemId::None,
                   startedFrom ? startedFrom->fileId : korv::FileId::None)
        .SetChainInfo(chain && chain->IsPlayerOnChain(), chainName, chain ? chain->GetIndex(&startup) : -1)
        .Send();

    if (configs::IOfferFacts* offers = configs::IOfferFacts::Current(false)) {
        for (const auto& entry : gameEvent.GetOffers(&startup)) {
            if (entry.offer) offers->ResetOffer(*entry.offer);
        }
    }
    return *record;
}

GameEventProgress& GameEvents::RequireActive(const GameEventData* gameEvent) const {
    GameEventProgress* record = gameEvent ? GetProgress(*gameEvent) : nullptr;
    // The dereference below relies on Fail not returning.
    if (!record || record->state != GameEventProgressState::Active) korv::RequestBase<void>::Fail("Event is not active");
    return *record;
}

// A null component becomes a null event, which ends in the same failure as an inactive one.
GameEventProgress& GameEvents::RequireActive(const configs::GameEventComponent* component) const {
    return RequireActive(component ? component->owner() : nullptr);
}

void GameEvents::Event(const korv::ServerEvent& event, bool& changed) {
    const EventDelivery* delivery = FindEventDelivery(event.Type());
    // Over a snapshot: an observer may start or complete events.
    std::vector<std::pair<std::shared_ptr<GameEventData>, std::shared_ptr<GameEventProgress>>> active;
    // The copied shared pointers also keep each event and record alive during delivery. An event
    // started by an observer is not in the list and does not receive the server event that started
    // it.
    for (const auto& [gameEvent, record] : events) {
        if (gameEvent && record && record->state == GameEventProgressState::Active) active.emplace_back(gameEvent, record);
    }
    for (const auto& [gameEvent, record] : active) {
        if (delivery) {
            (*delivery)(*gameEvent, *record, event, changed);
        } else {
            DeliverToAllEventObservers(*gameEvent, *record, event, changed);
        }
    }
}

std::shared_ptr<korv::GameItemOrComponent> GameEvents::GetPurchasableComponent(const IPurchaseData* purchase) const {
    return configs::GameEventPurchases::GetPurchasableComponent(purchase);
}

bool GameEvents::CalculatePreProcessInfo(const IPurchaseData* purchase, configs::PaymentPreProcessInfo& info) const {
    return configs::GameEventPurchases::CalculatePreProcessInfo(purchase, info);
}

bool GameEvents::OnPurchase(const IPurchaseData* purchase, const TransactionInfo& transaction,
                            configs::PaymentPreProcessInfo& info) const {
    return configs::GameEventPurchases::OnPurchase(purchase, transaction, info);
}

void GameEvents::ServerCreate() {
    // Has to come before the framework's creation: that step validates, and Validate computes the
    // shift only while it still holds MAX.
    chainShift = korv::Duration::MAX;
    korv::Module<GameEvents>::ServerCreate();
}

void GameEvents::Validate() {
    for (const auto& [gameEvent, record] : events) {
        if (!record) continue;
        if (dynamic_cast<const configs::ChainGameEventStartup*>(record->startup.get())) record->relaunchId = 0;
        if (record->state != GameEventProgressState::Active) {
            // Only an Active run keeps its component storages, so code reading them must first
            // make sure the event is Active, as RequireActive does.
            if (record->comps.Count() != 0) record->comps.Clear();
            record->extra.Clear();
        }
    }
    const configs::TimepressingEventChain* chain = configs::TimepressingEventChain::Instance();
    // An absent name and an empty one are treated alike; a name already chosen is kept.
    if (chain && chainName.value_or("").empty()) chainName = chain->GetEventChainName();
    korv::Profile* profile = korv::Profile::current();
    // MAX marks a shift not yet computed. Without a chain or a current profile it stays MAX, so a
    // later Validate can still fill it; once computed from the player's creation time it is not
    // recomputed here.
    if (chain && profile && chainShift == korv::Duration::MAX) {
        chainShift = chain->ComputeChainShift(profile->GetModule<Status>(true).created, chain->GetChainItems());
    }
    korv::Module<GameEvents>::Validate();
}

}  // namespace tamrows::modules
