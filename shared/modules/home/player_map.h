#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/world/home_migration_facts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/collection.h"
#include "shared/economy/inventory.h"
#include "shared/profile/scene_id_collection.h"

namespace tamrows::modules {

// The laid pieces of one tileable kind: positions packed as (x & 0xFFFF) << 16 | (y & 0xFFFF),
// so x and y each range over -32768..32767. The kind's config is bound from the collection key
// and not stored; a key without a config is refused.
class PlayerMapTileableData : public ICollectionKey<std::shared_ptr<configs::TileableData>> {
public:
    // The tileable kind; set from the record's key, not stored.
    std::shared_ptr<configs::TileableData> config;
    std::vector<std::uint32_t> positions;

    // Packs a grid position into one value.
    static std::uint32_t Pack(std::int32_t x, std::int32_t y) noexcept;
    // The x of a packed position: its high half, sign-extended.
    static std::int32_t UnpackX(std::uint32_t position) noexcept;
    // The y of a packed position: its low half read as a signed 16-bit number.
    static std::int32_t UnpackY(std::uint32_t position) noexcept;

    void SetKey(const std::shared_ptr<configs::TileableData>& key, bool& valid) override;

    BOOST_DESCRIBE_CLASS(PlayerMapTileableData, (), (config, positions), (), ())
};

// Every owned object of the home map, by scene id: authored objects under their positive ids,
// freely placed ones under negative ids.
class PlayerMapObjects : public SceneIdCollection<std::shared_ptr<configs::PlayerMapObject>> {};

// The laid tileables by kind; a stored kind whose config no longer exists fails the load.
class PlayerMapTileables : public configs::ItemCollection<configs::TileableData, std::shared_ptr<PlayerMapTileableData>> {};

// The stage of each upgradable decoration kind.
class PlayerMapUpgradedDecors : public configs::ItemCollection<configs::UpgradeDecorData, std::int32_t> {};

namespace detail {

// The facts accessors that share a name with the player map's persisted fields (`awards`, `fox`):
// the module's fields hide these names in its own scope, so the accessors are implemented here
// and forwarded to the module.
class PlayerMapFactsNames : public configs::IPlayerMapFacts, public configs::IPlayerMapMigrationFacts {
public:
    std::vector<configs::PlayerMapObjectAward>& awards() final { return PendingAwardsList(); }
    configs::PlayerMapFox& fox() final { return FoxRecord(); }

protected:
    virtual std::vector<configs::PlayerMapObjectAward>& PendingAwardsList() = 0;
    // The fox record, created when missing.
    virtual configs::PlayerMapFox& FoxRecord() = 0;
};

}  // namespace detail

// The player's own layout of the home scene: owned objects, pending object awards, laid
// tileables, upgrade-decor stages and the map fox. The world rules read and change it through the
// facts it implements (IPlayerMapFacts, IPlayerMapMigrationFacts). A profile module: changed only
// inside its requests, its validation and the rules that run inside requests, on the profile's
// thread.
class PlayerMap : public korv::Module<PlayerMap>, public detail::PlayerMapFactsNames {
public:
    PlayerMapObjects objects;
    // Placeable objects awarded and waiting to be placed, in award order.
    std::vector<configs::PlayerMapObjectAward> awards;
    PlayerMapTileables tileables;
    PlayerMapUpgradedDecors upgradedDecors;
    // Null only in a stored profile that lacks it; validation creates it.
    std::shared_ptr<configs::PlayerMapFox> fox = std::make_shared<configs::PlayerMapFox>();

