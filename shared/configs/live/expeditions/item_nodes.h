#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// A named expedition item made up of producer nodes, with its own bought or awarded stock (p) and
// a conversion into an ordinary reward when the expedition closes.
class ENodeExpeditionItem : public ENodeWrapper, public IExpeditionItemProducer, public IExpeditionConversionListener {
public:
    // Premium cash price of one item; 0: the item cannot be bought.
    std::int32_t cashCost = 0;
    // What one left-over item turns into.
    ItemStack conversionRate = ItemStack::Money(5);
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }

    // The producer nodes whose production counts as this item (the node's exercises).
    const std::vector<std::shared_ptr<ExpeditionNode>>& itemSources() const noexcept { return sources; }

    bool preserveStateAfterCompletion() const override { return true; }
    // Stays in progress for the life of its expedition: no production reaches this.
    std::int32_t total() const override { return 1000000; }
    std::string_view module() const override { return "Expedition"; }
    std::vector<std::shared_ptr<ExpeditionNode>> wrappedNodes() const override { return sources; }
    const Exercises& GetExercises() const override { return exerciseSlot; }
    // The base rule, and only producers.
    bool CanAddExercise(const ExpeditionNode* node) const override;
    // The first non-null targetScene among the producer sources.
    std::shared_ptr<SceneData> targetScene() const override;
    // The own stock p (0 without a record) plus the production of every producer source.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Whether the item can be bought: cashCost is non-zero and the node has a record.
    bool CanPurchase(std::int32_t count) const;
    // Adds the amount to p of the node's record; a running expedition without the node's record
    // gets a new one first (no Activate, no statistics); nothing when the expedition is not
    // running. Inside a request.
    void Award(std::int32_t amount) const;
    // With r the items left (GetRemainingExpeditionitemCount(this, -1)): when conversionRate times
    // r exists, adds (this node, r) to converted and conversionRate times r to awarded.
    void ExpeditionItemsConvert(std::vector<ItemStack>& converted, ItemStackCollection& awarded) const override;
    // "~Нулевой производитель: " + "None" for the first null source, or + the name of the first
    // source that is neither a producer, a multi-craft nor an offer node.
    std::optional<std::string> validate() const override;
    // Keeps the exercise slot in step with the sources.
    void Init() override;

    BOOST_DESCRIBE_CLASS(ENodeExpeditionItem, (ENodeWrapper), (cashCost, conversionRate, item), (), (sources))

private:
    std::vector<std::shared_ptr<ExpeditionNode>> sources;
    // The sources as the exercise array; filled at initialisation, not persisted.
    Exercises exerciseSlot;
};

// A condition over the summed progress of exercise nodes, plus `offset`, capped by `limit`.
class ENodeGroupSum : public ENodeWrapper, public IExpeditionItemProducer {
public:
    std::vector<std::shared_ptr<ExpeditionNode>> exercises;
    std::int32_t offset = 0;
    // 0: no cap.
    std::int32_t limit = 0;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }
    std::vector<std::shared_ptr<ExpeditionNode>> wrappedNodes() const override { return exercises; }
    const Exercises& GetExercises() const override { return exerciseSlot; }
    // The icon of the first exercise; none without exercises.
    std::shared_ptr<Icon> defaultIcon() const override;
    // The targetScene of the first exercise that is a producer (null when that is null).
    std::shared_ptr<SceneData> targetScene() const override;
    // limit when at least 1, else offset plus every exercise's total.
    std::int32_t total() const override;
    // s = offset plus every exercise's GetProgress() (a completed exercise counts its total);
    // limit when limit >= 1 and s reaches it, else s; never below 0.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Keeps the exercise slot in step with the exercises.
    void Init() override;

    BOOST_DESCRIBE_CLASS(ENodeGroupSum, (ENodeWrapper), (exercises, offset, limit, item), (), ())

private:
    // The exercises as the exercise array; filled at initialisation, not persisted.
    Exercises exerciseSlot;
};

