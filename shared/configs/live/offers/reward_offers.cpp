#include "shared/configs/live/offers/reward_offers.h"

#include "shared/configs/live/offers/payments_data.h"
#include "shared/profile/economy/transaction_info.h"
#include "shared/profile/economy/transaction_source.h"

namespace tamrows::configs {

void AnyPurchaseBonusOfferStarter::Init() {
    instance_.Set(this);
    AnyPurchaseBonusOffer::Init();
}

const EnergyAwardOffer::ScoreAward* EnergyAwardOffer::CurrentStep(const OfferInfo& state) const {
    const GroupSettings* settings = detail::ClampedAt(groups, state.group);
    return settings ? detail::ClampedAt(settings->awards, state.variant) : nullptr;
}

bool EnergyAwardOffer::TryCollectNextReward(OfferInfo& state) const {
    if (state.state != OfferState::Active) return false;
    const ScoreAward* step = CurrentStep(state);
    if (step == nullptr || state.f < static_cast<float>(step->score)) return false;
    TransactionInfo(&TransactionSource::EnergyAwardOffer, itemId, korv::FileId::None).Award(step->awards);
    const auto count = static_cast<std::int32_t>(detail::ClampedAt(groups, state.group)->awards.size());
    if (state.variant < count - 1) {
        ++state.variant;
    } else {
        SetState(state, OfferState::Completed, korv::Timestamp::Now());
    }
    return true;
}

void EnergyAwardOffer::OnTimeout(OfferInfo& state) const {
    while (TryCollectNextReward(state)) {
    }
    if (state.state == OfferState::Active) AwardForSpendingResourcesOfferBase::OnTimeout(state);
}

void EnergyAwardOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    while (TryCollectNextReward(state)) {
    }
}

void EnergyAwardOffer::OnActivate(OfferInfo& state) const {
    state.group = PaymentsData::CurrentPurchaseGroup();
    Activate(state, {});
}

bool EnergyAwardOffer::NeedShowExcMark(const OfferInfo& state) const {
    const ScoreAward* step = CurrentStep(state);
    return state.state == OfferState::Active && step != nullptr && state.f >= static_cast<float>(step->score);
}

}  // namespace tamrows::configs
