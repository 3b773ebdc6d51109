#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/production_records_facts.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/typed_module.h"
#include "shared/profile/scene_id_collection.h"

namespace tamrows::modules {

// The base of a production building's record: bound to its building config by the scene id it
// is stored under, and repaired against the configs after every load.
class RecipeBuilding : public ICollectionKey<SceneId> {
public:
    // Binds the record to the building config found for the scene id; sets `valid` to false when
    // there is none (the insertion then fails with "The key is not valid").
    void SetKey(const SceneId& key, bool& valid) override = 0;
    // Repairs the record against the loaded configs.
    virtual void Validate() = 0;
};

// The building config of family TConfig at a home scene id: the entity of the normal home scene
// there, or of the active home scene when the normal one has none; a generic recipe building
// counts when its recipe collection belongs to a TConfig building. Null otherwise (also for
// negative ids).
template <class TConfig>
std::shared_ptr<TConfig> GetProductionConfig(SceneId id) {
    const auto index = static_cast<std::int32_t>(id);
    std::shared_ptr<configs::GameItem> entity;
    if (const auto normal = configs::HomeSceneData::NormalHomeScene()) entity = (*normal)[index];
    if (!entity) {
        if (const auto active = configs::HomeSceneData::GetActiveHomeScene(true)) entity = (*active)[index];
    }
    if (auto config = std::dynamic_pointer_cast<TConfig>(entity)) return config;
    if (const auto* building = dynamic_cast<const configs::RecipesBuildingData*>(entity.get())) {
        const std::shared_ptr<configs::RecipeCollection> recipes = building->GetRecipes();
        if (auto* source = recipes ? dynamic_cast<TConfig*>(recipes->source()) : nullptr) {
            return std::static_pointer_cast<TConfig>(std::const_pointer_cast<korv::GameItemBase>(source->shared_from_this()));
        }
    }
    return nullptr;
}

// Binds a record's `config` to the family's building config at the scene id (GetProductionConfig).
// Without one the key is refused (`valid` false) with a warning naming the module and the key, and
// the record keeps the config it holds: a record read once and referenced again under a second,
// unknown key stays bound to the first.
template <class TConfig>
void BindProductionConfig(std::shared_ptr<TConfig>& config, SceneId key, bool& valid, std::string_view module) {
    std::shared_ptr<TConfig> found = GetProductionConfig<TConfig>(key);
    if (!found) {
        valid = false;
        korv::Logger::Current().LogWarning("[" + std::string(module) + "] The record of scene id " +
                                           std::to_string(static_cast<std::int32_t>(key)) +
                                           " names no building config of its kind; it is dropped");
        return;
    }
    config = std::move(found);
}

// The records of one production family by scene id (stored under the id's decimal text). A
// record is created on demand for an owned map object of the family.
template <class TConfig, class TRecord>
class RecipeCollection : public SceneIdCollection<std::shared_ptr<TRecord>> {
public:
    // The family's building config at the scene id (GetProductionConfig).
    static std::shared_ptr<TConfig> GetEntityConfig(SceneId id) { return GetProductionConfig<TConfig>(id); }

    // The stored record; when absent, a new record stored under the id when the player map owns
    // an object there and the id has a building config of the family; otherwise null (nothing is
    // stored). Shared logic only.
    std::shared_ptr<TRecord> GetOrCreate(SceneId id) {
        std::shared_ptr<TRecord> record;
        if (this->TryGetValue(id, record)) return record;
        record = this->DefaultValue(id);
        if (record) this->Set(id, record);
        return record;
    }

    // The collection's read, after which a record stored as null is dropped with a warning naming
    // its key: every record held has its building config.
    void Deserialize(const korv::BsonReader& reader) override {
        SceneIdCollection<std::shared_ptr<TRecord>>::Deserialize(reader);
        std::vector<SceneId> empty;
        for (const auto& [id, record] : *this) {
            if (!record) empty.push_back(id);
        }
        for (const SceneId id : empty) {
            korv::Logger::Current().LogWarning("[Production] The record of scene id " +
                                               std::to_string(static_cast<std::int32_t>(id)) + " is stored as null; it is dropped");
            this->Remove(id);
        }
    }

protected:
    std::shared_ptr<TRecord> DefaultValue(const SceneId& key) const override {
        const configs::IPlayerMapFacts* map = configs::IPlayerMapFacts::Current(true);
        if (!map || !map->IsPlaced(key) || !GetEntityConfig(key)) return nullptr;
        return std::make_shared<TRecord>();
    }
};

// The base of the home production modules: one record per building of the family, keyed by the
// building's scene id. TModule is the module class, TConfig the family's building config and
// TRecord the record. A profile module; changed only inside requests and validation.
template <class TModule, class TConfig, class TRecord>
class RecipeModule : public korv::Module<TModule>, public configs::IProductionRecordsFacts {
public:
    RecipeCollection<TConfig, TRecord> recipes;

    // The family's building config at the scene id.
    static std::shared_ptr<TConfig> GetEntityConfig(SceneId id) { return GetProductionConfig<TConfig>(id); }

    // The record of the building (created on demand); null when the scene id is not an owned
    // building of the family.
    std::shared_ptr<TRecord> operator[](SceneId id) { return recipes.GetOrCreate(id); }
    // The record of the building; NullReferenceException when the scene id is not an owned
    // building of the family.
    TRecord& Require(SceneId id) {
        const std::shared_ptr<TRecord> record = recipes.GetOrCreate(id);
        if (!record) {
            throw korv::NullReferenceException("No production building with id " + std::to_string(static_cast<std::int32_t>(id)));
        }
        return *record;
    }

    // The spawn hook of the family's configs: a fresh record under the placed building's id.
    void AddFreshRecord(SceneId sceneId) override { recipes.Set(sceneId, std::make_shared<TRecord>()); }

    // After every load: a record for every owned map object of the family, then every record's
    // own validation.
    void Validate() override {
        if (const configs::IPlayerMapFacts* map = configs::IPlayerMapFacts::Current(true)) {
            for (const auto& [id, object] : map->Objects()) {
                if (GetEntityConfig(id)) recipes.GetOrCreate(id);
            }
        }
        for (const auto& record : recipes.Values()) {
            if constexpr (requires { record->Validate(); }) {
                if (record) record->Validate();
            }
        }
        korv::Module<TModule>::Validate();
    }

    BOOST_DESCRIBE_CLASS(RecipeModule, (), (recipes), (), ())
};

}  // namespace tamrows::modules
