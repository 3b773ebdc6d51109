/*
 * Answers whether an expedition is still open from the current player's record, and starts one
 * together with its game event. Both paths reach the player through IExpeditionFacts::Current;
 * without a current profile the query reports open and the start stops after the base part.
 */
#include "shared/configs/live/expeditions/expedition_data.h"

#include <functional>

#include "shared/configs/live/expeditions/expedition_facts.h"

namespace tamrows::configs {

bool ExpeditionData::active() const {
    const ExpeditionProgress* record = PlayerRecord();
    if (!record) return true;
    const korv::Timestamp timer = record->GetCloseTimer();
    return timer.IsNull() || !timer.Passed();
}

void ExpeditionData::Init() {
    GameItemContainer<ExpeditionNode>::Init();
    listeners.Build(elements);
}

const ExpeditionProgress* ExpeditionData::PlayerRecord() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return facts ? facts->GetExpeditionProgress(*this) : nullptr;
}

void ExpeditionGameEventData::DoStart(GameEventProgress& progress) const {
    GameEventData::DoStart(progress);
    if (!expedition) return;
    IExpeditionFacts* facts = IExpeditionFacts::Current(false);
    if (!facts) return;
    // The reset must come first: it drops the expedition's progress, so run second it would
    // discard the record just started.
    facts->ResetExpedition(*expedition);
    facts->StartEventExpedition(*expedition, *this);
}

}  // namespace tamrows::configs