    // Queries ------------------------------------------------------------------------------------
    // The id the next freely placed object gets: min(smallest owned id, 0) - 1.
    SceneId GetNextId() const;
    // The owned object under the id; null when there is none.
    configs::PlayerMapObject* Find(SceneId id) const;
    // The owned object under the id; NullReferenceException when there is none.
    configs::PlayerMapObject& Require(SceneId id) const;
    // The charge state a newly placed object of the config starts with: a boosted decoration 0
    // charges with `initialCharges` uncharged units ready, a charged decoration (charges 1 or
    // more) its charges with `initialCharges` units ready, an upgradable decoration 0 charges and
    // time 0; anything else none.
    static std::shared_ptr<configs::PlayerMapObjectExtra> GetInitialPlayerObjectExtra(const configs::GameItem* target);

    // Changes -------------------------------------------------------------------------------------
    // Stores the home scene's initial objects from the last to the first, skipping owned ids;
    // without serverCreate the walk stops at the first id below 1. An entry naming a tileable lays
    // a segment of that kind at its cell instead (a position already laid stays one).
    void SpawnInitialObjects(bool serverCreate, const configs::HomeSceneData& sceneData) override;
    // After every load: outside the first level on the normal home, places missing initial objects,
    // drops objects whose config is gone (rebinding authored ones to the active home's entity) and
    // creates a missing fox record.
    void Validate() override;

    // The facts the world rules read and change --------------------------------------------------
    std::vector<std::pair<SceneId, configs::PlayerMapObject>> Objects() const override;
    void DeleteObject(SceneId sceneId) override { objects.Remove(sceneId); }
    bool TryGetUpgradeState(const configs::UpgradeDecorData& decor, std::int32_t& state) const override;
    // Fails with "Current decor state is larger than updating state" when the kind's stage is
    // already at or above `state`.
    void UpdateUpgradeDecor(const configs::UpgradeDecorData& decor, std::int32_t state) override;
    void SetObject(SceneId sceneId, const configs::PlayerMapObject& object) override;
    std::vector<std::pair<std::shared_ptr<configs::UpgradeDecorData>, std::int32_t>> UpgradedDecors() const override;
    std::int32_t TileablePositionCount(const configs::TileableData& tileable) const override;
    void MoveObject(SceneId sceneId, std::int32_t x, std::int32_t y, std::int32_t r) override;
    std::vector<std::shared_ptr<configs::TileableData>> Tileables() const override;
    void ClearTileables() override { tileables.Clear(); }

protected:
    std::vector<configs::PlayerMapObjectAward>& PendingAwardsList() override { return awards; }
    configs::PlayerMapFox& FoxRecord() override;

public:

    // Requests -----------------------------------------------------------------------------------
    // The base of the requests that place a free object under a new negative id.
    class SpawnNonPersistentRequest : public Request<> {
    public:
        std::shared_ptr<configs::PlayerNonPersistentEntityData> data;
        SceneId id = SceneId::None;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t r = 0;

    protected:
        // Stores the object under `id` (negative, not owned yet) with the charge state and runs
        // the config's spawn hook.
        void DoSpawn(PlayerMap& map, std::shared_ptr<configs::PlayerMapObjectExtra> extra) const;
        // The shop requirement of `data` and its ownership limit ("Limit reached").
        void CheckAvailableAndLimit(const PlayerMap& map) const;
        // `data`, or NullReferenceException without one.
        const configs::PlayerNonPersistentEntityData& Data() const;

