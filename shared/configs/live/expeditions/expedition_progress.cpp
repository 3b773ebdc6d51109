#include "shared/configs/live/expeditions/expedition_progress.h"

#include "shared/configs/live/expeditions/expedition_data.h"

namespace tamrows::configs {

korv::Timestamp ExpeditionProgress::GetCloseTimer() const {
    if (!gameEvent) return closeTimer;
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return facts ? facts->GetGameEventCloseTimer(*gameEvent) : korv::Timestamp::Now();
}

}  // namespace tamrows::configs
