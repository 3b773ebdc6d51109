/*
 * Runs an offer in which a player spins for prizes drawn from configured pools. The spin number in
 * state.variant selects both the roll, which sets the price, and the prize pool, and DiscoState
 * remembers the prizes already won by id. A free or resource-priced spin goes through OnInteract,
 * which charges, draws, records and awards in one call. A spin bought with a purchase takes two
 * steps: CalculatePreProcessInfo reserves a prize and puts it into the payment, and OnPurchase
 * later marks it as won. Both paths end in AdvanceVariant, which completes the offer once there
 * have been as many spins as there are prizes.
 */
#include "shared/configs/live/offers/disco_offer.h"

#include <algorithm>
#include <string>

#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

namespace {

using Pool = std::vector<WeightedItem<ItemStack>>;

// The entry of a spin-keyed table in force at the spin number, with its position; null and -1
// when every key is above it.
template <class T>
const T* EntryAt(const std::vector<Dependency<T>>& table, std::int32_t spin, std::int32_t& position) {
    // The table must be sorted by key for the binary search. With keys 0, 3 and 6, spin 4 uses the
    // entry at position 1, and any spin from 6 on uses the last one. An empty table is answered
    // with -1 without a search.
    position = table.empty() ? -1 : BinarySearch::FindIndex(std::span<const Dependency<T>>(table), spin);
    return position < 0 ? nullptr : &table[static_cast<std::size_t>(position)].value;
}

// The prize a stored id names in the configuration; null when the id names none.
const ItemStack* PrizeOf(const DiscoOffer::PoolConfig& config, std::int32_t id) {
    // A negative id means that no prize is reserved, which is what pendingPurchaseReward holds
    // between purchases.
    if (id < 0) return nullptr;
    // An id packs the pool index and the prize index into one number. If kMaxPoolSize were 100, id
    // 203 would be prize 3 of pool 2. Both parts are checked against the current configuration, so
    // an id that no longer fits gives null instead of reading past a vector.
    const std::int32_t pool = id / DiscoOffer::kMaxPoolSize;
    const std::int32_t prize = id % DiscoOffer::kMaxPoolSize;
    if (static_cast<std::size_t>(pool) >= config.rewards.size()) return nullptr;
    const Pool& prizes = config.rewards[static_cast<std::size_t>(pool)].value;
    return static_cast<std::size_t>(prize) < prizes.size() ? &prizes[static_cast<std::size_t>(prize)].item : nullptr;
}

}  // namespace

// Configuration and state -----------------------------------------------------------------------------

std::vector<const IPurchaseData*> DiscoOffer::PoolConfig::GetAllPurchases() const {
    // Collects the purchases of all rolls in order of first use, skipping rolls without one.
    // Duplicates are found by pointer, so two rolls sharing one purchase object yield it once. The
    // pointers are borrowed from the configuration and do not keep it alive.
    std::vector<const IPurchaseData*> purchases;
    for (const Dependency<RollConfig>& roll : rolls) {
        const IPurchaseData* purchase = roll.value.purchase.get();
        if (purchase && std::find(purchases.begin(), purchases.end(), purchase) == purchases.end()) {
            purchases.push_back(purchase);
        }
    }
    return purchases;
}

// This sum is also the number of spins the offer lasts, see AdvanceVariant. Pools of 4, 4 and 2
// prizes give 10 spins, numbered 0 to 9.
std::int32_t DiscoOffer::PoolConfig::totalRewardsCount() const {
    std::int32_t total = 0;
    for (const auto& pool : rewards) total += static_cast<std::int32_t>(pool.value.size());
    return total;
}

// Flattens the pools in configuration order and keeps both indices of each prize, because
// GetRewards needs them to rebuild the id.
std::vector<DiscoOffer::PoolConfig::PrizeRef> DiscoOffer::PoolConfig::AllRewards() const {
    std::vector<PrizeRef> all;
    for (std::size_t pool = 0; pool < rewards.size(); ++pool) {
        const Pool& prizes = rewards[pool].value;
        for (std::size_t prize = 0; prize < prizes.size(); ++prize) {
            all.push_back({static_cast<std::int32_t>(pool), static_cast<std::int32_t>(prize), prizes[prize].item});
        }
    }
    return all;
}

