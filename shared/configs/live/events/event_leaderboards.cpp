#include "shared/configs/live/events/event_leaderboards.h"

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

std::int32_t GameEventScoringSystemWithLeaderboards::AddScore(std::int32_t amount, bool set) const {
    auto* storage = GetComponentStorageOrCreateEmpty<LeaderboardSystemStorage>(false);
    if (!storage || amount < 0) return 0;
    storage->score = set ? amount : korv::WrapAdd(storage->score, amount);
    return storage->score;
}

bool GameEventScoringSystemWithLeaderboards::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    after = AddScore(amount, false);
    return true;
}

std::int32_t GameEventScoringSystemWithLeaderboards::resourceCount() const {
    LeaderboardSystemStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->score : 0;
}

}  // namespace tamrows::configs
