/*
 * Builds the parts of a running event with their configuration stored, and answers most calls with
 * an empty body or a fixed value. Each constructor hands the behaviour to the base, which keeps a
 * reference, so the behaviour has to outlive the part. The extra reward line reads it afterwards
 * for its start and end times. No constructor here subscribes, schedules or registers anything, so
 * the Dispose bodies have nothing to release.
 */
#include "client/features/events/core/game_event_subsystem.h"

#include <utility>

#include "client/features/events/core/game_event_behaviour.h"

namespace tamrows::client {

// The unnamed flag has no effect here: neither value leads to a place query.
GameEventLeaderboardSubsystem::GameEventLeaderboardSubsystem(GameEventBehaviour& behaviour,
                                                             std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards,
                                                             bool)
    : GameEventSubsystem(behaviour), leaderboards(std::move(leaderboards)) {}

void GameEventLeaderboardSubsystem::Dispose() {}

void GameEventLeaderboardSubsystem::QueryPossibleLeaderboardChanges() {}

void GameEventLeaderboardSubsystem::OnSceneChanged() {}

GameEventExtraRewardLine::GameEventExtraRewardLine(GameEventBehaviour& behaviour,
                                                   std::shared_ptr<configs::GameEventTokenScoringSystem> scoring)
    : GameEventSubsystem(behaviour), scoring(std::move(scoring)) {}

void GameEventExtraRewardLine::Dispose() {}

void GameEventExtraRewardLine::AddToSideList() {}

std::shared_ptr<engine::render::Sprite> GameEventExtraRewardLine::icon() const { return nullptr; }

// IconClick gives back a task that is already complete, so dropping it leaves nothing running.
void GameEventExtraRewardLine::Click() { (void)IconClick(); }

korv::Timestamp GameEventExtraRewardLine::startTime() const { return behaviour.startTime(); }

korv::Timestamp GameEventExtraRewardLine::endTime() const { return behaviour.timeEnd(); }

bool GameEventExtraRewardLine::exclamationMark() const { return false; }

configs::TemporaryEventListTarget GameEventExtraRewardLine::listTarget() const { return configs::TemporaryEventListTarget::RightList; }

korv::Task<void> GameEventExtraRewardLine::IconClick() { return korv::Task<void>::Completed(); }

// `offerChain` shares ownership, while `chain` is a plain pointer whose config must stay alive for
// as long as it is used.
GameEventOfferChainSystem::GameEventOfferChainSystem(GameEventBehaviour& behaviour, std::shared_ptr<configs::GameEventOfferChain> offerChain,
                                                     const configs::OfferChainConfig* chain)
    : GameEventSubsystem(behaviour), offerChain(std::move(offerChain)), chain(chain) {}

void GameEventOfferChainSystem::Dispose() {}

void GameEventOfferChainSystem::RefreshStatus() {}

GameEventOffers::GameEventOffers(GameEventBehaviour& behaviour) : GameEventSubsystem(behaviour) {}

void GameEventOffers::Dispose() {}

void GameEventOffers::CheckOffers(bool) {}

}  // namespace tamrows::client
