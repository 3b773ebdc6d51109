/*
 * Builds the entry lists behind the shop's pages and decides which entries count as new.
 * GetShopItems turns a page into entries, from its configs or from the inventory, and the badge
 * queries reduce these to the ids whose requirement is met and compare them with the stored set
 * from knownSet(). That set is seeded through AllAvailibleItems, so the walk over pages and
 * entries must not call knownSet() itself.
 */
#include "client/world_objects/shop/shop_system.h"

#include <algorithm>
#include <utility>

#include "client/world_objects/shop/shop_item.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The pages of the player's new-player stage; none without shop content.
const std::vector<std::shared_ptr<configs::ShopPage>>& Pages() {
    // Static, so the reference returned without shop content stays valid after the call.
    static const std::vector<std::shared_ptr<configs::ShopPage>> none;
    const configs::ShopContent* content = configs::ShopContent::Instance();
    if (content == nullptr) return none;
    const configs::NewPlayerExperienceConfig* npe =
        korv::Profile::current() != nullptr ? modules::Scenes::InstanceReadonly().currentNpe.get() : nullptr;
    return content->GetPages(npe);
}

}  // namespace

const std::vector<std::shared_ptr<configs::ShopPage>>& ShopSystem::CurrentPages() { return Pages(); }

LocalStorageSet<korv::ItemId>& ShopSystem::knownSet() {
    return KnownShopSet::Get([] {
        LocalStorageSet<korv::ItemId> seeded;
        seeded.UpdateSet(AllAvailibleItems());
        return seeded;
    });
}

std::vector<std::shared_ptr<ShopItem>> ShopSystem::GetShopItems(const configs::ShopPage& page) {
    switch (page.type) {
        case configs::ShopPageType::Storage:
            return GetStorage();
        case configs::ShopPageType::Regular: {
            // Each requirement is read once, then the entries are ordered by it.
            std::vector<std::pair<Requirement, std::shared_ptr<ShopItem>>> ranked;
            // The temporary vector lives until the loop ends, so its entries can be moved out.
            for (std::shared_ptr<ShopItem>& item : GetRegularItems(page)) {
                Requirement requirement = item->requirement();
                ranked.emplace_back(std::move(requirement), std::move(item));
            }
            // Only the requirements are compared; the default order of pairs would break ties by
            // pointer. If a and c tie and b is less, the page order a, b, c becomes b, a, c.
            std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::shared_ptr<ShopItem>> sorted;
            sorted.reserve(ranked.size());
            for (auto& entry : ranked) sorted.push_back(std::move(entry.second));
            return sorted;
        }
    }
    return {};
}

std::vector<std::shared_ptr<ShopItem>> ShopSystem::GetRegularItems(const configs::ShopPage& page) {
    std::vector<std::shared_ptr<ShopItem>> items;
    for (const std::shared_ptr<configs::GameItem>& config : page.content) {
        // Dropping null here matters to GetShopItems, which calls requirement() on each entry
        // without a check.
        if (std::shared_ptr<ShopItem> item = ShopItem::GetShopItemFromGameItem(config)) items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::shared_ptr<ShopItem>> ShopSystem::GetStorage() {
    std::vector<std::shared_ptr<ShopItem>> items;
    if (korv::Profile::current() == nullptr) return items;
    for (const auto& [config, amount] : Inventory::InstanceReadonly().items) {
        if (amount < 1 || !config) continue;
        // An item that is neither kind gives no entry. Map limits are not tested here, so a
        // decoration at its limit is still listed and its requirement() answers Limit.
        if (auto decor = std::dynamic_pointer_cast<configs::PlayerNonPersistentEntityData>(config)) {
            items.push_back(std::make_shared<ShopItemStorage>(std::move(decor)));
        } else if (auto tileable = std::dynamic_pointer_cast<configs::TileableData>(config)) {
            items.push_back(std::make_shared<ShopItemTileableStorage>(std::move(tileable)));
        }
    }
    return items;
}

std::vector<korv::ItemId> ShopSystem::AllAvailibleItems() {
    std::vector<korv::ItemId> ids;
    for (const std::shared_ptr<configs::ShopPage>& page : Pages()) {
        if (!page) continue;
        for (const std::shared_ptr<ShopItem>& item : GetShopItems(*page)) {
            // Storage pages contribute too, so an item both sold and stored can appear twice in
            // the list.
            if (SharedUtils::Availible(item.get())) ids.push_back(item->id());
        }
    }
    return ids;
}

std::vector<std::shared_ptr<configs::GameItem>> ShopSystem::AllItems() {
    std::vector<std::shared_ptr<configs::GameItem>> items;
    for (const std::shared_ptr<configs::ShopPage>& page : Pages()) {
        if (page) items.insert(items.end(), page->content.begin(), page->content.end());
    }
    return items;
}

// On the very first call the set is seeded from these same ids, so nothing is new yet.
bool ShopSystem::HaveNewShopItems() { return knownSet().HasNewItems(AllAvailibleItems()); }

bool ShopSystem::HaveNewShopItems(const configs::ShopPage& page) {
    std::vector<korv::ItemId> ids;
    for (const std::shared_ptr<ShopItem>& item : GetShopItems(page)) {
        if (SharedUtils::Availible(item.get())) ids.push_back(item->id());
    }
    return knownSet().HasNewItems(ids);
}

void ShopSystem::MarkAsNewShopItems(const std::vector<configs::ItemStack>& stacks) {
    for (const configs::ItemStack& stack : stacks) {
        if (stack.type != configs::StackType::Special) continue;
        // A reward that is no player entity comes out null and is skipped; decorations pass, being
        // player entities too.
        const auto entity = std::dynamic_pointer_cast<configs::PlayerEntityData>(ItemStackExtensions::GetSpecialReward(stack));
        if (entity) knownSet().Remove(entity->itemId);
    }
}

// Matches the raw page content whatever the requirements say, so a config that cannot be bought
// yet still counts.
bool ShopSystem::Contains(const configs::GameItem* entry) {
    if (entry == nullptr) return false;
    for (const std::shared_ptr<configs::ShopPage>& page : Pages()) {
        if (!page) continue;
        for (const std::shared_ptr<configs::GameItem>& config : page->content) {
            if (configs::GameItem::Equals(config.get(), entry)) return true;
        }
    }
    return false;
}

bool ShopSystem::HaveNew(const configs::PlayerEntityData& building) {
    const std::shared_ptr<configs::PlayerEntityShopConfig> shop = building.GetShopConfig();
    // Asks the shop config directly, without making a ShopItemBuilding and its counts. The local
    // pointer keeps that config alive while the instance is read.
    const configs::PlayerEntityShopInstanceData* next = shop ? shop->GetInstanceData() : nullptr;
    return next != nullptr && next->requirement().met();
}

}  // namespace tamrows::client
