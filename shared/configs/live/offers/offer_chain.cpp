/*
 * Connects the step graph of an offer chain to the two places where its progress is stored: the
 * record of a chain offer and the storage of a game-event component. Each entry point copies the
 * stored progress, picks the graph and passes itself along as controller. The graph then calls
 * back into CheckStart, Save and Finish. Activation or the event start has to come first, as it
 * stores the step that later interactions and completion events work from.
 */
#include "shared/configs/live/offers/offer_chain.h"

#include <algorithm>

#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

const OfferChainConfig* OfferChain::GetConfig() const {
    const ABTestActionReplaceOfferChain* action = nullptr;
    // An applying action wins even when its own config is null; the callers then see no graph at
    // all. The pointer is borrowed from the shared_ptr that holds the graph, so it must not
    // outlive that owner.
    if (ABTestsData::GetAbTestByType(action, nullptr)) return action->config.get();
    return config.get();
}

// The timer and the position are copies, so a change made by the graph reaches the record only
// through Save. The pointer lets Save and Finish find the record again.
OfferChainProgress OfferChain::GetCurrentProgress(OfferInfo& state) { return {state.t, state.variant, &state}; }

void OfferChain::OnActivate(OfferInfo& state) const {
    OfferChainProgress progress = GetCurrentProgress(state);
    if (const OfferChainConfig* graph = GetConfig()) {
        // StartChain can call back into Finish on this same record, so whether the chain ended at
        // once is known only after this call.
        graph->StartChain(*this, progress);
    } else {
        Finish(&state);
    }
    state.purchases.emplace();
    // A chain that has nothing to run is not put on sale for maxDuration.
    if (state.state == OfferState::Ended) return;
    SetState(state, OfferState::Active, korv::Timestamp::Now() + maxDuration);
}

void OfferChain::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    OfferChainProgress progress = GetCurrentProgress(state);
    if (const OfferChainConfig* graph = GetConfig()) graph->ActivateNextOffer(*this, progress);
}

void OfferChain::Event(const OfferCompletionEvent& data, OfferInfo& state, bool& changed) const {
    OfferChainProgress progress = GetCurrentProgress(state);
    if (const OfferChainConfig* graph = GetConfig()) graph->OfferCompleteEvent(data, *this, progress, changed);
}

Requirement OfferChain::requirement() const {
    const ABTestActionOfferChainMaxLevel* action = nullptr;
    const Requirement level = Requirement::MaxLevel(ABTestsData::GetAbTestByType(action, nullptr) ? action->maxLevel : maxLevel);
    if (!level.met()) return level;
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::OfferChain);
}

void OfferChain::Finish(OfferInfo* user) const {
    if (user != nullptr) SetState(*user, OfferState::Ended, korv::Timestamp::Now());
}

OfferChainCheckResult OfferChain::CheckStart(OfferInfo*, korv::Timestamp, korv::Duration&, std::int32_t) const {
    // The limit is inclusive: with stopAtLevel 10, level 10 stops the chain and level 9 does not.
    // The graph asks only while a step is waiting to start, so reaching the level does not cut
    // short a running offer.
    const bool reached = stopAtLevel > 0 && Inventory::InstanceReadonly().level >= stopAtLevel;
    return reached ? OfferChainCheckResult::StopChain : OfferChainCheckResult::StartOffer;
}

void OfferChain::Save(const OfferChainProgress& progress) const {
    if (progress.user == nullptr) return;
    progress.user->t = progress.startTimer;
    progress.user->variant = progress.stateId;
}

const OfferChainConfig* GameEventOfferChain::GetChain() const {
    const ABTestActionReplaceOfferChain* action = nullptr;
    if (ABTestsData::GetAbTestByType(action, this)) return action->config.get();
    return chain.get();
}

bool GameEventOfferChain::TryGetProgress(GameEventOfferChainProgress*& storage) const {
    return TryGetComponentStorage(storage);
}

OfferChainProgress GameEventOfferChain::AsOfferChainProgress() const {
    GameEventOfferChainProgress* storage = nullptr;
    if (!TryGetProgress(storage)) return {};
    return {storage->startTimer, storage->stateId, nullptr};
}

void GameEventOfferChain::EventStarted(GameEventProgress& progress) const {
    // The storage is made first because AsOfferChainProgress looks it up below.
    if (korv::AnyObjectWrapper* slot = progress.GetComponentStorage(fileId)) slot->GetOrCreateNew<GameEventOfferChainProgress>();
    if (const OfferChainConfig* graph = GetChain()) {
        OfferChainProgress chainProgress = AsOfferChainProgress();
        graph->StartChain(*this, chainProgress);
    }
    GameEventComponent::EventStarted(progress);
}

void GameEventOfferChain::Interact(const InteractWithComponent&) const {
    if (const OfferChainConfig* graph = GetChain()) {
        OfferChainProgress progress = AsOfferChainProgress();
        graph->ActivateNextOffer(*this, progress);
    }
}

void GameEventOfferChain::CheckEvent(GameEventProgress&, const OfferCompletionEvent& data, bool& changed) const {
    if (const OfferChainConfig* graph = GetChain()) {
        OfferChainProgress progress = AsOfferChainProgress();
        graph->OfferCompleteEvent(data, *this, progress, changed);
    }
}

void GameEventOfferChain::Finish(OfferInfo*) const {
    GameEventOfferChainProgress* storage = nullptr;
    if (!TryGetProgress(storage)) return;
    storage->startTimer = korv::Timestamp::Null;
    storage->stateId = -1;
}

OfferChainCheckResult GameEventOfferChain::CheckStart(OfferInfo*, korv::Timestamp startTime, korv::Duration& duration,
                                                      std::int32_t progression) const {
    GameEventProgress* record = nullptr;
    if (!GetProgress(record)) return OfferChainCheckResult::StopChain;
    // startTime can lie ahead of now while a step's delay runs, so the chain may stop early: with
    // the event ending at 18:00, a timer at 17:00 and a minOfferTime of 2 hours, one hour remains
    // and a call at 10:00 already gets StopChain.
    const korv::Duration remaining = record->timeEnd() - startTime;
    if (remaining < minOfferTime) return OfferChainCheckResult::StopChain;
    if (progression > 0 && !progressionNodes.empty()) {
        const auto last = static_cast<std::int32_t>(progressionNodes.size()) - 1;
        // Stages count from 1: with two nodes, stage 1 checks entry 0, and stages 2 and 5 both
        // check entry 1. A null entry blocks nothing.
        const auto& node = progressionNodes[static_cast<std::size_t>(std::clamp(progression - 1, 0, last))];
        if (node && !node->completed()) return OfferChainCheckResult::DelayOffer;
    }
    // A 12-hour step with 5 hours of the event left runs for 5 hours.
    duration = std::min(duration, remaining);
    return OfferChainCheckResult::StartOffer;
}

void GameEventOfferChain::Save(const OfferChainProgress& progress) const {
    if (auto* storage = GetComponentStorageOrCreateEmpty<GameEventOfferChainProgress>(false)) {
        storage->startTimer = progress.startTimer;
        storage->stateId = progress.stateId;
    }
}

}  // namespace tamrows::configs
