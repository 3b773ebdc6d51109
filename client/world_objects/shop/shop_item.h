#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/enum.hpp>

#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/icon.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {
class GameEventData;
class GameItem;
}

namespace tamrows::client {

class GameSceneHome;

// One entry of the build and decor shop: the config it sells and what its card shows (caption,
// icon, counter, cost, requirement), and the purchase the card starts when dropped on the map.
// Entries are made afresh every time a page is listed and read the profile on every question
// (ShopItemBuilding alone computes its counts when made). Held by shared pointer, so that a
// purchase keeps its entry while it runs. Main thread.
class ShopItem : public IHasPrerequisites, public std::enable_shared_from_this<ShopItem> {
public:
    explicit ShopItem(std::shared_ptr<configs::GameItem> item) : gameItem(std::move(item)) {}
    ~ShopItem() override = default;

    std::shared_ptr<configs::GameItem> gameItem;

    // The requirement of entries that can no longer be bought.
    static Requirement Limit() { return Requirement::Limit(); }

    // The config's id (none without a config).
    virtual korv::ItemId id() const;
    // The counter: `limit` 0 means no limit (the card then shows `current` alone, from 1 on).
    virtual std::int32_t current() const = 0;
    virtual std::int32_t limit() const = 0;
    virtual std::vector<configs::ItemStack> cost() const = 0;
    // Answers 0: entries keep the page order unless their requirements differ.
    virtual std::int32_t SortCompare(const ShopItem& other) const;
    virtual korv::localization::Lkey<> caption() const;
    virtual std::shared_ptr<Icon> icon() const;
    // The marker over the icon; none here.
    virtual std::shared_ptr<Icon> markerIcon() const { return nullptr; }
    virtual bool isDraggableIcon() const = 0;
    // Starts the purchase from the screen point where the card was dropped; `captureControl`
    // whether the placement tool takes the camera. The task ends with the purchase.
    virtual korv::Task<void> BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) = 0;

    // The entry of a config: a decoration, another player entity (a building) or a tileable; none
    // for anything else. Decorations are player entities too, so they are told first.
    static std::shared_ptr<ShopItem> GetShopItemFromGameItem(const std::shared_ptr<configs::GameItem>& item);
    // For a player entity, whether its next shop instance is on sale (ShopSystem::HaveNew); false
    // for anything else.
    static bool HaveNewItems(const configs::GameItem* item);

protected:
    // The cell under a screen point (the nearest, halves to even).
    static engine::math::Vector2Int DropCell(engine::math::Vector2 screenPos);
};

// A decoration bought from the shop: counts those on the map and in the inventory against its
// limit.
class ShopitemNonPersistent : public ShopItem {
public:
    // Where a placed decoration comes from (the request PlaceDecor sends).
    enum class PlaceDecorMode : std::int32_t { Purchase = 0, FromStorage = 1, PendingReward = 2, EventEntity = 3 };

    explicit ShopitemNonPersistent(std::shared_ptr<configs::PlayerNonPersistentEntityData> config);

    std::shared_ptr<configs::PlayerNonPersistentEntityData> decor;

    std::int32_t current() const override;
    std::int32_t limit() const override { return decor->limit; }
    std::vector<configs::ItemStack> cost() const override { return decor->cost; }
    // Limit at the limit, else the config's own requirement.
    Requirement requirement() const override;
    std::shared_ptr<Icon> markerIcon() const override { return decor->GetIconMarker(); }
    bool isDraggableIcon() const override { return true; }
    korv::Task<void> BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) override;

    // The one flow that puts a decoration on the home map: in Purchase mode the cost first
    // (declined: false, nothing made); the object at the drop cell, its placing view and the
    // shopPlace sound; the entity editing tool in placement mode (cancelled: the object is
    // destroyed, false); a new scene id and the mode's request (Purchase PurchaseObject,
    // FromStorage InitEntityFromInventory, PendingReward InitEntityFromAward,
    // EventEntity InitEntityFromEvent with `eventData`); Purchase then plays purchase; the object is
    // registered under the id and attached, true. A config without a view, or a mode outside the
    // four (korv::ArgumentOutOfRangeException naming "mode"), fails before anything is shown or
    // sent; a refused request destroys the object and fails with the request's error.
    static korv::Task<bool> PlaceDecor(GameSceneHome& scene, engine::math::Vector2 screenPos,
                                       std::shared_ptr<configs::PlayerNonPersistentEntityData> decor, PlaceDecorMode mode,
                                       bool captureControl, std::optional<configs::PlayerMapObjectAward> objectAward = std::nullopt,
                                       std::shared_ptr<configs::GameEventData> eventData = nullptr);
};
BOOST_DESCRIBE_ENUM(ShopitemNonPersistent::PlaceDecorMode, Purchase, FromStorage, PendingReward, EventEntity)

