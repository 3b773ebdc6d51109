/*
 * Runs a digging event in which tiles are opened for a price and pay rewards from pools in a
 * shuffled order. Interact routes the player's action to a dig, the daily pack or the next field,
 * and these change the stored progress. The tile map, the reward order and takenRewardIndex belong
 * to the present field and must be renewed together, as MoveToNextField does; cellsDiggedCount
 * runs on across fields. The reward depends on how many tiles were dug before, not on which tile
 * is opened.
 */
#include "shared/configs/live/events/treasure_hunt_event.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

TreasureHuntProgress& StorageOf(GameEventProgress& progress) { return progress.extra.GetOrCreateNew<TreasureHuntProgress>(); }

// A fresh tile map for a field: one clear bit per tile.
BitArray FieldMap(const TreasureHuntGameEventData::FieldInfo* field) { return BitArray(field ? std::max(field->Size(), 0) : 0); }

}  // namespace

std::vector<std::vector<ItemStack>> TreasureHuntGameEventData::RewardPool::GetAllItems() const {
    std::vector<std::vector<ItemStack>> items;
    for (const RewardPoolItem& item : poolItems) {
        // Repeats an entry by its count, so counts 2 and 1 give the list A, A, B. A negative count
        // adds nothing, in agreement with RewardCount, whose result is the range of indexes into
        // this list.
        for (std::int32_t i = 0; i < item.count; ++i) items.push_back(item.rewards);
    }
    return items;
}

std::int32_t TreasureHuntGameEventData::RewardPool::RewardCount() const {
    std::int32_t count = 0;
    for (const RewardPoolItem& item : poolItems) count += std::max(item.count, 0);
    return count;
}

const TreasureHuntGameEventData::FieldInfo* TreasureHuntGameEventData::Field(const TreasureHuntProgress& storage) const {
    if (!fields || fields->empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(fields->size()) - 1;
    // An index past the end gives the last field, which therefore repeats. The null result above
    // covers an event with no fields, and callers must check for it.
    return &(*fields)[static_cast<std::size_t>(std::clamp(storage.fieldIndex, 0, last))];
}

void TreasureHuntGameEventData::DoStart(GameEventProgress& progress) const {
    TreasureHuntProgress& storage = StorageOf(progress);
    // The map must have a bit for every tile of the field, because the tile checks index it by
    // field size without looking at its own length.
    storage.fieldProgress = FieldMap(Field(storage));
    if (starterPack) TransactionInfo(&TransactionSource::GameEvent).Award(*starterPack);
    ShuffleIndexes(storage);
    GameEventData::DoStart(progress);
}

void TreasureHuntGameEventData::Interact(GameEventProgress& progress, const struct Interact& request) const {
    // A missing or unknown action matches none of the branches and changes nothing.
    const std::string action = request.action.value_or(std::string());
    if (action == DigAction) {
        Dig(StorageOf(progress), request.p);
    } else if (action == TakeDaily) {
        TakeDailyPack(StorageOf(progress));
    } else if (action == NextFieldAction) {
        MoveToNextField(StorageOf(progress));
    }
}

std::int32_t TreasureHuntGameEventData::GetCustomScore(const GameEventCustomScoringSystem& system) const {
    TreasureHuntProgress* storage = nullptr;
    // The default system scores digs over the whole event, with 0 when there is no stored
    // progress.
    if (system.systemType == ScoringSystemType::Default) return TryGetStorage(storage) ? storage->cellsDiggedCount : 0;
    return GameEventData::GetCustomScore(system);
}

bool TreasureHuntGameEventData::IsTileDigged(const TreasureHuntProgress& storage, std::int32_t position) const {
    const FieldInfo* field = Field(storage);
    if (!field || field->fieldWidth <= 0 || position < 0) return false;
    // Tiles are numbered row by row: with width 3, tile 5 is column 2 of row 1. With height 2,
    // tile 6 falls in row 2 and is reported as not dug, so a false result does not prove that the
    // tile exists.
    const std::int32_t x = position % field->fieldWidth;
    const std::int32_t y = position / field->fieldWidth;
    if (x >= field->fieldWidth || y >= field->fieldHeight) return false;
    return storage.fieldProgress[position];
}

bool TreasureHuntGameEventData::IsFieldCompleted(const TreasureHuntProgress& storage) const {
    const FieldInfo* field = Field(storage);
    // Without a field there are no tiles to fail the test, so the field counts as completed;
    // IsNewField answers true in that case too.
    const std::int32_t size = field ? field->Size() : 0;
    for (std::int32_t i = 0; i < size; ++i) {
        if (!storage.fieldProgress[i]) return false;
    }
    return true;
}

bool TreasureHuntGameEventData::IsNewField(const TreasureHuntProgress& storage) const {
    const FieldInfo* field = Field(storage);
    const std::int32_t size = field ? field->Size() : 0;
    for (std::int32_t i = 0; i < size; ++i) {
        if (storage.fieldProgress[i]) return false;
    }
    return true;
}

// Counts the present field only, so the result drops to zero after a move to the next one.
std::int32_t TreasureHuntGameEventData::GetClearedCount() const {
    TreasureHuntProgress* storage = nullptr;
    if (!TryGetStorage(storage)) return 0;
    const FieldInfo* field = Field(*storage);
    const std::int32_t size = field ? field->Size() : 0;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < size; ++i) count += storage->fieldProgress[i] ? 1 : 0;
    return count;
}

