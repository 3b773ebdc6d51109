#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/config_ids.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class GameItem;
class PlayerEntityData;
struct ShopPage;
}

namespace tamrows::client {

class ShopItem;

// The build and decor shop's client system: the entries of a page and the locally stored set of
// entries already seen, from which the "new" badges of the cards, the page tabs and the main
// screen's shop button come. Seen-item protocol: a card shows "new" while its entry's requirement
// is met, its id is not 0 and the set lacks the id, and adds the id once shown so; storing an
// object to the inventory adds its id; MarkAsNewShopItems removes the ids of rewarded objects.
// The pages are those of the player's new-player stage (ShopContent::GetPages). The queries read
// the profile, the configs and the local storage only. Main thread.
class ShopSystem : public System<ShopSystem> {
public:
    // The seen entries, stored as "ShopSystem.KnownShopSet".
    struct KnownShopSet : LocalStorageData<KnownShopSet, LocalStorageSet<korv::ItemId>> {
        static constexpr std::string_view owner = "ShopSystem";
        static constexpr std::string_view name = "KnownShopSet";
    };
    // The seen set; when it does not exist yet it is made holding AllAvailibleItems, so everything
    // on sale at the first look counts as seen.
    static LocalStorageSet<korv::ItemId>& knownSet();

    // The pages of the player's new-player stage (ShopContent::GetPages); none without shop content.
    static const std::vector<std::shared_ptr<configs::ShopPage>>& CurrentPages();
    // A storage page: GetStorage; a regular page: its entries sorted by requirement (a stable
    // sort, so equal requirements keep the page order); any other page: none.
    static std::vector<std::shared_ptr<ShopItem>> GetShopItems(const configs::ShopPage& page);
    // The entries of the page's configs in order; configs of no shop kind are skipped.
    static std::vector<std::shared_ptr<ShopItem>> GetRegularItems(const configs::ShopPage& page);
    // Over the inventory's items in their stored order, each held at least once: a decoration
    // gives a storage entry, a tileable a tileable storage entry.
    static std::vector<std::shared_ptr<ShopItem>> GetStorage();
    // The ids of every entry over all pages in order whose requirement is met.
    static std::vector<korv::ItemId> AllAvailibleItems();
    // Every config of every page's content, in order.
    static std::vector<std::shared_ptr<configs::GameItem>> AllItems();
    // The shop button's badge: an available entry is not in the seen set.
    static bool HaveNewShopItems();
    // A page tab's badge: the same over the page's entries whose requirement is met.
    static bool HaveNewShopItems(const configs::ShopPage& page);
    // Forgets the ids of the player entities among the Special stacks (other stacks and other
    // specials are ignored), so a just received object shows as new.
    static void MarkAsNewShopItems(const std::vector<configs::ItemStack>& stacks);
    // Whether a page of the current stage offers the config; false for none.
    static bool Contains(const configs::GameItem* entry);
    // Whether the building's shop config has a next instance whose requirement is met.
    static bool HaveNew(const configs::PlayerEntityData& building);
};

// Fills the slots the popups leave for the shop and the world: the gifts screen's placement
// (PlaceDecor in PendingReward mode on the home scene, without camera capture), its at-home test
// and its move home (PlayerControl::MoveToScene), and the reward screen's new-item marks. Called
// once by the client program at start-up.
void InstallShopSlots();

}  // namespace tamrows::client
