#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/node_families.h"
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
    std::int32_t total() const override { return 1000000; }

    BOOST_DESCRIBE_CLASS(ENodeExpeditionItem, (ENodeWrapper), (cashCost, conversionRate, item), (), (sources))

private:
    std::vector<std::shared_ptr<ExpeditionNode>> sources;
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

    BOOST_DESCRIBE_CLASS(ENodeGroupSum, (ENodeWrapper), (exercises, offset, limit, item), (), ())
};

// A scene object that turns fuel into expedition items in fuel slots with a cooldown.
class ENodeFuelProduction : public ENodeAbstractProduction, public IExpeditionItemConsumer {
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

    BOOST_DESCRIBE_CLASS(ENodeEnergyGenerator, (ENodeAttachedEntity), (rewards), (), ())
};

}  // namespace tamrows::configs
