/*
 * Supplies the default rules of events and their components, and finds the current player's state
 * for them. That state is not in these const configuration objects but in a progress record, which
 * an event gets from the events facts and a component reaches through its owner, using its fileId
 * as the key of its storage slot. Defaults for claiming, updating and interacting fail, so a kind
 * has to override them to support the request, while the start and completion hooks do nothing.
 * The remaining methods pick start-ups, offers, currencies and launch requirements from the
 * configuration.
 */
#include "shared/configs/live/events/game_event_data.h"

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/detail/first_blocking.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/profile.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

// Component rules --------------------------------------------------------------------------------

void GameEventComponent::ClaimReward() const { ExceptionExtensions::Fail(this, "Cannot claim reward for this component"); }

korv::Task<> GameEventComponent::EventCompleted(GameEventProgress&, GameEventCompletionResponse&) const {
    return korv::Task<>::Completed();
}

void GameEventComponent::EventStarted(GameEventProgress&) const {}

bool GameEventComponent::NeedShowExclamationMark() const { return false; }

void GameEventComponent::Interact(const InteractWithComponent&) const {
    ExceptionExtensions::Fail(this, "Cannot interact with this component");
}

// Hides the base class's member of the same name, hence the qualified access. The cast gives null
// both for no owner and for an owner that is not an event.
GameEventData* GameEventComponent::owner() const noexcept { return dynamic_cast<GameEventData*>(GameItemComponent::owner); }

bool GameEventComponent::GetProgress(GameEventProgress*& progress) const {
    const GameEventData* event = owner();
    // The out parameter is written on failure too, so a caller's old pointer does not survive the
    // call.
    progress = event ? event->progress() : nullptr;
    return progress != nullptr;
}

std::shared_ptr<GameEventStartup> GameEventComponent::GetCurrentStartup(GameEventProgress*& progress) const {
    // GetProgress has to run first: a record can only come from an existing owner, so owner()
    // needs no null check after it succeeds.
    return GetProgress(progress) ? owner()->GetStartup(*progress) : nullptr;
}

korv::AnyObjectWrapper* GameEventComponent::GetComponentStorage(bool mustBeActive) const {
    const GameEventData* event = owner();
    GameEventProgress* record = event ? event->progress() : nullptr;
    const bool active = record && record->state == GameEventProgressState::Active;
    // Tested before the null return below, so with `mustBeActive` a missing owner or record fails
    // like an inactive one; without an owner the name in the message is empty.
    if (mustBeActive && !active) {
        ExceptionExtensions::Fail(this, "Game event " + (event ? event->name() : std::string()) + " is not active");
    }
    if (!record) return nullptr;
    std::shared_ptr<korv::AnyObjectWrapper> slot;
    // An existing slot is returned whatever the record's state, so storage of a run that is no
    // longer active stays reachable. A stored null pointer counts as a missing slot.
    if (record->comps.TryGetValue(fileId, slot) && slot) return slot.get();
    if (!active) return nullptr;
    // Creating the slot changes the player's module: take the record for writing.
    return event->progress(false)->GetComponentStorage(fileId);
}

std::shared_ptr<GameEventComponent> GameEventComponent::SharedFromOwner() const {
    const GameEventData* event = owner();
    if (!event) return nullptr;
    for (const auto& element : event->elements) {
        // Compares addresses, and hands out the owner's own pointer because a shared pointer made
        // from `this` would be a second, separate owner.
        if (element.get() == this) return element;
    }
    return nullptr;
}

// Event rules ------------------------------------------------------------------------------------

void GameEventData::FilterReferences(korv::Timestamp, std::vector<AssetReference<>>&) const {}

void GameEventData::CheckEvent(GameEventProgress& progress, const OfferPurchaseEvent& data, bool& changed) const {
    if (!data.offer) return;
    // Uses only the start-up stored in the record, without the launch id search of GetStartup; a
    // record that has none falls back to the event's own offers.
    for (const GameEventOfferStartup& entry : GetOffers(progress.startup.get())) {
        if (entry.offer != data.offer || entry.extraRewards.empty()) continue;
        data.transaction.Award(entry.extraRewards);
        // Only ever set to true, never cleared, because DeliverToGameEvent passes the same flag
        // through all listeners.
        changed = true;
    }
}

Requirement GameEventData::GetBaseRequirement() const {
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    std::shared_ptr<ExpeditionNode> activatesAfter;
    // The order matters: the first call fills `npe`, which the second one uses, and that one fills
    // `activatesAfter`. The level limits play no part in this branch.
    if (NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe) && npe->IsGameEventValid(*this, activatesAfter)) {
        return detail::FirstBlocking([&] { return BuildRequirement(); },
                                     [&] { return Requirement::ExpeditionNode(activatesAfter.get(), false); },
                                     [&] { return Requirement::ExpeditionNode(prerequisite.get(), false); });
    }
    return detail::FirstBlocking([&] { return BuildRequirement(); }, [&] { return Requirement::MaxLevel(maxLevel); },
                                 [&] { return Requirement::Level(minLevel); },
                                 [&] { return Requirement::ExpeditionNode(prerequisite.get(), false); });
}

void GameEventData::DoStart(GameEventProgress&) const {}

void GameEventData::ClaimReward(GameEventProgress&) const { ExceptionExtensions::Fail(this, "Unable to claim reward for this event"); }

void GameEventData::UpdateEvent(GameEventProgress&) const { ExceptionExtensions::Fail(this, "Unable to claim reward for this event"); }

void GameEventData::Interact(GameEventProgress&, const struct Interact&) const {
    ExceptionExtensions::Fail(this, "Unable to interact with this event");
}

