#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/widgets/tests/support/widget_world.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/game_scene_home.h"
#include "client/world/tests/support/world.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {

// A home scene on the test world: a GameSceneHome root ("Home") with a 20 x 20 grid free for
// building and walking (no fog), the fake cloud map (every object visible), a screen controller,
// the game callbacks, a profile holding the Inventory, PlayerMap and Scenes modules (more may be
// added), and a game clock the test moves. Requests are recorded (World::sender) and answered by
// hand.
class HomeObjectWorld {
public:
    HomeObjectWorld();
    ~HomeObjectWorld();

    // An object `name` with a behaviour T under scene id `id`, footprint `sizeX` x `sizeY`, its
    // config a PlayerEntityData; owned (a PlayerMap record at `cell`, rotation `r`) when `owned`.
    // Registered and attached.
    template <class T = PlayerEntityBehaviour>
    T& Object(const std::string& name, std::int32_t id, std::int32_t sizeX, std::int32_t sizeY, engine::math::Vector2Int cell = {2, 3},
              bool owned = true, std::int32_t r = 0) {
        EntityController& entity = Entity(name, id);
        T& behaviour = entity.Owner().Add<T>();
        behaviour.gridSizeX = sizeX;
        behaviour.gridSizeY = sizeY;
        behaviour.data = EntityConfig(id);
        if (owned) Own(id, cell, r);
        Attach(entity);
        return behaviour;
    }
    // A controller object under the scene root, inactive until attached.
    EntityController& Entity(const std::string& name, std::int32_t id);
    // Registers, attaches and activates the entity, then runs a frame.
    void Attach(EntityController& entity);
    // The PlayerMap record of the id.
    void Own(std::int32_t id, engine::math::Vector2Int cell, std::int32_t r = 0);
    std::shared_ptr<configs::PlayerEntityData> EntityConfig(std::int32_t id);
    // How many locks the cell holds, and by whom first.
    std::int32_t Locks(std::int32_t x, std::int32_t y);
    EntityController* Occupant(std::int32_t x, std::int32_t y);

    // The overhead icon rows: one row template for every skin, so overhead updates show rows.
    void InstallIconRows();
    // The global content's exclamation view: a template holding one LText, after the icon rows
    // (InstallIconRows first).
    void InstallExclamationView();
    // How many icons the entity's overhead row shows; -1 without a row.
    static std::int32_t OverheadIcons(const EntityController& entity);

    // The requests of type T sent so far.
    template <class T>
    std::vector<T*> Sent() const {
        std::vector<T*> found;
        for (const auto& request : world.sender->sent) {
            if (auto* typed = dynamic_cast<T*>(request.get())) found.push_back(typed);
        }
        return found;
    }
    // Answers the oldest pending request: success, or an error with `fail`.
    void AnswerNext(bool fail = false);
    // The clocks move on.
    void Advance(std::int64_t seconds);
    void Frames(int n = 1) { world.Frames(n); }

    World world;
    FakeClouds clouds;
    WidgetProfile profile;
    modules::PlayerMap map;
    modules::Scenes scenes;
    GameSceneHome* home = nullptr;
    engine::core::SceneObject* root = nullptr;
    engine::core::SceneObject* rowTemplate = nullptr;
    engine::core::SceneObject* exclamationTemplate = nullptr;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    ScreenController* screens = nullptr;
    TestGameClock clock{profile, 1'700'000'000};
};

}  // namespace tamrows::client::testing