// The list is created on the first win and grows at the end, so it stays in the order of winning,
// which GetLastRewardId relies on. Repeats are not filtered out.
void DiscoOffer::DiscoState::AppendReward(std::int32_t id) {
    if (!usedRewards) usedRewards.emplace();
    usedRewards->push_back(id);
}

// Moves the reserved prize into the won list and clears the reservation, so a second call adds
// nothing.
void DiscoOffer::DiscoState::AppendPending() {
    if (pendingPurchaseReward >= 0) AppendReward(pendingPurchaseReward);
    pendingPurchaseReward = -1;
}

bool DiscoOffer::DiscoState::IsUsed(std::int32_t id) const {
    return usedRewards && std::find(usedRewards->begin(), usedRewards->end(), id) != usedRewards->end();
}

// The limit protects the id scheme: a prize index equal to kMaxPoolSize would give the same id as
// the first prize of the next pool. A pool of exactly kMaxPoolSize prizes is still allowed. The
// check runs before the base initialisation and throws on the first pool that is too large.
void DiscoOffer::Init() {
    for (const PoolConfig& config : poolsPerPaymentGroup) {
        for (const auto& pool : config.rewards) {
            if (pool.value.size() > static_cast<std::size_t>(kMaxPoolSize)) {
                throw korv::InvalidOperationException("[DiscoOffer] " + name() + ": a prize pool holds " +
                                                      std::to_string(pool.value.size()) + " prizes, at most " +
                                                      std::to_string(kMaxPoolSize) + " are allowed");
            }
        }
    }
    CalendarOffer::Init();
}

// The login country is checked first, so an excluded country gets the limit whatever the base
// class would have required.
Requirement DiscoOffer::requirement() const {
    const Country country = Status::InstanceReadonly().loginCountry;
    if (std::find(excludeCountries.begin(), excludeCountries.end(), country) != excludeCountries.end()) {
        return Requirement::Limit();
    }
    return CalendarOffer::requirement();
}

// The first configuration that lists the player's payment group wins, so order matters if a group
// appears twice. A group listed nowhere falls back to the first configuration, and null is
// returned only when there are none.
const DiscoOffer::PoolConfig* DiscoOffer::GetPoolConfig(const OfferInfo& state) const {
    if (poolsPerPaymentGroup.empty()) return nullptr;
    for (const PoolConfig& config : poolsPerPaymentGroup) {
        if (config.paymentGroups.Contains(state.group)) return &config;
    }
    return &poolsPerPaymentGroup.front();
}

// Null means either no configuration or no roll keyed at or below this spin. Callers treat a null
// roll as one without a price.
const DiscoOffer::RollConfig* DiscoOffer::GetActiveRollConfig(const OfferInfo& state) const {
    const PoolConfig* config = GetPoolConfig(state);
    std::int32_t position = -1;
    return config ? EntryAt(config->rolls, state.variant, position) : nullptr;
}

// poolId is reset first, so it is -1 whenever null is returned. Otherwise it is the index that
// goes into the prize ids.
const Pool* DiscoOffer::GetActiveReward(const OfferInfo& state, std::int32_t& poolId) const {
    poolId = -1;
    const PoolConfig* config = GetPoolConfig(state);
    return config ? EntryAt(config->rewards, state.variant, poolId) : nullptr;
}

// Drawing -----------------------------------------------------------------------------------------------

