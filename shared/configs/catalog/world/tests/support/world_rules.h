#pragma once

// The world of the world rules' tests: a brand-new profile of every registered module whose
// "Scenes" module is the scenes double and whose inventory has no energy rules, a recorder of the
// obstacle stage events and of the inventory's awards, a "FarmRecipes" stand-in, loaded configs and
// the items map, and the statistics kept as the status debug lines. The "Expedition" module is the
// expedition rules' stand-in.

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/farm_recipes_facts.h"
#include "shared/configs/catalog/world/home_migration_facts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/runtime/typed_module.h"
#include "shared/profile/status.h"

namespace tamrows::configs::testing {

// Keeps every obstacle stage event dispatched to the profile, in order.
class StageClearRecorder : public korv::Module<StageClearRecorder>,
                           public korv::IServerEventObserver<SceneObstacleStageClearEvent> {
public:
    static constexpr std::string_view kModuleName = "StageClearRecorder";
    using ObservedEvents = std::tuple<SceneObstacleStageClearEvent>;

    std::vector<SceneObstacleStageClearEvent> events;

    void Event(const SceneObstacleStageClearEvent& data, bool& changed) override {
        events.push_back(data);
        changed = true;
    }

    BOOST_DESCRIBE_CLASS(StageClearRecorder, (), (), (), ())
};

// One award of the inventory: the stack, the transaction's source name, id and file id.
struct WorldAward {
    ItemStack stack;
    std::string source;
    korv::ItemId id = korv::ItemId::None;
    korv::FileId fid = korv::FileId::None;
};

// Keeps every award of the inventory, in order.
class WorldAwardRecorder : public korv::Module<WorldAwardRecorder>, public korv::IServerEventObserver<Inventory::ItemStackAwarding> {
public:
    static constexpr std::string_view kModuleName = "WorldAwardRecorder";
    using ObservedEvents = std::tuple<Inventory::ItemStackAwarding>;

    std::vector<WorldAward> awards;

    void Event(const Inventory::ItemStackAwarding& data, bool& changed) override {
        awards.push_back({data.stack, data.transaction.source->name(), data.transaction.id, data.transaction.fid});
        changed = true;
    }

    BOOST_DESCRIBE_CLASS(WorldAwardRecorder, (), (), (), ())
};

// The "FarmRecipes" module: counts the fills of the initial fields; its fields are a plain list.
class FarmRecipesStandIn : public korv::Module<FarmRecipesStandIn>, public IFarmRecipesFacts {
public:
    static constexpr std::string_view kModuleName = "FarmRecipes";

    std::int32_t fills = 0;
    std::vector<FarmFieldFacts> farmFields;
    void FillInitialFields() override { ++fills; }
    std::vector<FarmFieldFacts> fields() const override { return farmFields; }

    BOOST_DESCRIBE_CLASS(FarmRecipesStandIn, (), (), (), ())
};

// The "PlayerMap" module with the facts the entity rules read as plain fields.
class PlayerMapStandIn : public korv::Module<PlayerMapStandIn>, public IPlayerMapFacts, public IPlayerMapMigrationFacts {
public:
    static constexpr std::string_view kModuleName = "PlayerMap";

    std::vector<std::pair<SceneId, PlayerMapObject>> objects;
    std::vector<PlayerMapObjectAward> pending;
    std::map<const UpgradeDecorData*, std::int32_t> upgradeStates;

    // Owns an object of the entity config under the id.
    void Place(std::int32_t id, korv::ItemId type) {
        PlayerMapObject object;
        object.id = type;
        objects.emplace_back(static_cast<SceneId>(id), std::move(object));
    }

    std::vector<std::pair<SceneId, PlayerMapObject>> Objects() const override { return objects; }
    void DeleteObject(SceneId sceneId) override {
        std::erase_if(objects, [&](const auto& entry) { return entry.first == sceneId; });
    }
    std::vector<PlayerMapObjectAward>& awards() override { return pending; }
    bool TryGetUpgradeState(const UpgradeDecorData& decor, std::int32_t& state) const override {
        const auto it = upgradeStates.find(&decor);
        if (it == upgradeStates.end()) return false;
        state = it->second;
        return true;
    }
    void UpdateUpgradeDecor(const UpgradeDecorData& decor, std::int32_t state) override { upgradeStates[&decor] = state; }
    void SetObject(SceneId sceneId, const PlayerMapObject& object) override {
        for (auto& entry : objects) {
            if (entry.first == sceneId) {
                entry.second = object;
                return;
            }
        }
        objects.emplace_back(sceneId, object);
    }
    std::vector<std::pair<std::shared_ptr<UpgradeDecorData>, std::int32_t>> UpgradedDecors() const override {
        std::vector<std::pair<std::shared_ptr<UpgradeDecorData>, std::int32_t>> decors;
        for (const auto& [decor, state] : upgradeStates) {
            decors.emplace_back(GameData::Get<UpgradeDecorData>(decor->itemId, false), state);
        }
        return decors;
    }
    // The home scenes whose initial objects were placed, and the validations.
    std::vector<const HomeSceneData*> spawned;
    std::int32_t validations = 0;
    void SpawnInitialObjects(bool, const HomeSceneData& homeScene) override { spawned.push_back(&homeScene); }
    void Validate() override { ++validations; }
    // The map fox and the placed tileables with their position counts.
    PlayerMapFox mapFox;
    std::vector<std::pair<std::shared_ptr<TileableData>, std::int32_t>> tileables;
    void MoveObject(SceneId sceneId, std::int32_t x, std::int32_t y, std::int32_t r) override {
        for (auto& [id, object] : objects) {
            if (id == sceneId) std::tie(object.x, object.y, object.r) = std::tie(x, y, r);
        }
    }
    PlayerMapFox& fox() override { return mapFox; }
    std::vector<std::shared_ptr<TileableData>> Tileables() const override {
        std::vector<std::shared_ptr<TileableData>> result;
        for (const auto& entry : tileables) result.push_back(entry.first);
        return result;
    }
    std::int32_t TileablePositionCount(const TileableData& tileable) const override {
        for (const auto& entry : tileables) {
            if (entry.first.get() == &tileable) return entry.second;
        }
        return 0;
    }
    void ClearTileables() override { tileables.clear(); }

