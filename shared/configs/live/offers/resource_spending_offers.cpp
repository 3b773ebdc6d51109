/*
 * Spending resources earns points for an offer, and the points buy or unlock its rewards. A
 * spending reaches Event, which matches the spent stack against spendingItems and converts its
 * amount into points; the player's actions reach OnInteract. The marathon climbs timed steps, the
 * shop sells entries from a queue, and the reward rush lets the player claim tasks whose taken
 * flags are bits in state.data. The shop and the rush choose their segment by the payment group,
 * so state.group must be set before the segment is looked up.
 */
#include "shared/configs/live/offers/resource_spending_offers.h"

#include <cstdint>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// The player's payment group as the spending offers store it (A/B override included).
std::int32_t PlayerPaymentGroup() { return PaymentsData::GetPaymentsGroup(); }

}  // namespace

// The points ----------------------------------------------------------------------------------------

const ItemStack* AwardForSpendingResourcesOfferBase::FindSpendingItem(const ItemStack& spent) const {
    // The first matching entry wins. The result points into spendingItems, so it must not outlive
    // the configuration.
    for (const ItemStack& entry : spendingItems) {
        if (entry == spent) return &entry;
    }
    return nullptr;
}

void AwardForSpendingResourcesOfferBase::Event(const Inventory::ItemStackSpending& spending, OfferInfo& state,
                                               bool& changed) const {
    const ItemStack* entry = FindSpendingItem(spending.stack);
    // An entry of no amount would divide by zero: it earns nothing.
    if (entry == nullptr || entry->amount < 1) return;
    // Spending 15 against an entry of 10 gives 1.5, which FloatToIntRandom turns into a whole
    // number. No remainder is stored, unlike in EnergyMarathonOffer::Event, and a result of 0
    // leaves the record unchanged.
    const std::int32_t points =
        SharedUtils::FloatToIntRandom(static_cast<float>(spending.stack.amount) / static_cast<float>(entry->amount));
    if (points <= 0) return;
    if (spawnFakeCurrency()) {
        spending.transaction.Award(PointsStack(points));
    } else {
        // What Award does for the Active record, which `state` is.
        state.f += static_cast<float>(points);
    }
    changed = true;
}

// Energy marathon ------------------------------------------------------------------------------------

void EnergyMarathonOffer::OnActivate(OfferInfo& state) const {
    state.group = PlayerPaymentGroup();
    // Here state.data holds the spent amount not yet turned into points, so a new run starts
    // without a remainder.
    state.data.Set<std::int32_t>(0);
    const Segment* segment = GetSegment(state);
    // With no segment or no steps, ends keeps the value it had before.
    if (segment && !segment->steps.empty()) state.ends = korv::Timestamp::Now() + segment->steps.front().duration;
    state.variant = 0;
    Activate(state, {});
}

void EnergyMarathonOffer::Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const {
    const ItemStack* entry = FindSpendingItem(spending.stack);
    if (entry == nullptr) return;
    // The leftover of earlier spendings is added first, in 64 bits so that the sum of two 32-bit
    // amounts cannot overflow. With an entry of 10, a leftover of 5 and 7 spent, total is 12: one
    // point is awarded and 2 is stored for next time.
    const std::int64_t total = static_cast<std::int64_t>(spending.stack.amount) + state.data.GetOrDefault<std::int32_t>();
    const std::int64_t points = entry->amount > 0 ? total / entry->amount : 0;
    if (points > 0) spending.transaction.Award(PointsStack(static_cast<std::int32_t>(points)));
    state.data.Set(static_cast<std::int32_t>(total - points * entry->amount));
    changed = true;
}

void EnergyMarathonOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    const Segment* segment = GetSegment(state);
    // state.variant is the index of the current step. After the last step it equals steps.size(),
    // so further requests end here without an award.
    if (!segment || state.variant < 0 || static_cast<std::size_t>(state.variant) >= segment->steps.size()) return;
    const EnergyMarathonStepData& step = segment->steps[static_cast<std::size_t>(state.variant)];
    if (state.f < static_cast<float>(step.tokens)) return;
    TransactionInfo(&TransactionSource::EnergyMarathon, itemId, korv::FileId::None)
        .Award(Inventory::ExpandAwards(step.rewards, false, 1));
    // Points above the step's price are not carried over: 63 points on a step of 50 leave 0, not
    // 13. The next step's time runs from this claim, not from the end of the previous step.
    state.f = 0;
    ++state.variant;
    if (static_cast<std::size_t>(state.variant) < segment->steps.size()) {
        state.ends = korv::Timestamp::Now() + segment->steps[static_cast<std::size_t>(state.variant)].duration;
    } else {
        SetState(state, OfferState::Completed, korv::Timestamp::Now());
    }
}

