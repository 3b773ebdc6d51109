/*
 * Keeps the player's progress on rewarded ads and pays for watching them. Update creates a record
 * for a placement and later re-arms it, the availability checks read that record, and TakeReward
 * pays, counts the show and sets the next show time. UpdateNewDay clears the counts that the daily
 * caps are measured against. The requests meet only in the module's state, so a placement that
 * Update has not recorded counts as unavailable.
 */
#include "shared/modules/commerce/advertisement.h"

#include <algorithm>
#include <span>

#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/transaction_extra.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/rng.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using configs::AdvertisementData;
using configs::ItemStack;

namespace {

std::string PlacementName(const AdvertisementData& placement) { return placement.placement.value_or(std::string()); }

// The placement a request names; NullReferenceException without one.
const AdvertisementData& RequirePlacement(const std::shared_ptr<AdvertisementData>& data) {
    if (!data) throw korv::NullReferenceException("No advertisement placement");
    return *data;
}

void CheckMinLevel(const AdvertisementData& placement) {
    if (Inventory::InstanceReadonly().level < placement.minLevel)
        korv::RequestBase<void>::Fail("Min level not reached. Placement: " + PlacementName(placement));
}

// One index of the weighted rewards drawn by weight with the profile's generator.
std::int32_t DrawRewardIndex(std::span<const configs::WeightedItem<ItemStack>> rewards) {
    // SelectWeighted hands its results back through total and index; only the index matters here.
    float total = 0.0f;
    std::int32_t index = 0;
    configs::WeightedItemExtensions::SelectWeighted(rewards, total, index, RNG::Instance());
    return index;
}

// The stack of `rewards` at `index`, clamped to the list; Nothing for an empty list.
ItemStack ClampedReward(const std::vector<ItemStack>& rewards, std::int32_t index) {
    // The empty check has to come first: with no rewards, last would be -1 and std::clamp would
    // get a lower bound above its upper one. With three rewards, index 5 gives the stack at 2 and
    // index -1 the stack at 0.
    if (rewards.empty()) return ItemStack::None;
    const auto last = static_cast<std::int32_t>(rewards.size()) - 1;
    return rewards[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

}  // namespace

// The flag is left untouched, and a null placement is stored as it is; IsAvailable then answers
// false.
void AdvertisementProgress::SetKey(const std::shared_ptr<AdvertisementData>& placement, bool&) { key = placement; }

bool AdvertisementProgress::IsAvailable() const {
    if (!key) return false;
    const std::int32_t cap = key->GetCountPerDay();
    // A cap of 0 means no daily limit.
    if (cap != 0 && showCount >= cap) return false;
    if (!nextShowTime.Passed()) return false;
    // The window opens at nextShowTime and lasts showDuration: due at 12:00 with 30 minutes, the
    // placement is closed at 12:40 until Update re-arms it. A zero duration never closes.
    if (key->showDuration != korv::Duration::Zero && (nextShowTime + key->showDuration).Passed()) return false;
    return key->IsAvailable();
}

korv::Duration Advertisement::timezone() const {
    korv::Profile* profile = korv::Profile::current();
    // Without a current profile the offset is zero, so the day then ends by unshifted time.
    return profile ? profile->GetModule<Status>(true).timezone : korv::Duration::Zero;
}

korv::Timestamp Advertisement::dayEndTime() const { return day.CurrentDayEnd(timezone()); }

std::shared_ptr<AdvertisementProgress> Advertisement::GetProgress(const AdvertisementData& placement) const {
    std::shared_ptr<AdvertisementProgress> record;
    advertisements.TryGetValue(placement.itemId, record);
    return record;
}

void Advertisement::ResetFlashOfferInfo() {
    flashOfferImpressions = 0;
    lastFlashOfferImpression = korv::Timestamp::Null;
}

bool Advertisement::IsPlacementAvailable(const AdvertisementData& placement) const {
    const std::shared_ptr<AdvertisementProgress> record = GetProgress(placement);
    return record && record->IsAvailable();
}

void Advertisement::SendAdvertisementEvent(const std::string& name, const AdvertisementData& placement) {
    tamrows::Orderboard::GenerateOrderboardEvent(name, placement.rewards).Field("placement", PlacementName(placement)).Send();
}

void Advertisement::Update::Process(Advertisement& module) {
    const korv::Timestamp now = korv::Timestamp::Now();
    for (const std::shared_ptr<AdvertisementData>& placement : placements) {
        // Since show-once placements get no record here, TakeReward pays them without cap, count
        // or cooldown.
        if (!placement || placement->showOnce) continue;
        std::shared_ptr<AdvertisementProgress> record = module.GetProgress(*placement);
        if (!record) {
            record = std::make_shared<AdvertisementProgress>();
            // A new record is due at once, and the continue below keeps the initial refresh from
            // pushing it back by a cooldown.
            record->nextShowTime = now;
            if (placement->randomReward) record->extra = DrawRewardIndex(placement->weightedRewards);
            module.advertisements.Set(placement, record);
            continue;
        }
        // Records still waiting are left alone; otherwise each refresh would postpone them again.
        if (!record->nextShowTime.Passed()) continue;
        const bool windowClosed = placement->showDuration != korv::Duration::Zero &&
                                  (record->nextShowTime + placement->showDuration).Passed();
        // The cooldown runs from now, not from the missed time, and the show count stays as it is
        // because nothing was watched. A teaser is re-armed only once its window has closed.
        if (windowClosed || (initial && !placement->isTeaser))
            record->nextShowTime = now + placement->GetCooldown(record->showCount);
    }
}

void Advertisement::UpdateNewDay::Process(Advertisement& module) {
    // Only the counts are reset. The next show times and drawn rewards carry over; a placement
    // that reached its cap was already set to wait until the old day's end.
    module.day = module.day.Advance(module.timezone());
    for (const auto& [placement, record] : module.advertisements) {
        if (record) record->showCount = 0;
    }
}

void Advertisement::SendWatchingEvent::Process(Advertisement&) {
    SendAdvertisementEvent("AdsStartWatching", RequirePlacement(data));
}

void Advertisement::TakeReward::Process(Advertisement& module, Inventory::RewardsResponse&) {
    const AdvertisementData& placement = RequirePlacement(data);
    CheckMinLevel(placement);
    const configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance();
    // Fail must end the request here, because the payment below dereferences ads when the ad was
    // skipped.
    if (isSkipped && !(ads && ads->CanSkip())) Fail("Not enough item for skip advertisement.");

    ItemStack single = ItemStack::None;
    const std::shared_ptr<AdvertisementProgress> record = module.GetProgress(placement);
    if (!placement.showOnce && record) {
        const std::int32_t cap = placement.GetCountPerDay();
        // The cap binds only while the clock is still on the module's day. After local midnight,
        // yesterday's count does not refuse a reward even if UpdateNewDay has yet to run.
        if (korv::Timestamp::Now().Day(module.timezone()) == module.day.day && cap != 0 && record->showCount >= cap)
            Fail("Day limit reached. Placement: " + PlacementName(placement));
        // The count is read before it is raised, so the first show of the day pays the reward at
        // 0, the second the one at 1, and shows past the end repeat the last.
        if (placement.rewardPerShowCount) single = ClampedReward(placement.rewards, record->showCount);
        if (placement.randomReward) {
            // The index was drawn from weightedRewards but is used on rewards, so both lists must
            // keep the same order. This choice replaces the one by show count if both flags are
            // set.
            single = ClampedReward(placement.rewards, record->extra);
            // The reward just given cannot be the next one.
            std::vector<configs::WeightedItem<ItemStack>> others = placement.weightedRewards;
            // Zeroing the weight in a copy leaves the config intact: weights 5, 3, 2 with index 0
            // just paid are drawn as 0, 3, 2.
            if (record->extra >= 0 && static_cast<std::size_t>(record->extra) < others.size())
                others[static_cast<std::size_t>(record->extra)].weight = 0.0f;
            record->extra = DrawRewardIndex(others);
        }
        record->showCount = korv::WrapAdd(record->showCount, 1);
        if (!skipCooldown) {
            // Uses the raised count: with a cap of 3, the third show moves the next one to the end
            // of the day, while the second only starts a cooldown. With skipCooldown the show
            // still counts but the time stays.
            record->nextShowTime = cap != 0 && record->showCount >= cap
                                       ? module.dayEndTime()
                                       : korv::Timestamp::Now() + placement.GetCooldown(record->showCount);
        }
    }

    TransactionInfo transaction(&TransactionSource::Advertisement);
    auto extra = std::make_shared<TransactionExtra>(costUsd, nullptr, std::nullopt);
    extra->paymentPackage = networkName;
    transaction.extra = std::move(extra);
    if (isSkipped) transaction.Spend(ItemStack::Item(ads->adSkipItem.get(), 1));
    // Nothing here means no single reward was picked, so the whole list is paid.
    const std::vector<ItemStack> chosen = single.type == configs::StackType::Nothing ? placement.rewards : single.AsEnumerable();
    transaction.Award(Inventory::ExpandAwards(chosen, false, 1));

    // The event lists all of the placement's rewards, even when only one stack was paid.
    SendAdvertisementEvent("AdsReceivingAward", placement);
    korv::ModuleBase::DispatchServerEvent(WatchAdsEvent{&placement});
}

void Advertisement::TakeExtraReward::Process(Advertisement& module, Inventory::RewardsResponse&) {
    const AdvertisementData& placement = RequirePlacement(data);
    CheckMinLevel(placement);
    if (placement.extraRewards.empty()) Fail("Extra reward is empty. Placement: " + PlacementName(placement));
    const std::shared_ptr<AdvertisementProgress> record = module.GetProgress(placement);
    // Without a record there is no count to look up, so the request ends without paying.
    if (!record) return;
    std::int32_t index = -1;
    const configs::GameEventScoreAward entry = BinarySearch::At(
        std::span<const configs::GameEventScoreAward>(placement.extraRewards), record->showCount, index);
    // A negative index after the search means that no entry fits the show count.
    if (index < 0)
        throw korv::NullReferenceException("No extra reward for " + std::to_string(record->showCount) + " shows");
    TransactionInfo(&TransactionSource::Advertisement).Award(entry.awards);
}

void Advertisement::ChangeHomeActiveChest::Process(Advertisement& module) {
    // None is also the request's default, so a request that never set a chest is refused before
    // the map changes.
    if (chest == SceneId::None) Fail("Chest can`t be None");
    module.homeAdsChests.Set(data, chest);
}

void Advertisement::ShowFlashNoAdsOffer::Process(Advertisement& module) {
    // The count and the time change together here, and ResetFlashOfferInfo clears them together.
    module.flashOfferImpressions = korv::WrapAdd(module.flashOfferImpressions, 1);
    module.lastFlashOfferImpression = korv::Timestamp::Now();
}

}  // namespace tamrows::modules
