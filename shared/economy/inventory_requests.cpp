/*
 * Carries out inventory requests: buying stacks or packages, selling, levelling up, opening
 * pending chests and completing exchanges. Checks come before any transaction, and Fail must not
 * return, since the lines after it use the value just tested. Apart from the package purchase,
 * which is handed to the package itself, handlers build a TransactionInfo with the source of the
 * change; where both steps occur, Spend runs before Award.
 */
#include <algorithm>
#include <string>

#include "shared/framework/core/arithmetic.h"
#include "shared/economy/economy_balance.h"
#include "shared/economy/inventory.h"
#include "shared/economy/level_up_hook.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

using configs::ItemStack;

void Inventory::Buy::Process(Inventory&) {
    std::int32_t price = 0;
    for (const ItemStack& stack : stacks) {
        const std::int32_t cost = SharedUtils::GetCashCost(stack);
        // A cost of 0 means not for sale, so one such stack stops the purchase before anything is
        // spent.
        if (cost == 0) Fail("Cannot purchase " + SharedUtils::GetDebugName(stack));
        price = korv::WrapAdd(price, cost);
    }
    const TransactionInfo info(&TransactionSource::BuyForCash);
    // Stacks costing 30 and 20 are paid with a single spend of 50.
    info.Spend(ItemStack::Cash(price)).Award(stacks);
}

void Inventory::BuyPackage::Process(Inventory&, RewardsResponse&) {
    auto* purchasable = dynamic_cast<IPurchasePackage*>(package.get());
    if (!purchasable) Fail("Not a purchase package", configs::ToItemId(package.get()));
    purchasable->Purchase();
}

void Inventory::SellItems::Process(Inventory&, RewardsResponse&) {
    if (!item) Fail("No item to sell");
    const TransactionInfo info(&TransactionSource::Sell, item->itemId, korv::FileId::None);
    info.Spend(ItemStack::Item(item.get(), amount)).Award(ItemStack::Money(korv::WrapMul(amount, item->sellCost)));
}

void Inventory::LevelUpRequest::Process(Inventory& inventory, RewardsResponse&) {
    LevelData data;
    // Too little experience, or no data for the next level, ends the request silently rather than
    // as a failure.
    if (!IEconomyBalance::Current().GetLevelData(inventory.level + 1, data) || inventory.experience < data.needExp) return;
    // Leftover experience carries over: with 130 held and 100 needed, 30 remain. One request
    // raises one level only.
    inventory.experience -= data.needExp;
    inventory.level += 1;
    LevelUpHook::Run();
    const TransactionInfo info(&TransactionSource::LevelUp);
    info.Award(data.awards);
    info.Award(ItemStack::Energy(configs::EnergyType::Normal, GetEnergyConfig(configs::EnergyType::Normal).max()));
    StatEvent("LevelUp").Amount(static_cast<float>(inventory.level)).Send();
    StatEvent("Marketing", "level_achieved", true, 1).DetailBuilder().Field("level", inventory.level).Build().Send();
    DispatchServerEvent(LevelUpEvent{});
}

void Inventory::OpenChestRequest::Process(Inventory& inventory, RewardsResponse&) {
    const auto found = std::find_if(inventory.pendingChests.begin(), inventory.pendingChests.end(),
                                    [&](const auto& pending) { return configs::GameItem::Equals(pending.get(), chest.get()); });
    if (found == inventory.pendingChests.end()) Fail("No such chest", configs::ToItemId(chest.get()));
    // This shared pointer must be taken before the erase, which invalidates the iterator; it keeps
    // the chest alive for the drop and the event. Only the first equal entry is removed, so
    // duplicates stay pending.
    const auto opened = std::dynamic_pointer_cast<configs::DropTable>(*found);
    inventory.pendingChests.erase(found);
    if (!opened) Fail("No such chest", configs::ToItemId(chest.get()));
    TransactionInfo(&TransactionSource::Chest, opened->itemId, korv::FileId::None).Award(opened->Drop(1));
    DispatchServerEvent(*opened);
}

void Inventory::CompleteExchangeCollection::Process(Inventory&, RewardsResponse&) {
    const auto* exchange = dynamic_cast<const IExchangeData*>(data.get());
    if (!exchange) Fail("Internal error exchange data == null");
    if (!exchange->CanCollect()) Fail("Can`t complete exchange collection. Not enough items");
    const TransactionInfo info(&TransactionSource::ExchangeCollection);
    // One unit is spent per list entry, so an item listed twice costs two.
    for (const auto& item : exchange->GetRequiredItems()) info.Spend(ItemStack::Item(item.get(), 1));
    info.Award(exchange->GetReward());
}

}  // namespace tamrows