// A decoration held in the inventory, placed from the storage page: offered while one is held and
// the objects on the map are below the limit.
class ShopItemStorage : public ShopItem {
public:
    explicit ShopItemStorage(std::shared_ptr<configs::PlayerNonPersistentEntityData> config);

    std::shared_ptr<configs::PlayerNonPersistentEntityData> decor;

    // Held in the inventory.
    std::int32_t current() const override;
    std::int32_t limit() const override { return 0; }
    std::vector<configs::ItemStack> cost() const override { return {}; }
    // Limit with none held; else the limit over the objects on the map only.
    Requirement requirement() const override;
    // A chargeable decoration's inactive icon when it has one.
    std::shared_ptr<Icon> icon() const override;
    bool isDraggableIcon() const override { return true; }
    korv::Task<void> BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) override;
};

// A building of the home scene bought in place, instance after instance of its shop config.
class ShopItemBuilding : public ShopItem {
public:
    explicit ShopItemBuilding(std::shared_ptr<configs::PlayerEntityData> config);

    std::shared_ptr<configs::PlayerEntityData> building;
    // Objects of the config among the active home scene's initial objects; instances of the shop
    // config already on the player map; the leading instances whose requirement is met (counted
    // from the first, stopping at the first unmet one).
    std::int32_t initialCount = 0;
    std::int32_t count = 0;
    std::int32_t max = 0;

    // Recomputes the three counts.
    void UpdateMeta();

    std::int32_t current() const override { return initialCount + count; }
    std::int32_t limit() const override { return max + initialCount; }
    // The next instance's cost, none without one.
    std::vector<configs::ItemStack> cost() const override;
    // The next instance's requirement, Limit without one.
    Requirement requirement() const override;
    bool isDraggableIcon() const override { return true; }
    // While the next instance is on sale: the first unowned object of the shop config bought in
    // place (TryPurchaseFromShop) at the cell; after each purchase the counts are recomputed and,
    // unless the building is a craft building, the next is offered where the last one was put,
    // without camera capture. Ends at the first cancel, declined cost, unmet requirement or
    // missing object; a refusal fails the task.
    korv::Task<void> BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) override;

private:
    // The shop config's instance at `count`, or null.
    const configs::PlayerEntityShopInstanceData* NextInstance() const;
};

// A tileable kind bought by the segment through the tileable editing tool.
class ShopItemTileable : public ShopItem {
public:
    explicit ShopItemTileable(std::shared_ptr<configs::TileableData> config);

    std::shared_ptr<configs::TileableData> tileable;

    // The segments of the kind on the map.
    std::int32_t current() const override;
    std::int32_t limit() const override { return 0; }
    // One stack: the segment's price.
    std::vector<configs::ItemStack> cost() const override { return {tileable->price}; }
    Requirement requirement() const override { return tileable->requirement(); }
    bool isDraggableIcon() const override { return true; }
    // The kind's controller (made on first request), then the tileable editing tool at the drop
    // cell with purchase set, until it closes. `captureControl` is not used.
    korv::Task<void> BeginPurchase(GameSceneHome& scene, engine::math::Vector2 screenPos, bool captureControl) override;
};

// Tileable segments held in the inventory (the storage page).
class ShopItemTileableStorage : public ShopItemTileable {
public:
    using ShopItemTileable::ShopItemTileable;
    // Held in the inventory.
    std::int32_t current() const override;
    std::vector<configs::ItemStack> cost() const override { return {}; }
};

}  // namespace tamrows::client
