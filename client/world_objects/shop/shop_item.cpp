/*
 * Turns configs into shop entries that answer how many are owned, what the next one costs and
 * whether it may be bought, and that start a placement when dropped on the map.
 * GetShopItemFromGameItem picks the class, and the entries then read the inventory and player map
 * when asked. ShopItemBuilding instead keeps counts made by UpdateMeta, on which its cost and
 * requirement rest, so a purchase has to refresh them. The BeginPurchase coroutines can outlast
 * the call that starts them, so what they need after a suspension is held by shared pointer or
 * looked up again.
 */
#include "client/world_objects/shop/shop_item.h"

#include "client/scene/scene_utils.h"
#include "client/visuals/math/math_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world_objects/decor/tileable_controller.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "client/world_objects/shop/shop_system.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/player_map.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The profile's count of the item in the inventory; 0 without a profile.
std::int32_t HeldInInventory(korv::ItemId item) {
    // The 0 given without a profile also makes ShopItemStorage::requirement answer Limit.
    if (korv::Profile::current() == nullptr) return 0;
    return Inventory::InstanceReadonly().Count(item);
}

// The decorations of the config on the player map; 0 without a profile.
std::int32_t PlacedOnMap(korv::ItemId item) {
    if (korv::Profile::current() == nullptr) return 0;
    return modules::PlayerMap::InstanceReadonly().CountOfType(item);
}

}  // namespace

// --- ShopItem ---

korv::ItemId ShopItem::id() const { return gameItem ? gameItem->itemId : korv::ItemId::None; }

std::int32_t ShopItem::SortCompare(const ShopItem&) const { return 0; }

korv::localization::Lkey<> ShopItem::caption() const { return gameItem ? gameItem->caption : korv::localization::Lkey<>(); }

std::shared_ptr<Icon> ShopItem::icon() const { return gameItem ? gameItem->icon : nullptr; }

engine::math::Vector2Int ShopItem::DropCell(engine::math::Vector2 screenPos) {
    // Halves go to the even neighbour, so a drop at grid position (2.5, 3.5) lands in cell (2, 4).
    return MathUtils::Round(SceneUtils::ScreenToGridPos(screenPos));
}

std::shared_ptr<ShopItem> ShopItem::GetShopItemFromGameItem(const std::shared_ptr<configs::GameItem>& item) {
    // A null item fails all three casts and gives null. Storage entries are not made here but in
    // ShopSystem::GetStorage.
    if (auto decor = std::dynamic_pointer_cast<configs::PlayerNonPersistentEntityData>(item)) {
        return std::make_shared<ShopitemNonPersistent>(std::move(decor));
    }
    if (auto building = std::dynamic_pointer_cast<configs::PlayerEntityData>(item)) {
        return std::make_shared<ShopItemBuilding>(std::move(building));
    }
    if (auto tileable = std::dynamic_pointer_cast<configs::TileableData>(item)) {
        return std::make_shared<ShopItemTileable>(std::move(tileable));
    }
    return nullptr;
}

bool ShopItem::HaveNewItems(const configs::GameItem* item) {
    const auto* entity = dynamic_cast<const configs::PlayerEntityData*>(item);
    return entity != nullptr && ShopSystem::HaveNew(*entity);
}

// --- ShopitemNonPersistent ---

ShopitemNonPersistent::ShopitemNonPersistent(std::shared_ptr<configs::PlayerNonPersistentEntityData> config)
    : ShopItem(config), decor(std::move(config)) {}

// Stored decorations count as well, so storing one frees no room: with a limit of 3, two on the
// map and one in the inventory already make 3.
std::int32_t ShopitemNonPersistent::current() const { return PlacedOnMap(decor->itemId) + HeldInInventory(decor->itemId); }

Requirement ShopitemNonPersistent::requirement() const {
    const Requirement atLimit = Requirement::MaybeLimit(current(), limit());
    return atLimit.met() ? decor->requirement() : atLimit;
}

korv::Task<void> ShopitemNonPersistent::BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) {
    // The flow holds the config itself, so the entry may go while it runs.
    (void)co_await PlaceDecor(scene, screenPos, decor, PlaceDecorMode::Purchase, captureControl);
}

// --- ShopItemStorage ---

ShopItemStorage::ShopItemStorage(std::shared_ptr<configs::PlayerNonPersistentEntityData> config)
    : ShopItem(config), decor(std::move(config)) {}

std::int32_t ShopItemStorage::current() const { return HeldInInventory(decor->itemId); }

Requirement ShopItemStorage::requirement() const {
    if (current() < 1) return Limit();
    // Stored copies stay out of this count, since placing one only needs room on the map: with two
    // placed and four stored, 2 is tested against the limit.
    return Requirement::MaybeLimit(PlacedOnMap(decor->itemId), decor->limit);
}

std::shared_ptr<Icon> ShopItemStorage::icon() const {
    if (const auto* charged = dynamic_cast<const configs::PlayerDecorData*>(decor.get()); charged != nullptr && charged->inactiveIcon) {
        return charged->inactiveIcon;
    }
    return ShopItem::icon();
}

korv::Task<void> ShopItemStorage::BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) {
    (void)co_await ShopitemNonPersistent::PlaceDecor(scene, screenPos, decor, ShopitemNonPersistent::PlaceDecorMode::FromStorage,
                                                     captureControl);
}

// --- ShopItemBuilding ---

