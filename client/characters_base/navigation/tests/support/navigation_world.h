#pragma once

#include <memory>
#include <string>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/terrain/terrain_component.h"
#include "engine/render/mesh.h"

namespace tamrows::client::testing {

// A floor plane of the tests: a terrain component at its object's height, with no geometry.
class FlatFloor final : public TerrainComponent {
public:
    void GenerateMesh(TerrainMeshGenerator&) override {}
    bool GetFloorHeight(engine::math::Vector2, float& height) override {
        height = Owner().Position().y;
        return true;
    }
    TerrainRaycastResult Raycast(const engine::math::Ray&, engine::math::Vector3&) override { return TerrainRaycastResult::Miss; }
};

// The entity world with a navigation on the scene's root: a walkable 20 × 20 plane around the
// origin at height 0 (the ground) and a second floor, a 6 × 6 plane at height 4 around (20, 4, 0)
// on the object "Upper floor" (`upper`), apart from the ground; the navigation services are
// installed and, unless told otherwise, the navigation is started (without the mesh when
// `walkable` is false).
class NavigationWorld {
public:
    static constexpr engine::math::Vector3 kUpperCentre{20, 4, 0};

    explicit NavigationWorld(bool start = true, bool walkable = true);
    ~NavigationWorld();

    // An attached, spawned character at `position` on the ground, registered for nudging, out of
    // its spawn frame's skip mode; with `offScreen` it has a renderer no camera sees.
    EntityController& Character(const std::string& name, engine::math::Vector3 position, bool offScreen = false);
    // A plain behaviour on an attached entity at `position`.
    LogBehaviour& Behaviour(const std::string& name, engine::math::Vector3 position);
    // Runs frames of 1/60 s until `done` holds or `maxFrames` have passed; the frames run.
    int FramesUntil(const std::function<bool()>& done, int maxFrames);

    EntityWorld entities;
    GameSceneNavigation* navigation = nullptr;
    FlatFloor* upper = nullptr;
    engine::render::Mesh mesh{"walkable"};

private:
    int nextId_ = 100;
};

}  // namespace tamrows::client::testing
