/*
 * Draws one of three inventory requests, a purchase, a sale or a level-up, and flags it
 * builtToFail when the stored inventory does not allow it. Next decodes the inventory anew from
 * the context's profile on each call, so the only data kept between steps is the list of buyable
 * items. TopUp stands apart from the class and builds an award whatever the player holds. Every
 * draw goes through the context, so adding, removing or reordering one changes what a seed yields.
 */
#include "tools/soak/generators/inventory_generator.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/cheats/cheat_award.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::soak {

namespace {

// The stored inventory (a new one before the player has one).
Inventory StoredInventory(const korv::ProfileData& profile) {
    Inventory inventory;
    if (const korv::Bytes* bytes = profile["Inventory"]) korv::Serialization::Deserialize(*bytes, inventory);
    return inventory;
}

// The catalogue's items that can be bought for cash.
std::vector<std::shared_ptr<configs::ItemData>> BuyableItems() {
    std::vector<std::shared_ptr<configs::ItemData>> items;
    for (const auto& item : configs::GameData::All<configs::ItemData>()) {
        if (item->cashCost > 0.0f) items.push_back(item);
    }
    return items;
}

}  // namespace

// The list is filled once, here, so the configs must be loaded before construction.
InventoryGenerator::InventoryGenerator() : module_("Inventory"), buyable_(BuyableItems()) {}

std::optional<SoakRequest> InventoryGenerator::Next(GeneratorContext& context) {
    const Inventory inventory = StoredInventory(context.profile);
    // The kind is drawn before anything is checked, and a kind with nothing to send returns none
    // instead of trying another. The odds of failing requests are set per branch; the context's
    // failShare is not used.
    switch (context.Pick(3)) {
    case 0: {
        if (buyable_.empty()) return std::nullopt;
        Inventory::Buy buy;
        const auto& item = buyable_[static_cast<std::size_t>(context.Pick(static_cast<std::int32_t>(buyable_.size())))];
        buy.stacks = {configs::ItemStack::Item(item.get(), 1 + context.Pick(5))};
        const bool affordable = inventory.cash() >= SharedUtils::GetCashCost(buy.stacks.front());
        // The chance is drawn only when the cash falls short, so about one in ten unaffordable
        // purchases is sent.
        if (!affordable && !context.Chance(10)) return std::nullopt;
        SoakRequest request = SoakRequest::Of(buy);
        request.builtToFail = !affordable;
        return request;
    }
    case 1: {
        // Sells part of a held item; now and then more than is held.
        std::vector<std::shared_ptr<configs::ItemData>> held;
        for (const auto& item : configs::GameData::All<configs::ItemData>()) {
            if (inventory.ItemCount(item->itemId) > 0) held.push_back(item);
        }
        if (held.empty()) return std::nullopt;
        Inventory::SellItems sell;
        sell.item = held[static_cast<std::size_t>(context.Pick(static_cast<std::int32_t>(held.size())))];
        const std::int32_t count = inventory.ItemCount(sell.item->itemId);
        const bool tooMany = context.Chance(5);
        // The held filter ensures a count of at least 1. With 2 held the amount is 1 or 2, with 10
        // held it is 1 to 3, and the failing case asks for 11.
        sell.amount = tooMany ? count + 1 : 1 + context.Pick(std::min(count, 3));
        SoakRequest request = SoakRequest::Of(sell);
        request.builtToFail = tooMany;
        return request;
    }
    default: {
        const bool available = inventory.AvailableLevelUp();
        if (!available && !context.Chance(5)) return std::nullopt;
        SoakRequest request = SoakRequest::Of(Inventory::LevelUpRequest{});
        request.builtToFail = !available;
        return request;
    }
    }
}

SoakRequest TopUp(GeneratorContext& context) {
    Cheat::Award award;
    award.awards.push_back(configs::ItemStack::Energy(configs::EnergyType::Normal, 20 + context.Pick(200)));
    award.awards.push_back(configs::ItemStack::Cash(50 + context.Pick(500)));
    const auto& items = configs::GameData::All<configs::ItemData>();
    // One to four stacks; an item drawn twice gets two separate stacks.
    for (std::int32_t i = 0, count = 1 + context.Pick(4); i < count && !items.empty(); ++i) {
        const auto& item = items[static_cast<std::size_t>(context.Pick(static_cast<std::int32_t>(items.size())))];
        award.awards.push_back(configs::ItemStack::Item(item.get(), 1 + context.Pick(10)));
    }
    // Now and then a map object, which waits among the map's awards to be placed.
    const auto& objects = configs::GameData::All<configs::PlayerNonPersistentEntityData>();
    if (!objects.empty() && context.Chance(10)) {
        const auto& object = objects[static_cast<std::size_t>(context.Pick(static_cast<std::int32_t>(objects.size())))];
        award.awards.push_back(configs::ItemStack::Special(object.get(), 1));
    }
    return SoakRequest::Of(award);
}

}  // namespace tamrows::soak