DiscoOffer::DrawnReward DiscoOffer::SelectReward(OfferInfo& state) const {
    // Draws from the prizes of the active pool that have not been won yet. The result is not
    // recorded here; the caller either adds it to the won list or keeps it as a reservation.
    std::int32_t poolId = -1;
    const Pool* pool = GetActiveReward(state, poolId);
    if (!pool) return {};
    const DiscoState* disco = GetOrCreateOfferState<DiscoState>(&state);
    Pool candidates;
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < pool->size(); ++i) {
        const std::int32_t id = GetRewardId(poolId, static_cast<std::int32_t>(i));
        // Skipping a prize shifts the later ones, so ids is filled in step with candidates. If
        // prize 1 of four is used, candidates holds prizes 0, 2 and 3, and a drawn index of 1
        // means prize 2.
        if (disco->IsUsed(id)) continue;
        candidates.push_back((*pool)[i]);
        ids.push_back(id);
    }
    // A pool can stay in force for more spins than it has prizes. With 3 prizes and the next pool
    // starting at spin 5, spins 3 and 4 find nothing unused and draw from the whole pool again, so
    // a prize can repeat.
    if (candidates.empty()) {
        korv::Logger::Current().LogError("[DiscoOffer] No active rewards left for variant " + std::to_string(state.variant) +
                                         ", rolling full pool");
        candidates = *pool;
        ids.clear();
        for (std::size_t i = 0; i < pool->size(); ++i) ids.push_back(GetRewardId(poolId, static_cast<std::int32_t>(i)));
    }
    float total = 0;
    std::int32_t index = 0;
    const ItemStack stack = WeightedItemExtensions::SelectElement(std::span<const WeightedItem<ItemStack>>(candidates), total, index);
    // After the fallback, ids is empty only if the pool itself is empty. Returning here also keeps
    // the clamp below from getting an upper bound of -1, which is not allowed.
    if (ids.empty()) return {};
    return {stack, ids[static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(ids.size()) - 1))]};
}

// The roll is looked up from state.variant, so this has to run before AdvanceVariant or it would
// report the cost of the next spin. A missing roll is reported with no cost, and package details
// are added only for a roll with a purchase.
void DiscoOffer::SendRollStatistic(const OfferInfo& state, const ItemStack& reward) const {
    const RollConfig* roll = GetActiveRollConfig(state);
    StatEvent event("DiscoOfferRoll");
    event.FieldForAdmin("reward", reward).FieldForAdmin("cost", roll ? roll->cost : ItemStack::None).SetItem(itemId);
    if (roll && roll->purchase) {
        const IPurchaseData* purchase = roll->purchase.get();
        const std::shared_ptr<Pricepoint> price = purchase->GetPricepoint();
        event.PaymentPackage(purchase, price.get());
    }
    event.Send();
}

// Used for spins without a purchase, where the prize counts as won at once and needs no
// reservation.
ItemStack DiscoOffer::FixAndRecordReward(OfferInfo& state) const {
    const DrawnReward drawn = SelectReward(state);
    GetOrCreateOfferState<DiscoState>(&state)->AppendReward(drawn.id);
    SendRollStatistic(state, drawn.stack);
    return drawn.stack;
}

// The counter is raised first and then compared with the prize total: with 10 prizes, the spin
// that takes it from 9 to 10 completes the offer. Without a configuration the total is 0, so the
// offer completes straight away.
void DiscoOffer::AdvanceVariant(OfferInfo& state) const {
    ++state.variant;
    const PoolConfig* config = GetPoolConfig(state);
    if (state.variant >= (config ? config->totalRewardsCount() : 0)) {
        SetState(state, OfferState::Completed, korv::Timestamp::Now());
    }
}

// The wheel order is shuffled with the item id as seed, so the same configuration gives the same
// layout on every call and prizes do not move between spins. Only the claimed marks change. State
// is looked up without creating it, and with no state every prize shows as unclaimed.
std::vector<DiscoOffer::RewardState> DiscoOffer::GetRewards(OfferInfo& state) const {
    std::vector<RewardState> wheel;
    const PoolConfig* config = GetPoolConfig(state);
    if (!config) return wheel;
    const DiscoState* disco = TryGetOfferState<DiscoState>(&state);
    korv::Random order(static_cast<std::int32_t>(itemId));
    for (const PoolConfig::PrizeRef& prize : config->AllRewards()) {
        RewardState entry;
        entry.id = GetRewardId(prize.pool, prize.prize);
        entry.reward = prize.stack;
        entry.claimed = disco && disco->IsUsed(entry.id);
        const std::int32_t position = order.Next(static_cast<std::int32_t>(wheel.size()));
        wheel.insert(wheel.begin() + position, entry);
    }
    return wheel;
}

// Counts back from the newest win, starting at 1. With won ids 4, 7 and 9, a lastIndex of 1 gives
// 9 and 3 gives 4. Zero, negative and too large values give -1.
std::int32_t DiscoOffer::GetLastRewardId(OfferInfo& state, std::int32_t lastIndex) {
    const DiscoState* disco = TryGetOfferState<DiscoState>(&state);
    if (!disco || !disco->usedRewards || lastIndex < 1) return -1;
    const auto& used = *disco->usedRewards;
    if (static_cast<std::size_t>(lastIndex) > used.size()) return -1;
    return used[used.size() - static_cast<std::size_t>(lastIndex)];
}