// A scene object that turns fuel into expedition items in fuel slots with a cooldown.
class ENodeFuelProduction : public ENodeAbstractProduction, public IExpeditionItemConsumer, public IFuelProductionData {
public:
    // The fuel, one unit of which is put in at a time.
    ItemStack fuel;
    std::int32_t fuelForProduct = 3;
    korv::Duration cooldown = korv::Duration::Minutes(5);
    // Products needed to complete the node.
    std::int32_t count = 3;
    std::int32_t slots = 3;
    // The view the client shows while slots cool down.
    std::string timeoutView;

    // The building's fuel list: one entry {fuel, 1 point}. Built at initialisation.
    const std::vector<FuelProductionData::FuelData>& fuels() const noexcept { return cachedFuels; }

    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return count; }
    void Init() override;

    // The fuel building is the record's extra (made when absent). With p >= -1 fuel is put in
    // (AddFuel with fuel index p, this node and count - p products as the limit), the products
    // made are added to p and completed is p >= count; with p <= -2 the first cooling slot is
    // sped up and completed is false.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // p; 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override { return progress ? progress->p : 0; }
    using ExpeditionNode::GetProgress;
    // Adds fuel times fuelForProduct.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // 0 unless the stack is the fuel; without a record fuelForProduct * count * fuel.amount; else
    // ((count - p) * fuelForProduct - the fuel points in the building) * fuel.amount.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;
    // "Топливо не указано" without fuel, else the entity rule.
    std::optional<std::string> validate() const override;

    // The building's production data: one expedition item of this node per result, cachedFuels,
    // fuelForProduct points a result, the slots and cooldown fields, an ExpeditionCraft
    // transaction naming the node.
    ItemStack FuelResult() const override { return ItemStack::ExpeditionItem(*this, 1); }
    std::span<const FuelProductionData::FuelData> FuelEntries() const override { return cachedFuels; }
    std::int32_t PointsForResult() const override { return fuelForProduct; }
    std::int32_t SlotCount() const override { return slots; }
    korv::Duration SlotCooldown() const override { return cooldown; }
    TransactionInfo FuelTransaction() const override;

    BOOST_DESCRIBE_CLASS(ENodeFuelProduction, (ENodeAbstractProduction),
                         (fuel, fuelForProduct, cooldown, count, slots, timeoutView), (), ())

private:
    // Initialisation cache; not persisted.
    std::vector<FuelProductionData::FuelData> cachedFuels;
};

// A scene object that hands out a sequence of energy rewards on a timer; c counts the rewards
// taken, t is when the next may be taken.
class ENodeEnergyGenerator : public ENodeAttachedEntity {
public:
    // One reward and the wait before it may be taken.
    class EnergyReward {
    public:
        ItemStack energy;
        korv::Duration cooldown;

        BOOST_DESCRIBE_CLASS(EnergyReward, (), (energy, cooldown), (), ())
    };

    // At least one entry.
    std::vector<EnergyReward> rewards;

    // t = now + the first entry's cooldown (now without entries).
    void Activate(ExpeditionNodeProgress& progress) const override;
    // The record exists, c is below the number of entries and t has passed (null counts as passed).
    bool CanTakeReward(const ExpeditionNodeProgress* progress) const;
    // The entry at c, clamped to the list; null without entries.
    const EnergyReward* GetCurrentReward(const ExpeditionNodeProgress& progress) const;
    // Refused with an assertion error unless CanTakeReward; else awards entry c's energy with an
    // EnergyGenerator transaction naming the node, raises c, sets t to now + the cooldown of the
    // entry at the new c (clamped) and completes once c reaches the number of entries.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;

    BOOST_DESCRIBE_CLASS(ENodeEnergyGenerator, (ENodeAttachedEntity), (rewards), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeEnergyGenerator)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeEnergyGenerator::EnergyReward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeExpeditionItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFuelProduction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeGroupSum)
