/*
 * Plays a card game in rounds: each opened card either adds a weighted reward to a pile or hits a
 * black mark. The state lives in an EndlessLuckProgress inside the event's progress record. Its
 * cooldownFinish steers the flow: null means cards can be opened, and a set time means the player
 * is waiting. UpdateEvent begins a free round when that time has passed, and Interact passes the
 * player's actions to the private steps.
 */
#include "shared/configs/live/events/endless_luck_event.h"

#include <algorithm>
#include <span>
#include <string>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/rng.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

// Creates the storage on first use. EventCompleted uses TryGetPtr instead, so finishing an event
// that was not played creates nothing.
EndlessLuckProgress& StorageOf(GameEventProgress& progress) { return progress.extra.GetOrCreateNew<EndlessLuckProgress>(); }

}  // namespace

// The country is checked first, so an excluded player gets Limit whatever the base requirement
// would say. Without a list the check is skipped.
Requirement EndlessLuckGameEventData::GetBaseRequirement() const {
    if (excludeCountriesEnum) {
        const Country country = Status::InstanceReadonly().loginCountry;
        if (std::find(excludeCountriesEnum->begin(), excludeCountriesEnum->end(), country) != excludeCountriesEnum->end()) {
            return Requirement::Limit();
        }
    }
    return GameEventData::GetBaseRequirement();
}

ItemStack EndlessLuckGameEventData::GetContinuePrice(const EndlessLuckProgress& storage) const {
    if (!continuePrices || continuePrices->empty()) return ItemStack::None;
    const auto last = static_cast<std::int32_t>(continuePrices->size()) - 1;
    // The last price repeats. With three prices, continueCount 0 and 1 pick the first and second,
    // and 2 or more stays on the third.
    return (*continuePrices)[static_cast<std::size_t>(std::clamp(storage.continueCount, 0, last))];
}

void EndlessLuckGameEventData::DoStart(GameEventProgress& progress) const {
    // Sets a wait that ends at once, so the first round begins through UpdateEvent like any later
    // free one.
    StorageOf(progress).cooldownFinish = korv::Timestamp::Now();
}

void EndlessLuckGameEventData::UpdateEvent(GameEventProgress& progress) const {
    EndlessLuckProgress& storage = StorageOf(progress);
    if (storage.cooldownFinish.IsNull() || !storage.cooldownFinish.Passed()) return;
    // Cleared before the round begins; otherwise the next update would see the same passed time
    // and start another. When a black mark's wait runs out, BeginRound also drops the pile.
    storage.cooldownFinish = korv::Timestamp::Null;
    BeginRound(storage, "free");
}

// The word "struct" is needed because the method's name hides the request type. An action that
// matches none of the constants does nothing and raises no error.
void EndlessLuckGameEventData::Interact(GameEventProgress& progress, const struct Interact& request) const {
    EndlessLuckProgress& storage = StorageOf(progress);
    const std::string action = request.action.value_or(std::string());
    if (action == OpenCardAction) {
        OpenCard(storage, request.p);
    } else if (action == SkipBlackMarkAction) {
        SkipBlackMark(storage);
    } else if (action == TakeRewardAction) {
        TakeReward(storage);
    } else if (action == SpeedupCooldownAction) {
        SpeedupCooldown(storage);
    } else if (action == FailAction) {
        GiveUp(storage);
    }
}

void EndlessLuckGameEventData::EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const {
    EndlessLuckProgress* storage = progress.extra.TryGetPtr<EndlessLuckProgress>();
    if (storage && !storage->rewards.empty()) {
        TransactionInfo(&TransactionSource::GameEvent, itemId, korv::FileId::None).Award(storage->rewards);
        response.uncollectedAwards.insert(response.uncollectedAwards.end(), storage->rewards.begin(), storage->rewards.end());
        // Emptied once awarded, so the same pile cannot be paid out again.
        storage->rewards.clear();
    }
    GameEventData::EventCompleted(progress, response);
}

void EndlessLuckGameEventData::OpenCard(EndlessLuckProgress& storage, std::int32_t position) const {
    // A card opened under a black mark's cooldown would win without paying the skip, and one past
    // the last move would keep filling the pile; both are refused.
    if (!storage.cooldownFinish.IsNull()) ExceptionExtensions::Fail(this, "Cannot open a card during the cooldown");
    if (storage.move == movesPerRound) ExceptionExtensions::Fail(this, "Cannot open a card after the last move");
    storage.openCardIndex = position;
    // Moves count from 0: a safeMoves list holding 0 protects the first card.
    const bool safe = safeMoves && std::find(safeMoves->begin(), safeMoves->end(), storage.move) != safeMoves->end();
    RNG& rng = RNG::Instance();
    if (!safe && !storage.blackMarkSkipped) {
        const std::int32_t roll = rng.Range(0, 100);
        std::int32_t chance = 0;
        if (blackMarkChance) {
            chance = BinarySearch::At(std::span<const Dependency<std::int32_t>>(*blackMarkChance), storage.move).value;
        }
        // With a chance of 30, a roll of 29 is a black mark and 30 is not. The move and the pile
        // stay as they are, so a skip resumes at the same move.
        if (roll < chance) {
            storage.cooldownFinish = korv::Timestamp::Now() + cooldown;
            return;
        }
    }
    std::vector<WeightedItem<ItemStack>> pool;
    if (rewardPool) {
        pool = BinarySearch::At(std::span<const Dependency<std::vector<WeightedItem<ItemStack>>>>(*rewardPool), storage.move).value;
    }
    float total = 0.0f;
    std::int32_t index = 0;
    storage.rewards.push_back(WeightedItemExtensions::SelectElement(std::span<const WeightedItem<ItemStack>>(pool), total, index, rng));
    // A paid or free skip covers one card; the next one rolls again unless its move is safe.
    storage.blackMarkSkipped = false;
    storage.move = std::min(storage.move + 1, movesPerRound);
}