ShopItemBuilding::ShopItemBuilding(std::shared_ptr<configs::PlayerEntityData> config) : ShopItem(config), building(std::move(config)) {
    UpdateMeta();
}

// Has to run again after a purchase, because count is also the index NextInstance uses. With one
// initial object, two instances owned and three leading requirements met, the card shows 3 of 4.
void ShopItemBuilding::UpdateMeta() {
    initialCount = 0;
    if (const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::GetActiveHomeScene(true)) {
        for (const configs::HomeInitialObjectData& initial : home->initial) {
            if (configs::GameItem::Equals(initial.entity.get(), building.get())) ++initialCount;
        }
    }
    const std::shared_ptr<configs::PlayerEntityShopConfig> shop = building->GetShopConfig();
    count = shop ? shop->count() : 0;
    max = 0;
    if (shop) {
        for (const configs::PlayerEntityShopInstanceData& instance : shop->instances) {
            // One unmet instance ends the count even if later ones are met: met, met, unmet, met
            // gives a max of 2.
            if (!instance.requirement().met()) break;
            ++max;
        }
    }
}

const configs::PlayerEntityShopInstanceData* ShopItemBuilding::NextInstance() const {
    const std::shared_ptr<configs::PlayerEntityShopConfig> shop = building->GetShopConfig();
    // Instances are sold in order, so the number owned is the index of the next: with two owned of
    // three it is index 2, and with three owned there is none. The sign is tested before the cast,
    // which would turn a negative count into a huge index.
    if (!shop || count < 0 || static_cast<std::size_t>(count) >= shop->instances.size()) return nullptr;
    return &shop->instances[static_cast<std::size_t>(count)];
}

std::vector<configs::ItemStack> ShopItemBuilding::cost() const {
    const configs::PlayerEntityShopInstanceData* next = NextInstance();
    return next != nullptr ? next->cost : std::vector<configs::ItemStack>{};
}

Requirement ShopItemBuilding::requirement() const {
    const configs::PlayerEntityShopInstanceData* next = NextInstance();
    return next != nullptr ? next->requirement() : Limit();
}

korv::Task<void> ShopItemBuilding::BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) {
    // Keeps the entry alive across the suspensions even if the list that held it is dropped. The
    // entry must be owned by a shared pointer, or shared_from_this throws std::bad_weak_ptr.
    const std::shared_ptr<ShopItem> keep = shared_from_this();
    // The scene may go during a suspension, so the loop asks this handle again each time and does
    // not use the reference.
    const engine::core::ObjectRef<GameSceneHome> home(&scene);
    engine::math::Vector2Int cell = DropCell(screenPos);
    const std::shared_ptr<configs::PlayerEntityShopConfig> shop = building->GetShopConfig();
    if (!shop) co_return;
    // Each pass sells one instance. requirement() reads the count refreshed at the end of the
    // previous pass, so it judges the next instance and not the one just bought.
    while (requirement().met()) {
        const std::int32_t nextId = shop->GetNextId();
        GameSceneHome* current = home.Get();
        if (nextId == 0 || current == nullptr) break;
        const auto sceneId = static_cast<SceneId>(nextId);
        EntityController* entity = current->GetEntity(sceneId);
        PlayerEntityBehaviour* behaviour = entity != nullptr ? entity->GetBehaviour<PlayerEntityBehaviour>() : nullptr;
        if (behaviour == nullptr) break;
        const bool bought = co_await behaviour->TryPurchaseFromShop(cost(), building.get(), cell, captureControl);
        if (!bought) break;
        UpdateMeta();
        // Tested after UpdateMeta, so the counts are right on this exit too.
        if (dynamic_cast<const configs::CraftBuildingData*>(building.get()) != nullptr) break;
        captureControl = false;
        // The bought object may have gone with its scene meanwhile.
        GameSceneHome* after = home.Get();
        EntityController* bought_entity = after != nullptr ? after->GetEntity(sceneId) : nullptr;
        PlayerEntityBehaviour* placed = bought_entity != nullptr ? bought_entity->GetBehaviour<PlayerEntityBehaviour>() : nullptr;
        if (placed == nullptr) break;
        // Taken from the object and not from the drop, since it may have been put elsewhere.
        cell = placed->gridPosition();
    }
}

// --- ShopItemTileable ---

ShopItemTileable::ShopItemTileable(std::shared_ptr<configs::TileableData> config) : ShopItem(config), tileable(std::move(config)) {}

std::int32_t ShopItemTileable::current() const {
    if (korv::Profile::current() == nullptr) return 0;
    return modules::PlayerMap::InstanceReadonly().TileablePositionCount(*tileable);
}

korv::Task<void> ShopItemTileable::BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool) {
    // The config is copied and the cell worked out before the first suspension, so nothing after
    // it reads this entry.
    const std::shared_ptr<configs::TileableData> kind = tileable;
    const engine::math::Vector2Int cell = DropCell(screenPos);
    const engine::core::ObjectRef<TileableController> controller = co_await TileableController::Of(scene, kind);
    TileableController* tileables = controller.Get();
    if (tileables == nullptr) co_return;
    co_await HomeObjectServices::Current().editTileableTool(*tileables, cell, true);
}

// --- ShopItemTileableStorage ---

std::int32_t ShopItemTileableStorage::current() const { return HeldInInventory(tileable->itemId); }

}  // namespace tamrows::client