void GameEventData::EventCompleted(GameEventProgress&, GameEventCompletionResponse&) const {}

bool GameEventData::EventExistsForCurrentPlayer(const GameEventStartup&) const { return true; }

std::int32_t GameEventData::GetCustomScore(const GameEventCustomScoringSystem&) const { return 0; }

GameEventProgress* GameEventData::progress(bool readOnly) const {
    // The flag chooses between read and write access to the facts. The returned pointer is not
    // const either way, so code that changes the record has to ask with false.
    IGameEventsFacts* facts = IGameEventsFacts::Current(readOnly);
    return facts ? facts->GetProgress(*this) : nullptr;
}

std::shared_ptr<GameEventStartup> GameEventData::GetStartup(const GameEventProgress& record) const {
    if (record.startup) return record.startup;
    // Records written before the start-up was stored name their run by its launch id.
    for (const auto& startup : GetComponents<GameEventStartup>()) {
        // The first match in component order wins if several start-ups give the same launch id.
        if (startup->GetLaunchId(&record) == record.relaunchId) return startup;
    }
    return nullptr;
}

const std::vector<GameEventOfferStartup>& GameEventData::GetOffers(const GameEventStartup* startup) const {
    // Must come first, since the test lookup and the chain overrides both depend on a start-up.
    // Each path returns a reference into configuration data, not a copy.
    if (!startup) return offers;
    const ABTestActionReplaceEventOffers* replacement = nullptr;
    if (ABTestsData::GetAbTestByType(replacement, startup)) return replacement->offers;
    if (const auto* chain = dynamic_cast<const ChainGameEventStartup*>(startup)) {
        // An empty override list counts as no override, so a chain start-up cannot use one to
        // switch off the event's offers.
        if (chain->overrideOffers && !chain->overrideOffers->empty()) return *chain->overrideOffers;
    }
    return offers;
}

std::pair<std::shared_ptr<GameEventStartup>, korv::Timestamp> GameEventData::GetNextCalendarStartup() const {
    // Never serves as the starting bound: the first possible start replaces it, and later ones
    // must be no later than the best so far. This relies on Never not sorting before real dates.
    // Without facts no start-up qualifies and this initial pair is returned.
    std::pair<std::shared_ptr<GameEventStartup>, korv::Timestamp> best{nullptr, korv::Timestamp::Never};
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    for (const auto& startup : GetComponents<GameEventStartup>()) {
        korv::Timestamp start = korv::Timestamp::Never;
        if (const auto* calendar = dynamic_cast<const CalendarGameEventStartup*>(startup.get())) {
            // A null end date counts as passed, so such a start-up is never upcoming.
            if (calendar->endDate.Passed()) continue;
            // The start date itself may already have passed while the end date has not; such a
            // start-up still takes part and sorts ahead of future ones.
            start = calendar->startDate;
        } else if (const auto* periodic = dynamic_cast<const PeriodicGameEventStartup*>(startup.get())) {
            start = periodic->GetNextTimeStart();
            // A null time means the periodic start-up has no next start to offer.
            if (start.IsNull()) continue;
        } else {
            continue;
        }
        // Equal times: the later component wins.
        if (start > best.second || !facts || !facts->IsStartupPossible(*startup)) continue;
        best = {startup, start};
    }
    return best;
}

std::shared_ptr<ChainGameEventStartup> GameEventData::GetAvailableChainStartup() const {
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    if (!facts) return nullptr;
    for (const auto& startup : GetComponents<ChainGameEventStartup>()) {
        // Unlike the calendar search no dates are compared, so component order sets the priority
        // when several chain start-ups are possible.
        if (facts->IsStartupPossible(*startup)) return startup;
    }
    return nullptr;
}

std::shared_ptr<GameEventCurrencySystem> GameEventData::GetCurrencySystem(EventCurrencyType type) const {
    const auto& systems = GetComponents<GameEventCurrencySystem>();
    for (const auto& system : systems) {
        if (system->currencyType == type) return system;
    }
    // With only other currency types configured, the first system is still returned. A caller that
    // needs the exact type has to compare currencyType itself.
    return systems.empty() ? nullptr : systems.front();
}

Requirement GameEventData::BuildRequirement() const {
    korv::Profile* profile = korv::Profile::current();
    // Without a profile the edition is the running build's.
    const korv::BuildVersion::Build build =
        profile ? profile->GetModule<Status>(true).currentBuild
                : (korv::BuildVersion::Chinese ? korv::BuildVersion::Build::China : korv::BuildVersion::Build::Global);
    // The editions are bit flags: build 2 against availability 1 shares no bit and is blocked,
    // while availability 3 lets it through. The default of -1 has every bit set and so accepts any
    // non-zero build.
    if ((static_cast<std::int32_t>(build) & static_cast<std::int32_t>(eventBuildAvailability)) != 0) return Requirement::None();
    return Requirement::Fixed(korv::localization::LStringPtr());
}

bool GameEventData::IsPassedEvent(korv::Timestamp time) const {
    for (const auto& startup : GetComponents<GameEventStartup>()) {
        const auto* calendar = dynamic_cast<const CalendarGameEventStartup*>(startup.get());
        // One start-up is enough to keep the event from being passed. An end date of 1 March
        // counts as passed from 31 March at the same time of day, as the comparison is strict.
        // Start-ups of other kinds have no end date to judge by here.
        if (!calendar || calendar->endDate + korv::Duration::Days(30) > time) return false;
    }
    return true;
}

}  // namespace tamrows::configs