// Raccoon shop ---------------------------------------------------------------------------------------

void RacoonShopOffer::GenerateShop(ShopState& shop, std::int32_t group) const {
    const auto count = static_cast<std::size_t>(std::max(shopCount, 0));
    // Changing shopCount in the configuration resizes a saved shop; slots that remain keep their
    // entries.
    if (shop.shop.size() != count) shop.shop.resize(count);
    const RacoonShopOfferSegment* segment = detail::ClampedAt(segments, group);
    for (ShopEntry& slot : shop.shop) {
        // Only empty slots are filled, so entries the player has already been shown stay until
        // bought.
        if (!(slot.reward == ItemStack::None)) continue;
        if (segment && !segment->shopQueue.empty()) {
            const auto length = static_cast<std::uint32_t>(segment->shopQueue.size());
            // The queue repeats: with 5 entries and next at 7, the slot gets entry 2. The unsigned
            // cast keeps the index in range even when next is negative.
            slot = segment->shopQueue[static_cast<std::uint32_t>(shop.next) % length];
        } else {
            slot = ShopEntry();
        }
        shop.next = korv::WrapAdd(shop.next, 1);
    }
}

void RacoonShopOffer::OnActivate(OfferInfo& state) const {
    Activate(state, {});
    state.group = PlayerPaymentGroup();
    GenerateShop(GetShopState(state), state.group);
}

void RacoonShopOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    AwardForSpendingResourcesOfferBase::OnInteract(state, request);
    ShopState& shop = GetShopState(state);
    // A request outside the slots buys nothing but still reaches GenerateShop below.
    if (request.p >= 0 && static_cast<std::size_t>(request.p) < shop.shop.size()) {
        ShopEntry& slot = shop.shop[static_cast<std::size_t>(request.p)];
        const TransactionInfo transaction(&TransactionSource::RacoonShopOffer);
        if (slot.price > 0) transaction.Spend(PointsStack(slot.price));
        transaction.Award(slot.reward);
        // Emptied so that GenerateShop puts the next queue entry into this slot alone.
        slot = ShopEntry();
    }
    GenerateShop(shop, state.group);
}

// Reward rush ----------------------------------------------------------------------------------------

namespace {

// StartInstance hands the instance's purchase to Activate, and OnPurchase empties the list; an
// instance without a purchase is open from the start.
bool IsUnlocked(const OfferInfo& state) { return !state.purchases || state.purchases->empty(); }

bool TaskTaken(OfferInfo& state, std::size_t task) {
    // One bit per task: with tasks 0 and 2 taken the value is 5, and task 1 tests 5 & 2, which is
    // 0. The limit of 31 keeps the sign bit unused and the shift within range.
    return task < 31 && (static_cast<std::uint32_t>(state.data.GetOrDefault<std::int32_t>()) & (1u << task)) != 0;
}

void MarkTaken(OfferInfo& state, std::size_t task) {
    // Does not check task itself; callers must keep it below 31, as OnInteract and OnTimeout do.
    const auto bits = static_cast<std::uint32_t>(state.data.GetOrDefault<std::int32_t>()) | (1u << task);
    state.data.Set(static_cast<std::int32_t>(bits));
}

TransactionInfo RushTransaction() { return TransactionInfo(&TransactionSource::RewardRushOffer); }

}  // namespace

bool RewardRushOffer::GetCurrentSegmentInfo(const OfferInfo& state, const Segment*& segment,
                                            const Instance*& instance) const {
    segment = detail::ClampedAt(segments, state.group);
    instance = segment ? detail::ClampedAt(segment->instances, state.variant) : nullptr;
    // Clears segment too, so callers get either both pointers or neither.
    if (instance == nullptr) segment = nullptr;
    return instance != nullptr;
}

std::int32_t RewardRushOffer::GetSegmentationId() { return PlayerPaymentGroup(); }

