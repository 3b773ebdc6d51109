#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

// The home world for decorations: icon rows installed, the decorations' slots recorded (the
// texts floated over objects, the ids marked as seen in the shop) and put back afterwards.
// Configs given to Load are loaded beside the world's scenes, so requests played locally
// (world.sender->runLocally) find them.
class DecorationWorld : public HomeObjectWorld {
public:
    explicit DecorationWorld(bool iconRows = true);
    ~DecorationWorld();

    // A chargeable decoration config: `charges` per recharge, `queue` ready at once, a cooldown
    // of `cooldown` seconds and Money(`reward`) per charge; no recharge price.
    std::shared_ptr<configs::PlayerDecorData> DecorConfig(std::int32_t item, std::int32_t charges, std::int32_t queue,
                                                          std::int64_t cooldown, std::int32_t reward = 3);
    // Loads the configs beside the world's scenes.
    void Load(const std::vector<std::shared_ptr<configs::GameItem>>& items);
    // A decoration T with the config under scene id `id`, owned at `cell` with the charge state
    // `extra` when `owned`; registered and attached.
    template <class T>
    T& Decoration(const std::string& name, std::int32_t id, std::shared_ptr<configs::PlayerNonPersistentEntityData> config,
                  std::optional<configs::PlayerMapObjectExtra> extra = std::nullopt, bool owned = true,
                  engine::math::Vector2Int cell = {4, 4}) {
        EntityController& entity = Entity(name, id);
        T& behaviour = entity.Owner().Add<T>();
        behaviour.gridSizeX = 1;
        behaviour.gridSizeY = 1;
        behaviour.data = config;
        if (owned) OwnDecoration(id, *config, extra, cell);
        Attach(entity);
        return behaviour;
    }
    // The PlayerMap record of a decoration.
    void OwnDecoration(std::int32_t id, const configs::PlayerNonPersistentEntityData& config,
                       std::optional<configs::PlayerMapObjectExtra> extra, engine::math::Vector2Int cell = {4, 4});
    // The record's charge state now (none without record or state).
    std::optional<configs::PlayerMapObjectExtra> RecordExtra(std::int32_t id) const;
    // Answers the oldest pending request with a rewards response holding `rewards`.
    void AnswerRewards(const std::vector<configs::ItemStack>& rewards);
    // Whether the home scene's entity table holds the id.
    bool Registered(std::int32_t id) const;
    // A charge state of `charges` started `ago` seconds before now.
    configs::PlayerMapObjectExtra Charged(std::int32_t charges, std::int64_t ago) const;

    // Read by the statistics of requests played locally.
    Status status;
    ProfileExtra profileExtra;
    std::vector<std::string> floated;
    std::vector<korv::ItemId> knownShopItems;
};

}  // namespace tamrows::client::testing
