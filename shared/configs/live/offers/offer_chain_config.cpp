/*
 * Moves a player through the steps of an offer chain without holding any player state: progress
 * comes in as a value and goes out through the controller's Save. Entering a step only notes its
 * position and due time; the offer starts on a later ActivateNextOffer call, once that time has
 * come and the controller agrees. When the offer ends, OfferCompleteEvent looks up the next step
 * by name, and a missing name leads to the controller's Finish.
 */
#include "shared/configs/live/offers/offer_chain_config.h"

#include <algorithm>

#include "shared/configs/live/offers/payments_data.h"

namespace tamrows::configs {

std::string OfferChainConfig::GetInitialState() const {
    if (initialStates.empty()) return {};
    const std::int32_t index = segmentation ? OfferSegmentation::GetSegment(segmentation.get(), 0)
                                            : PaymentsData::GetPaymentsGroup();
    const auto last = static_cast<std::int32_t>(initialStates.size()) - 1;
    // With three entries, index 5 gives the last and a negative index the first. The empty test
    // must stay ahead of this, as std::clamp is undefined when the upper bound is below the lower.
    return initialStates[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

void OfferChainConfig::StartChain(const IOfferChainController& controller, OfferChainProgress& progress) const {
    SwitchToSegment(controller, progress, GetInitialState());
    controller.Save(progress);
}

void OfferChainConfig::SwitchToSegment(const IOfferChainController& controller, OfferChainProgress& progress,
                                       const std::optional<std::string>& name) const {
    const OfferChainState* state = nullptr;
    const std::int32_t index = FindIndex(name, state);
    if (index < 0) {
        controller.Finish(progress.user);
        return;
    }
    // The position is saved, not the name, so inserting or reordering steps changes which step a
    // stored progress points to.
    progress.stateId = index;
    progress.startTimer = korv::Timestamp::Now() + state->startDelay;
}

const OfferChainConfig::OfferChainState* OfferChainConfig::GetState(std::int32_t id) const {
    if (states.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(states.size()) - 1;
    return &states[static_cast<std::size_t>(std::clamp(id, 0, last))];
}

std::int32_t OfferChainConfig::FindIndex(const std::optional<std::string>& name, const OfferChainState*& state) const {
    state = nullptr;
    if (!name || name->empty()) return -1;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            state = &states[i];
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void OfferChainConfig::ActivateNextOffer(const IOfferChainController& controller, OfferChainProgress& progress) const {
    if (progress.stateId < 0 || static_cast<std::size_t>(progress.stateId) >= states.size()) return;
    ActivateCurrentState(controller, progress, states[static_cast<std::size_t>(progress.stateId)]);
}

void OfferChainConfig::ActivateCurrentState(const IOfferChainController& controller, OfferChainProgress& progress,
                                            const OfferChainState& state) const {
    if (progress.startTimer.IsNull()) return;
    const korv::Timestamp now = korv::Timestamp::Now();
    korv::Duration duration = state.duration;
    // For a 12-hour step entered at 10:00 with a 2-hour delay, a call at 11:00 asks about 12:00
    // and starts nothing; a call at 13:00 asks about 13:00 and, if allowed unshortened, the offer
    // ends at 01:00.
    const korv::Timestamp startTime = korv::Timestamp::Max(now, progress.startTimer);
    const OfferChainCheckResult result = controller.CheckStart(progress.user, startTime, duration, state.progression);
    if (result == OfferChainCheckResult::StopChain) {
        controller.Finish(progress.user);
        // Leaves without Save because progress still holds the old step and timer, which would
        // overwrite what Finish stored.
        return;
    }
    if (result == OfferChainCheckResult::StartOffer && progress.startTimer.Passed()) {
        // Once this null is saved below, a further call finds nothing pending and does not start
        // the same step again.
        progress.startTimer = korv::Timestamp::Null;
        if (IOfferFacts* offers = IOfferFacts::Current(false)) {
            OfferStartParameters parameters;
            parameters.offer = state.offer;
            parameters.endTime = now + duration;
            parameters.style = state.style;
            parameters.version = state.liveOfferVersion;
            parameters.starter = std::const_pointer_cast<korv::GameItemBase>(weak_from_this().lock());
            offers->DoStartOffer(parameters);
        }
    }
    controller.Save(progress);
}

void OfferChainConfig::OfferCompleteEvent(const OfferCompletionEvent& evt, const IOfferChainController& controller,
                                          OfferChainProgress& progress, bool& changed) const {
    const OfferChainState* state = GetState(progress.stateId);
    // A step without an offer never matches, so no completion event moves the chain past it.
    if (state == nullptr || !state->offer || !GameItem::Equals(state->offer.get(), evt.offer.get())) return;
    changed = true;
    SwitchToSegment(controller, progress, evt.newState == OfferState::Completed ? state->nextOnPurchase : state->nextOnSkip);
    controller.Save(progress);
}

}  // namespace tamrows::configs