void RewardRushOffer::StartInstance(OfferInfo& state) const {
    // Taken flags and points restart with each instance, so neither carries over. state.variant is
    // left alone: it must already name the instance to start.
    state.data.Set<std::int32_t>(0);
    state.f = 0;
    const Segment* segment = nullptr;
    const Instance* instance = nullptr;
    std::vector<const IPurchaseData*> purchases;
    if (GetCurrentSegmentInfo(state, segment, instance) && instance->purchase) purchases.push_back(instance->purchase.get());
    Activate(state, std::move(purchases));
}

void RewardRushOffer::OnActivate(OfferInfo& state) const {
    state.group = GetSegmentationId();
    StartInstance(state);
}

void RewardRushOffer::OnPurchase(OfferInfo& state, const IPurchaseData&) const {
    state.group = GetSegmentationId();
    // An empty list is what IsUnlocked looks for, so this opens the tasks for claiming.
    state.purchases = std::vector<const IPurchaseData*>();
}

void RewardRushOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    const Segment* segment = nullptr;
    const Instance* instance = nullptr;
    GetCurrentSegmentInfo(state, segment, instance);
    const bool known = instance && request.p >= 0 && request.p < 31 &&
                       static_cast<std::size_t>(request.p) < instance->tasks.size();
    // A negative p becomes a huge index here, but the test below checks known first and so never
    // uses it. The lines after that test index tasks unchecked and depend on Fail not returning.
    const auto task = static_cast<std::size_t>(request.p);
    if (!known || !IsUnlocked(state) || state.f < static_cast<float>(instance->tasks[task].amount) ||
        TaskTaken(state, task)) {
        ExceptionExtensions::Fail(this, "Unable to collect this award");
    }
    // Marking and awarding must come before CheckFinish, which may start the next instance and
    // reset the flags and points.
    MarkTaken(state, task);
    RushTransaction().Award(instance->tasks[task].rewards);
    CheckFinish(state);
    AwardForSpendingResourcesOfferBase::OnInteract(state, request);
}

void RewardRushOffer::CheckFinish(OfferInfo& state) const {
    const Segment* segment = nullptr;
    const Instance* instance = nullptr;
    if (!GetCurrentSegmentInfo(state, segment, instance)) return;
    for (std::size_t task = 0; task < instance->tasks.size(); ++task) {
        if (!TaskTaken(state, task)) return;
    }
    // A next instance starts only when more than minDuration is left; otherwise the offer
    // completes. With 3 instances, going from variant 2 to 3 passes the size test only through
    // repeatLast.
    if (state.ends.TimeLeft() > minDuration) {
        state.group = GetSegmentationId();
        state.variant = korv::WrapAdd(state.variant, 1);
        const Segment* next = detail::ClampedAt(segments, state.group);
        if (next && (static_cast<std::size_t>(state.variant) < next->instances.size() || next->repeatLast)) {
            StartInstance(state);
            return;
        }
    }
    SetState(state, OfferState::Completed, korv::Timestamp::Now());
}

void RewardRushOffer::OnTimeout(OfferInfo& state) const {
    const Segment* segment = nullptr;
    const Instance* instance = nullptr;
    if (IsUnlocked(state) && GetCurrentSegmentInfo(state, segment, instance)) {
        for (std::size_t task = 0; task < instance->tasks.size() && task < 31; ++task) {
            // Pays out tasks that were reached but not claimed. With 120 points, tasks at 50, 100
            // and 200 and the first one taken, only the second is awarded, and the flags go from 1
            // to 3.
            if (TaskTaken(state, task) || state.f < static_cast<float>(instance->tasks[task].amount)) continue;
            MarkTaken(state, task);
            RushTransaction().Award(instance->tasks[task].rewards);
        }
    }
    AwardForSpendingResourcesOfferBase::OnTimeout(state);
}

bool RewardRushOffer::HasLastChance(const OfferInfo& state) const {
    const Segment* segment = nullptr;
    const Instance* instance = nullptr;
    if (!hasLastChance || !GetCurrentSegmentInfo(state, segment, instance) || instance->tasks.empty()) return false;
    // Looks at the first listed task only, whether or not it has been taken.
    return state.f >= static_cast<float>(instance->tasks.front().amount);
}

std::int32_t RewardRushOffer::GetAutoShowValue(const OfferInfo& state) const {
    const Segment* segment = nullptr;
    const Instance* instance = nullptr;
    if (!GetCurrentSegmentInfo(state, segment, instance) || instance->tasks.empty()) return 0;
    // Becomes 1 once the points reach the amount of the last listed task.
    return state.f >= static_cast<float>(instance->tasks.back().amount) ? 1 : 0;
}

}  // namespace tamrows::configs
