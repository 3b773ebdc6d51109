#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/ui_screen.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows {
class ISourceTag;
}

namespace tamrows::client {

class CashButton;

// The general shortage popup: lists what an action costs and the player lacks, with a button that
// buys the missing amounts for premium cash. It answers true once everything needed is there
// (it closes itself on the inventory change the purchase brings), false when closed any other way.
// Main thread.
class NotEnoughResourcesPopup : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<> Header = "Not enough resources";
    static inline korv::localization::Lkey<> Description = "Получите недостающие товары,\nоплатив их банкнотами";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    ItemStackList list;
    std::vector<configs::ItemStack> resources;
    engine::core::ObjectRef<CashButton> buyButton;
    std::int32_t cash = 0;
    const ISourceTag* source = nullptr;

    // Shows the popup for the stacks an action costs and awaits its answer.
    static korv::Task<bool> Show(const ISourceTag* source, std::vector<configs::ItemStack> items);
    // Stores the action and its cost, then UpdateData.
    void Setup(const ISourceTag* tag, std::vector<configs::ItemStack> data);
    // Lists the lacking stacks (full amounts, in the cost's order) with their price; closes with
    // true when nothing is lacking. Runs on opening and on every inventory change while on top.
    void UpdateData();
    // The cash price of the missing part of the stacks (amount less the player's count); stacks
    // the player has enough of add nothing.
    static std::int32_t GetCashCost(const std::vector<configs::ItemStack>& items);
    // Buys what is missing of `resources`; the popup closes through UpdateData when it arrives.
    korv::Task<void> BuyClick();
    // Sends one Inventory.Buy of the missing amounts of `items` under a screen lock, released in
    // every case; a refused purchase is rethrown. Nothing is sent when nothing is missing.
    static korv::Task<void> BuyItems(std::vector<configs::ItemStack> items);
    // The missing part of every stack the player lacks: the stack with amount − count.
    static std::vector<configs::ItemStack> Missing(const std::vector<configs::ItemStack>& items);

    // Registers UpdateData for inventory changes while active and wires the buy button.
    void OnCreated() override;

    NotEnoughResourcesPopup() = default;
    NotEnoughResourcesPopup(const NotEnoughResourcesPopup& other)
        : UIScreen<bool>(other), list(other.list), resources(other.resources), buyButton(other.buyButton),
          cash(other.cash), source(other.source) {}

private:
    engine::core::Subscription buyClicks_;

public:
    BOOST_DESCRIBE_CLASS(NotEnoughResourcesPopup, (), (list, buyButton), (), ())
};

// Puts NotEnoughResourcesPopup::Show into UserGlobal::Screens().showNotEnoughResources. Start-up.
void InstallShortagePopups();

}  // namespace tamrows::client
