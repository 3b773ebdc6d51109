/*
 * Implements three event components: a counter that lives only during an event, an exchange of
 * leftover event items for goods, and an item reward for energy spent. The counter sits in
 * component storage, where Award and Spend change it. The exchange reads a map that Init builds
 * from the configured list, so Init must run before prices can be found. Both completions note
 * what was given up and what it became in the response, then hand over to the base.
 */
#include "shared/configs/live/events/event_currency.h"

#include <boost/describe/enum_to_string.hpp>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/craft_recipes_facts.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/inventory.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// A linear search by pointer identity. It returns the slot itself, so Init can overwrite a price
// in place, and it takes const and mutable maps alike.
template <class Map>
auto* FindIn(Map& map, const ItemData* item) {
    for (auto& slot : map) {
        if (slot.first == item) return &slot;
    }
    // The cast gives both returns the same deduced type; front() inside decltype is never
    // evaluated, so an empty map is fine.
    return static_cast<decltype(&map.front())>(nullptr);
}

}  // namespace

std::string GameEventCurrencySystem::displayName() const {
    // A value without a named enumerator yields null and is shown as its number: Premium gives
    // "Currency Premium", a value of 7 gives "Currency 7".
    const char* role = boost::describe::enum_to_string(currencyType, nullptr);
    return "Currency " + (role ? std::string(role) : std::to_string(static_cast<std::int32_t>(currencyType)));
}

korv::Task<> GameEventCurrencySystem::EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const {
    auto* storage = GetComponentStorageOrCreateEmpty<GameEventCurrencyStorage>(false);
    const std::int32_t held = storage ? storage->currency : 0;
    if (held > 0) {
        // A finalConversion of 5 units with 12 held becomes 60.
        const ItemStack converted = finalConversion.Multiply(static_cast<float>(held));
        response.AddExchange(ItemStack::Special(this, held), converted);
        TransactionInfo(&TransactionSource::GameEvent, *this).Award(converted);
    }
    return GameEventComponent::EventCompleted(progress, response);
}

bool GameEventCurrencySystem::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    // Without the player's record there is nowhere to count; the award is declined so the
    // inventory does not record it.
    auto* storage = GetComponentStorageOrCreateEmpty<GameEventCurrencyStorage>(false);
    if (!storage) return false;
    storage->currency = korv::WrapAdd(storage->currency, amount);
    // Spend leaves the total alone, so earning 10 and spending 4 leaves 6 held and a total of 10.
    storage->total = korv::WrapAdd(storage->total, amount);
    after = storage->currency;
    return true;
}

void GameEventCurrencySystem::Spend(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    auto* storage = GetComponentStorageOrCreateEmpty<GameEventCurrencyStorage>(false);
    const std::int32_t held = storage ? storage->currency : 0;
    // Missing storage fails even for an amount of 0 and reports 0 held. The check precedes the
    // write, so a failed spend changes nothing.
    if (!storage || held < amount) throw NotEnoughResourcesException(ItemStack::Special(this, 1), held);
    storage->currency = held - amount;
    after = storage->currency;
}

std::int32_t GameEventCurrencySystem::resourceCount() const {
    GameEventCurrencyStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->currency : 0;
}

std::int32_t GameEventCurrencySystem::resourceTotal() const {
    GameEventCurrencyStorage* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->total : 0;
}

void GameEventCurrencySystem::SetAmount(std::int32_t amount) const {
    // The run's total is not adjusted.
    if (auto* storage = GetComponentStorageOrCreateEmpty<GameEventCurrencyStorage>(false)) storage->currency = amount;
}

void GameEventExchangeSystem::Init() {
    // Clearing first lets Init run again without keeping stale prices. The keys are raw pointers,
    // kept alive by the shared pointers in the exchange list.
    exchangeMap_.clear();
    for (const auto& entry : exchange) {
        if (!entry.item) continue;
        if (auto* slot = FindIn(exchangeMap_, entry.item.get())) {
            // Keeps one slot per item: entries A at 2, B at 5, A at 3 end as A at 3, B at 5.
            slot->second = entry.price;
        } else {
            exchangeMap_.emplace_back(entry.item.get(), entry.price);
        }
    }
    GameEventComponent::Init();
}

// The result points into the map, so running Init again invalidates it.
const ItemStack* GameEventExchangeSystem::PriceOf(const ItemData* item) const {
    const auto* slot = FindIn(exchangeMap_, item);
    return slot ? &slot->second : nullptr;
}

korv::Task<> GameEventExchangeSystem::EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const {
    const TransactionInfo transaction(&TransactionSource::GameEvent, *this);
    // Goods are gathered here and awarded once after both passes, so an awarded item is not itself
    // exchanged in the same run.
    std::vector<ItemStack> awards;
    for (const auto& [item, price] : exchangeMap_) {
        const std::int32_t held = Inventory::InstanceReadonly().ItemCount(item->itemId);
        if (held < 1) continue;
        transaction.Spend(ItemStack::Item(item, held));
        AddMerged(response.exchangeFrom, ItemStack::Item(item, held));
        AddMerged(awards, price.Multiply(static_cast<float>(held)));
    }
    // Event items still queued in craft buildings: each slot whose recipe makes one is emptied
    // (slot 0's building restarts at the event's end) and its output exchanged. The price is paid
    // per unit the recipe makes: paying it once would lose the rest of a multi-unit recipe.
    if (ICraftRecipesFacts* crafts = ICraftRecipesFacts::CurrentForUpdate()) {
        // Used both to pick recipes and to price them, so the two always agree. The pairs point
        // into the recipe and the map and must not outlive either.
        const auto exchangedRewards = [this](const RecipeData& recipe) {
            std::vector<std::pair<const ItemStack*, const ItemStack*>> found;
            for (const ItemStack& reward : recipe.rewards) {
                if (reward.type != StackType::Item) continue;
                if (const ItemStack* price = PriceOf(reward.item().get())) found.emplace_back(&reward, price);
            }
            return found;
        };
        const auto taken = crafts->TakeQueuedRecipes(
            [&](const RecipeData& recipe) { return !exchangedRewards(recipe).empty(); }, progress.timeEnd());
        for (const auto& recipe : taken) {
            for (const auto& [reward, price] : exchangedRewards(*recipe)) {
                AddMerged(response.exchangeFrom, *reward);
                // A recipe making 3 units at a price of 4 each adds 12.
                AddMerged(awards, price->Multiply(static_cast<float>(reward->amount)));
            }
        }
    }
    transaction.Award(awards);
    AddMerged(response.exchangeTo, awards);
    return GameEventComponent::EventCompleted(progress, response);
}

void GameEventItemRewardSystem::Award(std::int32_t energy, const SceneData* scene, SceneId objectId) const {
    if (energy < 1 || energyPerItem < 1 || !reward) return;
    // Dividing as floats keeps the fraction for the random rounding: 25 energy at 10 per item is
    // 2.5, giving 2 or 3. A small share such as 0.4 can round to 0, which the next line drops.
    const std::int32_t amount = SharedUtils::FloatToIntRandom(static_cast<float>(energy) / static_cast<float>(energyPerItem));
    if (amount < 1) return;
    const korv::ItemId sceneItem = scene ? scene->itemId : korv::ItemId::None;
    TransactionInfo(&TransactionSource::ClearObstacle, sceneItem, objectId).Award(ItemStack::Item(reward.get(), amount));
}

}  // namespace tamrows::configs
