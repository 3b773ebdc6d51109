#include "shared/modules/bonuses/online_bonus.h"

#include <algorithm>
#include <span>
#include <string>

#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

using configs::ItemStack;
using configs::OnlineBonusStartup;

namespace {

std::int32_t StepCount(const OnlineBonusStartup& startup) { return static_cast<std::int32_t>(startup.steps.size()); }

// The highest step worth looking at from the stored `currentStep` down: the stored number is
// bounded by the start-up's steps, so a corrupt count costs no more than the config's size (and a
// negative one reaches none, without the overflow of the lowest value minus 1).
std::int32_t HighestReachedStep(std::int32_t currentStep, const OnlineBonusStartup& startup) {
    return std::max(std::min(currentStep, StepCount(startup)), 0) - 1;
}

}  // namespace

bool OnlineBonus::CanTakeReward() const {
    if (!startup) return false;
    for (std::int32_t step = HighestReachedStep(currentStep, *startup); step >= 0; --step) {
        if (!Taken(step)) return true;
    }
    return false;
}

ItemStack OnlineBonus::StepReward(std::int32_t step) const {
    if (!startup) throw korv::NullReferenceException("The online bonus has no start-up");
    if (step < 0 || step >= StepCount(*startup)) throw korv::IndexOutOfRangeException();
    const auto& rewards = startup->steps[static_cast<std::size_t>(step)].rewards;
    return Extensions::GetLooped(std::span<const ItemStack>(rewards), korv::WrapSub(totalStartCount, 1));
}

void OnlineBonus::AwardStep(std::int32_t step) const {
    TransactionInfo(&TransactionSource::OnlineBonus).Award(Inventory::ExpandAward(StepReward(step), false, 1));
}

void OnlineBonus::Validate() {
    if (totalOnlineTime < korv::Duration::Zero) totalOnlineTime = korv::Duration::Zero;
    if (startup || totalOnlineTime == korv::Duration::Zero || endTime.Passed()) return;
    const std::shared_ptr<configs::OnlineBonusData> data = configs::OnlineBonusData::Instance();
    if (!data) return;
    for (const std::shared_ptr<OnlineBonusStartup>& candidate : data->elements) {
        if (candidate && SharedUtils::Availible(candidate.get())) {
            startup = candidate;
            return;
        }
    }
}

void OnlineBonus::Start::Process(OnlineBonus& module) {
    if (!startup) throw korv::NullReferenceException("No online-bonus start-up given");
    // A running bonus is not replaced: its steps would be lost unpaid. The start-up's own check
    // (IsStartupPossible) refuses the same on the client.
    if (!module.endTime.Passed()) Fail("Online bonus is still running");
    if (startup != module.startup) {
        module.startup = startup;
        module.totalStartCount = 0;
    }
    // With a limit of n, n + 1 starts are accepted.
    if (startup->maxStartCount != 0 && startup->maxStartCount < module.totalStartCount) return;
    module.takenRewards.emplace(StepCount(*startup));
    module.endTime = startup->GetEndTime();
    module.totalStartCount = korv::WrapAdd(module.totalStartCount, 1);
    module.currentStep = 0;
    module.totalOnlineTime = korv::Duration::Zero;
}

void OnlineBonus::Update::Process(OnlineBonus& module) {
    if (!module.startup) return;
    if (delta > korv::Duration::Zero) module.totalOnlineTime = module.totalOnlineTime + delta;
    korv::Duration reachedAt = korv::Duration::Zero;
    const auto& steps = module.startup->steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        reachedAt = reachedAt + steps[i].duration;
        if (static_cast<std::int32_t>(i) >= module.currentStep && reachedAt <= module.totalOnlineTime) ++module.currentStep;
    }
}

void OnlineBonus::TakeReward::Process(OnlineBonus& module, Inventory::RewardsResponse&) {
    if (module.Taken(step)) Fail("Reward already taken");
    if (step >= module.currentStep) Fail("Can`t take reward at step " + std::to_string(step));
    // The bit is set before the award: a negative step is refused here, before anything is paid.
    BitArray bits = module.takenRewards.value_or(BitArray());
    bits.Set(step, true);
    module.takenRewards = std::move(bits);
    module.AwardStep(step);
}

void OnlineBonus::Finish::Process(OnlineBonus& module, Inventory::RewardsResponse&) {
    if (!module.endTime.Passed()) Fail("Online not finished yet");
    if (module.endTime.IsNull()) return;
    if (module.startup) {
        for (std::int32_t step = HighestReachedStep(module.currentStep, *module.startup); step >= 0; --step) {
            if (!module.Taken(step)) module.AwardStep(step);
        }
    }
    module.endTime = korv::Timestamp::Null;
}

}  // namespace tamrows::modules