bool TreasureHuntGameEventData::CanTakeDailyPack(const TreasureHuntProgress& storage) {
    // The day is judged in the time zone of the player's status, the same one TakeDailyPack uses
    // to advance it.
    return storage.day.NeedAdvance(Status::InstanceReadonly().timezone);
}

void TreasureHuntGameEventData::ShuffleIndexes(TreasureHuntProgress& storage) const {
    storage.rewardOrderIndexes.clear();
    const FieldInfo* field = Field(storage);
    if (!field) return;
    for (const RewardPool& pool : field->rewardPools) {
        // Pools are shuffled one by one and joined, so their sequence is kept and indexes restart
        // at 0 in each. Pools of 3 and 2 rewards may give {2, 0, 1, 1, 0}.
        std::vector<std::int32_t> order(static_cast<std::size_t>(pool.RewardCount()));
        std::iota(order.begin(), order.end(), 0);
        Extensions::Shuffle(order);
        storage.rewardOrderIndexes.insert(storage.rewardOrderIndexes.end(), order.begin(), order.end());
    }
}

void TreasureHuntGameEventData::Dig(TreasureHuntProgress& storage, std::int32_t tile) const {
    const FieldInfo* field = Field(storage);
    // A tile outside the field would count as a dig and pay a reward without being marked.
    if (!field || tile < 0 || tile >= field->Size() || IsTileDigged(storage, tile)) return;
    const std::shared_ptr<GameEventCurrencySystem> currency = GetCurrencySystem(EventCurrencyType::Items);
    if (!currency || currency->currencyType != EventCurrencyType::Items) return;
    GameEventCurrencyStorage* held = nullptr;
    // This only asks for a positive held amount; the price itself is taken by the Spend of digCost
    // below.
    if (!currency->TryGetComponentStorage(held) || held->currency <= 0) return;

    const TransactionInfo transaction(&TransactionSource::EventDig, itemId, korv::FileId::None);
    transaction.Spend(digCost);
    // k becomes the position within the pool reached. With pools of 3 and 2 and three rewards
    // taken, the first pool lowers k from 3 to 0 and the second pays. Once the pools are used up
    // the loop ends without an award, yet the dig is still charged and the tile marked.
    std::int32_t k = storage.takenRewardIndex;
    for (const RewardPool& pool : field->rewardPools) {
        const std::int32_t count = pool.RewardCount();
        if (k >= count) {
            k -= count;
            continue;
        }
        const std::vector<std::vector<ItemStack>> items = pool.GetAllItems();
        std::int32_t j = 0;
        if (!storage.rewardOrderIndexes.empty()) {
            const auto last = static_cast<std::int32_t>(storage.rewardOrderIndexes.size()) - 1;
            // The order list covers the pools joined together, so it is read with the field-wide
            // takenRewardIndex and not with k. The value found is an index within the pool.
            j = storage.rewardOrderIndexes[static_cast<std::size_t>(std::clamp(storage.takenRewardIndex, 0, last))];
        }
        const auto& reward = items[static_cast<std::size_t>(std::clamp(j, 0, static_cast<std::int32_t>(items.size()) - 1))];
        // The expanded stacks are gathered first so that the tile's whole reward goes out in one
        // Award call.
        std::vector<ItemStack> awarded;
        for (const ItemStack& stack : reward) {
            const std::vector<ItemStack> expanded = Inventory::ExpandAward(stack, false, 1);
            awarded.insert(awarded.end(), expanded.begin(), expanded.end());
        }
        transaction.Award(awarded);
        break;
    }
    storage.fieldProgress.Set(tile, true);
    // Raised only after the reward is chosen, since the choice above reads the old value.
    ++storage.takenRewardIndex;
    ++storage.cellsDiggedCount;
}

void TreasureHuntGameEventData::TakeDailyPack(TreasureHuntProgress& storage) const {
    if (!CanTakeDailyPack(storage)) return;
    // Advancing the day closes the check above until the next day in the profile's time zone.
    storage.day = storage.day.Advance(Status::InstanceReadonly().timezone);
    TransactionInfo(&TransactionSource::GameEvent).Award(freeDailyPack);
}

void TreasureHuntGameEventData::MoveToNextField(TreasureHuntProgress& storage) const {
    // Moving on before the field is done would reshuffle for free, so the player could pick the
    // rewards they like.
    if (!IsFieldCompleted(storage)) return;
    // Must come first, because the new map and the new shuffle both look up the field through this
    // index. It keeps growing past the last field, where the lookup clamps it.
    ++storage.fieldIndex;
    storage.fieldProgress = FieldMap(Field(storage));
    // The new order list starts at its first entry, so the position in it has to restart too.
    storage.takenRewardIndex = 0;
    ShuffleIndexes(storage);
    StatEvent stat("EventDiggerMapReload");
    stat.SetItem(this, 0);
    stat.Send();
}

}  // namespace tamrows::configs
