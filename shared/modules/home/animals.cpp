/*
 * Turns elapsed time into animal products. No ready count is stored: it is worked out from a start
 * time, and collecting, speeding up and restarting all work by moving that time. Collected
 * products add to count until the charges run out, and a recharge sets it back to 0. The requests
 * find the entity in the module and leave the clock to it, while costs and awards go through
 * transactions.
 */
#include "shared/modules/home/animals.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::modules {

namespace {

const configs::GlobalConfigs& RequireGlobal() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (global == nullptr) throw korv::NullReferenceException("No global configs are loaded");
    return *global;
}

}  // namespace

void AnimalEntity::SetKey(const SceneId& key, bool& valid) {
    BindProductionConfig(animal, key, valid, "Animals");
}

std::int32_t AnimalEntity::readyProducts() const {
    if (!animal) return 0;
    const std::int32_t periods = (korv::Timestamp::Now() - start) / animal->recipeDuration;
    // An animal with no food configured counts as having none, so nothing is ready. With 5 periods
    // passed, food for 3 and 2 charges left, the result is 2.
    const std::int32_t food = animal->food ? Inventory::InstanceReadonly().ItemCount(animal->food->itemId) : 0;
    return std::min({periods, food, chargesLeft()});
}

void AnimalEntity::Restart(std::int32_t readyCount) {
    // The start only moves forward, so a restart can take ready products away but not add them.
    // With 10-minute periods and a count of 2, a start 60 minutes ago becomes 20 minutes ago, and
    // one 5 minutes ago stays.
    start = std::max(start, korv::Timestamp::Now() - animal->recipeDuration * readyCount);
}

void AnimalEntity::Collect(std::int32_t requested, std::int32_t cash) {
    const korv::Duration period = animal->recipeDuration;
    const korv::Timestamp now = korv::Timestamp::Now();
    // The start time at which exactly the requested periods have passed by now.
    const korv::Timestamp target = now - period * requested;
    const TransactionInfo speedup(&TransactionSource::Speedup, animal->itemId, korv::FileId::None);
    if (cash >= 1 && !start.IsNull()) {
        const korv::Duration bought = RequireGlobal().SpeedupTime(configs::SpeedupType::Animal, cash);
        // The cash must cover the gap between start and target. For 3 periods of 10 minutes begun
        // 10 minutes ago, target is 30 minutes ago, so at least 20 minutes must be bought.
        if (target < start - bought) return;
        speedup.SpendCash(cash);
        start = target;
    } else if (cash < 0 && !start.IsNull()) {
        const korv::Duration left = (start + period * requested) - now;
        speedup.Spend(RequireGlobal().GetSpeedupItemCost(configs::SpeedupType::Animal, *animal, left, requested));
        start = target;
    }
    if (readyProducts() < requested) return;
    TransactionInfo(&TransactionSource::FeedAnimal, animal->itemId, korv::FileId::None)
        .Spend(configs::ItemStack::Item(animal->food.get(), static_cast<std::int32_t>(static_cast<std::uint32_t>(requested))));
    TransactionInfo(&TransactionSource::Recipe, animal->itemId, korv::FileId::None).Award(animal->recipeRewards, requested);
    count += requested;
    // Time beyond the collected periods is kept, but only up to the queue. With 10-minute periods,
    // a queue of 4 and 2 collected from a start 100 minutes ago, the terms give 80 and 20 minutes
    // ago; the later wins, leaving 2 periods.
    start = std::max(start + period * requested, now - period * (animal->queueCount - requested));
}

void Animals::InitAnimal(SceneId id) {
    auto entity = std::make_shared<AnimalEntity>();
    entity->start = korv::Timestamp::Now();
    recipes.Set(id, std::move(entity));
}

std::int32_t Animals::CountActiveOfType(const configs::AnimalData& kind) const {
    std::int32_t active = 0;
    for (const auto& entity : recipes.Values()) {
        if (entity && configs::GameItem::Equals(entity->animal.get(), &kind) && entity->count < kind.recipeCharges) ++active;
    }
    return active;
}

std::int32_t Animals::CountAllOfType(const configs::AnimalData& kind) const {
    std::int32_t all = 0;
    for (const auto& entity : recipes.Values()) {
        if (entity && configs::GameItem::Equals(entity->animal.get(), &kind)) ++all;
    }
    return all;
}

void Animals::Collect::Process(Animals& module, Inventory::RewardsResponse&) {
    AnimalEntity& entity = module.Require(animal);
    entity.Collect(count, cash);
    korv::ModuleBase::DispatchServerEvent(AnimalCollectEvent{entity.animal.get(), count});
}

void Animals::RechargeAnimal::Process(Animals& module, Inventory::RewardsResponse&) {
    const std::shared_ptr<AnimalEntity> entity = module[id];
    if (!entity) Fail("Animal not exists");
    if (entity->count == 0) Fail("Reset not required");
    const configs::AnimalData& kind = *entity->animal;
    // The price depends on how many animals of the kind are still active, and must be read before
    // count is cleared, or an exhausted animal would count itself. With two others active it pays
    // the third entry; a partly used one is included in the number.
    const std::int32_t index = module.CountActiveOfType(kind);
    if (index < 0 || static_cast<std::size_t>(index) >= kind.perInstanceData.size()) {
        throw korv::IndexOutOfRangeException("No reset price for " + std::to_string(index) + " active animals");
    }
    const configs::AnimalInstanceData& price = kind.perInstanceData[static_cast<std::size_t>(index)];
    TransactionInfo(&TransactionSource::ResetAnimal, kind.itemId, korv::FileId::None).Spend(price.resetCost).Award(price.resetRewards);
    entity->count = 0;
    // Moves the clock up to now, so time spent exhausted yields no products.
    entity->Restart(0);
}

void Animals::RestartAnimals::Process(Animals& module) {
    for (const auto& [id, ready] : counts) module.Require(id).Restart(ready);
}

}  // namespace tamrows::modules
