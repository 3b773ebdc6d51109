#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/ui_screen.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class CashButton;

// What the chest shortage screen needs of a locked chest on the map; the chest behaviour of the
// map implements it. Main thread.
class IChestShortageSource {
public:
    virtual ~IChestShortageSource() = default;
    // What the chest may give: its config's rewards when the entity has a config, else the
    // entity's own reward stacks.
    virtual std::vector<configs::ItemStack> rewards() const = 0;
    // What clearing the chest costs.
    virtual std::vector<configs::ItemStack> cost() const = 0;
};

// The shortage screen of a locked chest: what it may give, what opening it costs, and a button
// buying the missing part of the cost. Main thread.
class NotEnoughForChestsScreen : public UIScreen<>, public IDataView<std::shared_ptr<IChestShortageSource>> {
public:
    ItemStackList rewardsList;
    ItemStackList requirementsList;
    engine::core::ObjectRef<CashButton> cashButton;
    std::shared_ptr<IChestShortageSource> chest;
    // Never listed as possible rewards (authored per template).
    std::vector<configs::ItemStack> excludeRewards;

    // Shows the screen for the chest.
    static GUIPromise<NotEnoughForChestsScreen> Show(std::shared_ptr<IChestShortageSource> chest);
    // Lists the chest's possible rewards and its cost, with the price of the missing part.
    void SetData(std::shared_ptr<IChestShortageSource> data) override;
    // Every drop-table stack adds the drops its table can give, any other stack itself; each once
    // (stacks compare without amounts, first occurrence kept, in order); then the excluded stacks
    // go, whatever their amounts.
    static std::vector<configs::ItemStack> GetPossibleRewards(const std::vector<configs::ItemStack>& source,
                                                              const std::vector<configs::ItemStack>& exclude);
    // Buys the missing part of the cost, then closes; a refused purchase leaves it open.
    korv::Task<void> BuyClick();

    // Wires the cash button.
    void OnCreated() override;

    NotEnoughForChestsScreen() = default;
    NotEnoughForChestsScreen(const NotEnoughForChestsScreen& other)
        : UIScreen<>(other), IDataView(other), rewardsList(other.rewardsList),
          requirementsList(other.requirementsList), cashButton(other.cashButton), chest(other.chest),
          excludeRewards(other.excludeRewards) {}

private:
    engine::core::Subscription buyClicks_;

public:
    BOOST_DESCRIBE_CLASS(NotEnoughForChestsScreen, (), (rewardsList, requirementsList, cashButton, excludeRewards), (),
                         ())
};

}  // namespace tamrows::client