// Spins -------------------------------------------------------------------------------------------------

bool DiscoOffer::CalculatePreProcessInfo(OfferInfo& state, const IPurchaseData& purchase, PaymentPreProcessInfo& info) const {
    // This can run more than once before the purchase goes through. A prize that is already
    // reserved is used again, so a retry neither changes the prize nor sends the statistic twice.
    // A reserved id that no longer names a prize leads to a new draw that replaces it.
    DiscoState* disco = GetOrCreateOfferState<DiscoState>(&state);
    const PoolConfig* config = GetPoolConfig(state);
    const ItemStack* reserved = config ? PrizeOf(*config, disco->pendingPurchaseReward) : nullptr;
    ItemStack prize;
    if (reserved) {
        prize = *reserved;
    } else {
        const DrawnReward drawn = SelectReward(state);
        // With no prize to give, the purchase is refused before the reservation or the reward list
        // is touched.
        if (drawn.id < 0) return false;
        prize = drawn.stack;
        disco->pendingPurchaseReward = drawn.id;
        SendRollStatistic(state, prize);
    }
    // One prize may expand into several stacks. They are added before the base class call, so it
    // sees the rewards already in info.
    for (const ItemStack& stack : Inventory::ExpandAward(prize, false, 1)) info.rewards.push_back(stack);
    return CalendarOffer::CalculatePreProcessInfo(state, purchase, info);
}

// No award is made here, because the prize was placed in the payment's rewards earlier. The spin
// counter advances even if no prize was reserved.
void DiscoOffer::OnPurchase(OfferInfo& state, const IPurchaseData&) const {
    GetOrCreateOfferState<DiscoState>(&state)->AppendPending();
    AdvanceVariant(state);
}

void DiscoOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    CalendarOffer::OnInteract(state, request);
    const RollConfig* roll = GetActiveRollConfig(state);
    // A roll with a purchase must go through the payment path. Drawing here would give its prize
    // away without payment, so the call logs an error and leaves the spin where it is.
    if (roll && roll->purchase) {
        korv::Logger::Current().LogError("[DiscoOffer] Trying to interact at roll with purchase: " +
                                         std::to_string(state.variant) + ", purchase: " + roll->purchase->purchaseId);
        return;
    }
    std::int32_t poolId = -1;
    // Checked before the cost is taken, so a spin number with no pool in force costs nothing.
    if (!GetActiveReward(state, poolId)) return;
    const TransactionInfo transaction(&TransactionSource::FreePartOfOffers, itemId, korv::FileId::None);
    if (roll && roll->cost.exists()) transaction.Spend(roll->cost);
    const ItemStack prize = FixAndRecordReward(state);
    transaction.Award(Inventory::ExpandAward(prize, false, 1));
    // The gift event takes the number of the spin just played, so it has to come before the
    // counter moves on.
    SendOfferGiftReceivedEvent("free_roll", state.variant);
    AdvanceVariant(state);
}

// Offers the purchases of every payment group, each once, and not only those of the player's own
// group. The current group is stored in the state before activation, and GetPoolConfig reads it
// from there, so later lookups keep using the group held in the state.
void DiscoOffer::OnActivate(OfferInfo& state) const {
    std::vector<const IPurchaseData*> purchases;
    for (const PoolConfig& config : poolsPerPaymentGroup) {
        for (const IPurchaseData* purchase : config.GetAllPurchases()) {
            if (std::find(purchases.begin(), purchases.end(), purchase) == purchases.end()) purchases.push_back(purchase);
        }
    }
    state.group = PaymentsData::CurrentPurchaseGroup();
    Activate(state, std::move(purchases));
}

// The counter is set to 0 before the base class starts the offer, so roll and pool lookups during
// the start already refer to the first spin.
void DiscoOffer::OnStart(OfferInfo& state) const {
    state.variant = 0;
    CalendarOffer::OnStart(state);
}

}  // namespace tamrows::configs