    BOOST_DESCRIBE_CLASS(PlayerMapStandIn, (), (), (), ())
};

// The "Mailbox" module: keeps the generated mail with its ids, in order.
class MailboxStandIn : public korv::Module<MailboxStandIn>, public IMailboxFacts {
public:
    static constexpr std::string_view kModuleName = "Mailbox";

    std::vector<std::pair<std::string, std::shared_ptr<MailMessage>>> generated;
    void AddToMailboxGeneratedMessage(std::shared_ptr<MailMessage> message, const std::string& id) override {
        generated.emplace_back(id, std::move(message));
    }

    BOOST_DESCRIBE_CLASS(MailboxStandIn, (), (), (), ())
};

}  // namespace tamrows::configs::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::MailboxStandIn)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::StageClearRecorder)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::WorldAwardRecorder)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::FarmRecipesStandIn)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::PlayerMapStandIn)

namespace tamrows::configs::testing {

// The current profile while it lives.
class WorldProfile final : public korv::Profile {
public:
    explicit WorldProfile(korv::Timestamp now) : inner_(now) { korv::Profile::SetCurrent(this); }
    ~WorldProfile() override { korv::Profile::SetCurrent(nullptr); }

    std::string id() const override { return inner_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override {
        if (tamrows::Scenes::StandsFor(type)) return scenes;
        if (ExpeditionStandIn::StandsFor(type)) return inner_.GetModule(typeid(ExpeditionStandIn), readOnly);
        if (type == std::type_index(typeid(Inventory))) return inventory;
        return inner_.GetModule(type, readOnly);
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return inner_.time(); }
    std::string hash() const override { return inner_.hash(); }
    void setHash(std::string_view value) override { inner_.setHash(value); }
    void AdvanceTime(korv::Duration duration) { inner_.AdvanceTime(duration); }

    ScenesDouble scenes;
    InventoryStandIn inventory;

private:
    TestProfile inner_;
};

// An item config available from `level`, of the difficulty, that orders, the plane and the
// trader may ask for when the caller marks it so.
inline std::shared_ptr<ItemData> LevelItem(std::int32_t id, std::int32_t level = 1, std::int32_t difficulty = 0) {
    auto item = MakeItem<ItemData>(id, "item" + std::to_string(id));
    SetLoadedField(*item, "level", level);
    item->difficulty = difficulty;
    return item;
}

class WorldRules {
public:
    explicit WorldRules(korv::Timestamp now = korv::Timestamp(1'000'000'000)) : profile(std::make_unique<WorldProfile>(now)) {
        profile->GetModule<Status>(false).logEnabled = true;
    }
    ~WorldRules() { korv::Profile::SetCurrent(nullptr); }

    // Loads the items (initialised), then builds the A/B index and the items map over them.
    void Load(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) {
        configs.Reload(items);
        System<ABTestsData>::CreateSystem();
        System<ItemsMap>::CreateSystem();
    }

    // The items map's cache, built on first use.
    PrecomputedItemsCache& cache() {
        ItemsMap* map = ItemsMap::Instance();
        map->Current();
        return *map->defaultCache;
    }
    Inventory& inventory() { return profile->inventory; }
    ScenesDouble& scenes() { return profile->scenes; }
    ExpeditionStandIn& expeditions() { return profile->GetModule<ExpeditionStandIn>(false); }
    PlayerMapStandIn& playerMap() { return profile->GetModule<PlayerMapStandIn>(false); }
    std::vector<WorldAward>& awards() { return profile->GetModule<WorldAwardRecorder>(false).awards; }
    MailboxStandIn& mailbox() { return profile->GetModule<MailboxStandIn>(false); }
    FarmRecipesStandIn& farms() { return profile->GetModule<FarmRecipesStandIn>(false); }
    std::vector<SceneObstacleStageClearEvent>& stageEvents() { return profile->GetModule<StageClearRecorder>(false).events; }
    korv::Timestamp now() const { return profile->time(); }

    // The statistics debug lines sent since the last call whose text contains `name`.
    std::vector<std::string> TakeStats(std::string_view name) {
        return TakeLinesContaining(profile->GetModule<Status>(false).debugLines, name);
    }

private:
    static bool Register() {
        RegisterSharedLogicOnce();
        static const bool registered = [] {
            korv::ModuleBase::Register<StageClearRecorder>();
            korv::ModuleBase::Register<WorldAwardRecorder>();
            korv::ModuleBase::Register<FarmRecipesStandIn>();
            korv::ModuleBase::Register<PlayerMapStandIn>();
            korv::ModuleBase::Register<ExpeditionStandIn>();
            korv::ModuleBase::Register<MailboxStandIn>();
            return true;
        }();
        return registered;
    }

    bool registered_ = Register();
    LoadedConfigs configs{{}};

public:
    std::unique_ptr<WorldProfile> profile;
};

}  // namespace tamrows::configs::testing