void EndlessLuckGameEventData::SkipBlackMark(EndlessLuckProgress& storage) const {
    std::int32_t paid = 0;
    // The first skip is free, and new rounds do not renew it. With prices 10, 20 and 30, later
    // skips in one round cost 10, 20, 30, 30. The price is read before continueCount grows, and
    // the mark is lifted after Spend, so a Spend that throws leaves it in place.
    if (storage.firstSkipTaken) {
        const ItemStack price = GetContinuePrice(storage);
        TransactionInfo(&TransactionSource::InfiniteLuckSkipFail).Spend(price);
        paid = price.amount;
        ++storage.continueCount;
    }
    storage.firstSkipTaken = true;
    storage.blackMarkSkipped = true;
    storage.cooldownFinish = korv::Timestamp::Null;
    StatEvent stat("InfiniteLuckSkipFail");
    stat.SetItem(this, 0).Amount(static_cast<float>(storage.round)).Field("price", paid).Field("stage", storage.move);
    stat.Send();
}

void EndlessLuckGameEventData::TakeReward(EndlessLuckProgress& storage) const {
    if (!storage.cooldownFinish.IsNull()) ExceptionExtensions::Fail(this, "Cannot take the reward during the cooldown");
    std::vector<ItemStack> awarded = storage.rewards;
    // The final prize is added to a copy of the pile, and only when every move of the round was
    // played.
    if (storage.move == movesPerRound && finalPrize) awarded.insert(awarded.end(), finalPrize->begin(), finalPrize->end());
    TransactionInfo(&TransactionSource::InfiniteLuck, itemId, korv::FileId::None).Award(awarded);

    // Three parallel lists: the same position in each describes one awarded stack.
    std::vector<std::int32_t> items;
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> extras;
    for (const ItemStack& stack : awarded) {
        items.push_back(static_cast<std::int32_t>(stack.ItemId()));
        counts.push_back(stack.amount);
        extras.push_back(stack.index);
    }
    StatEvent stat("InfiniteLuckFinish");
    stat.SetItem(this, 0).Amount(static_cast<float>(storage.round)).Field("result", "win").Field("stage", storage.move);
    stat.FieldJson("items", items).FieldJson("cnts", counts).FieldJson("extra", extras);
    stat.Send();

    // Reset after the stat event, which still reads the move. The round number is left for
    // BeginRound to raise.
    storage.move = 0;
    storage.cooldownFinish = korv::Timestamp::Now() + cooldown;
    storage.rewards.clear();
    storage.continueCount = 0;
    storage.blackMarkSkipped = false;
}

void EndlessLuckGameEventData::SpeedupCooldown(EndlessLuckProgress& storage) const {
    TransactionInfo(&TransactionSource::InfiniteLuckStartGame, itemId, korv::FileId::None).Spend(speedupCooldownPrice);
    // Without this OpenCard would refuse cards in the new round, and UpdateEvent would later start
    // yet another.
    storage.cooldownFinish = korv::Timestamp::Null;
    BeginRound(storage, "cash");
}

// Leaves cooldownFinish alone, so after a black mark the wait runs on until UpdateEvent or
// SpeedupCooldown begins the next round.
void EndlessLuckGameEventData::GiveUp(EndlessLuckProgress& storage) const {
    storage.rewards.clear();
    StatEvent stat("InfiniteLuckFinish");
    stat.SetItem(this, 0).Amount(static_cast<float>(storage.round)).Field("result", "fail").Field("stage", storage.move);
    stat.Send();
}

void EndlessLuckGameEventData::BeginRound(EndlessLuckProgress& storage, const char* type) const {
    storage.continueCount = 0;
    storage.rewards.clear();
    storage.move = 0;
    // Raised before the stat event, so a round's start and finish report the same number.
    ++storage.round;
    StatEvent stat("InfiniteLuckStart");
    stat.SetItem(this, 0).Amount(static_cast<float>(storage.round)).Field("type", type);
    stat.Send();
}

}  // namespace tamrows::configs