    public:
        BOOST_DESCRIBE_CLASS(SpawnNonPersistentRequest, (Request<>), (data, id, x, y, r), (), ())
    };
    // Buys a free object from the build shop and places it.
    class PurchaseObject : public SpawnNonPersistentRequest {
    public:
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(PurchaseObject, (SpawnNonPersistentRequest), (), (), ())
    };
    // Places a free object taken from the inventory.
    class InitEntityFromInventory : public SpawnNonPersistentRequest {
    public:
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(InitEntityFromInventory, (SpawnNonPersistentRequest), (), (), ())
    };
    // Places a pending object award.
    class InitEntityFromAward : public SpawnNonPersistentRequest {
    public:
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(InitEntityFromAward, (SpawnNonPersistentRequest), (), (), ())
    };
    // Places an object a game event awards.
    class InitEntityFromEvent : public SpawnNonPersistentRequest {
    public:
        std::shared_ptr<configs::GameEventData> eventData;
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(InitEntityFromEvent, (SpawnNonPersistentRequest), (eventData), (), ())
    };
    // Buys an authored object of the active home scene where it stands.
    class InitEntityFromShop : public Request<> {
    public:
        SceneId id = SceneId::None;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t r = 0;
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(InitEntityFromShop, (Request<>), (id, x, y, r), (), ())
    };
    // Takes a free object without charge state off the map into the inventory.
    class StoreObjectToInventory : public Request<Inventory::RewardsResponse> {
    public:
        SceneId id = SceneId::None;
        void Process(PlayerMap& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(StoreObjectToInventory, (Request<Inventory::RewardsResponse>), (id), (), ())
    };
    // Moves or rotates an owned object.
    class EditEntity : public Request<> {
    public:
        SceneId id = SceneId::None;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t r = 0;
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(EditEntity, (Request<>), (id, x, y, r), (), ())
    };
    // Lays and lifts pieces of one tileable kind; pieces come from the inventory first, the rest
    // are bought, and lifted pieces go back to the inventory.
    class EditTileables : public Request<> {
    public:
        std::shared_ptr<configs::TileableData> tileable;
        std::vector<std::uint32_t> add;
        std::vector<std::uint32_t> remove;
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(EditTileables, (Request<>), (tileable, add, remove), (), ())
    };
    // Collects a charged decoration's ready rewards.
    class CollectDecorAward : public Request<Inventory::RewardsResponse> {
    public:
        SceneId id = SceneId::None;
        void Process(PlayerMap& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectDecorAward, (Request<Inventory::RewardsResponse>), (id), (), ())
    };
    // Pays to recharge a charged decoration.
    class RechargeDecor : public Request<> {
    public:
        SceneId id = SceneId::None;
        std::shared_ptr<configs::PlayerNonPersistentEntityData> data;
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(RechargeDecor, (Request<>), (id, data), (), ())
    };
    // Collects the map fox's ready rewards; nothing ready changes nothing.
    class CollectFox : public Request<Inventory::RewardsResponse> {
    public:
        void Process(PlayerMap& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectFox, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Pays for bonus fox charges, the first unit ready at once.
    class RechargeFox : public Request<> {
    public:
        void Process(PlayerMap& module) override;
        BOOST_DESCRIBE_CLASS(RechargeFox, (Request<>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(PlayerMap, (), (objects, awards, tileables, upgradedDecors, fox), (), ())

private:
    // Adds the packed cell to the kind's laid positions unless it is there.
    void LayInitialTileable(const std::shared_ptr<configs::TileableData>& tileable, std::int32_t x, std::int32_t y);
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::PlayerMap)
template <>
struct korv::SerializationTraits<tamrows::modules::PlayerMapTileableData> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("config");
};
#define TAMROWS_PLAYER_MAP_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Name)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::SpawnNonPersistentRequest)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::PurchaseObject)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::InitEntityFromInventory)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::InitEntityFromAward)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::InitEntityFromEvent)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::InitEntityFromShop)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::StoreObjectToInventory)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::EditEntity)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::EditTileables)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::CollectDecorAward)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::RechargeDecor)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::CollectFox)
TAMROWS_PLAYER_MAP_TRAITS(PlayerMap::RechargeFox)
#undef TAMROWS_PLAYER_MAP_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::CollectDecorAward)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::CollectFox)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::EditEntity)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::EditTileables)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::InitEntityFromAward)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::InitEntityFromEvent)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::InitEntityFromInventory)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::InitEntityFromShop)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::PurchaseObject)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::RechargeDecor)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::RechargeFox)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMap::StoreObjectToInventory)
KORV_EXTERN_SERIALIZER(tamrows::modules::PlayerMapTileableData)
