/*
 * Builds the ground, the upper floor and the navigation for the tests, then creates the characters
 * and behaviours that act on them. The constructor installs the navigation services before it
 * starts the navigation through them, and the destructor resets them.
 */
#include "client/characters_base/navigation/tests/support/navigation_world.h"

#include "client/world/clouds/scene_clouds.h"
#include "client/world/world_services.h"
#include "engine/render/display.h"

namespace tamrows::client::testing {

using engine::math::Vector3;

NavigationWorld::NavigationWorld(bool start, bool walkable) {
    // Two separate squares: the ground (20 × 20 at height 0) and the upper floor.
    const float u = 3;
    const Vector3 c = kUpperCentre;
    mesh.SetPositions({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10},
                       {c.x - u, c.y, c.z - u}, {c.x + u, c.y, c.z - u}, {c.x + u, c.y, c.z + u}, {c.x - u, c.y, c.z + u}});
    // The corners are ordered so that the faces point up: for 0, 2, 1 the edges (20, 0, 20) × (20,
    // 0, 0) give (0, 400, 0). The squares share no corner, so no path joins them.
    mesh.SetIndices(0, {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
    engine::core::SceneObject& floor = entities.world.table().Create("Upper floor", entities.root);
    floor.SetPosition(c);
    upper = &floor.Add<FlatFloor>();
    navigation = &entities.root->Add<GameSceneNavigation>();
    // A centre and half extents: x from −14 to 26, y from −4 to 8 and z from −12 to 12, which
    // takes in both squares.
    navigation->bounds = {{6, 2, 0}, {20, 6, 12}};
    if (walkable) navigation->useMesh = &mesh;
    // The cloud map names its scene once activated; these tests make clouds without a grid.
    entities.scene->clouds().scene = entities.scene;
    GameSceneNavigation::InstallNavigationServices();
    if (start) WorldServices::Current().startNavigation(*entities.scene);
}

NavigationWorld::~NavigationWorld() {
    // A test that destroys the scene itself must set `navigation` to null first, or this would
    // touch a destroyed component.
    if (navigation != nullptr) navigation->Dispose();
    WorldServices::Reset();
}

EntityController& NavigationWorld::Character(const std::string& name, Vector3 position, bool offScreen) {
    EntityController& character = entities.Entity(name, static_cast<SceneId>(nextId_++));
    character.Owner().SetPosition(position);
    if (offScreen) character.Owner().Add<engine::render::MeshDisplay>();
    entities.Attach(character);
    character.setPredictedPosition(position);
    // Past the spawn frame's skip mode, so moves are shown.
    character.setBehaviourSkipMode(false);
    navigation->AddCharacter(character);
    return character;
}

LogBehaviour& NavigationWorld::Behaviour(const std::string& name, Vector3 position) {
    EntityController& entity = entities.Entity(name, static_cast<SceneId>(nextId_++));
    entity.Owner().SetPosition(position);
    LogBehaviour& behaviour = entity.Owner().Add<LogBehaviour>();
    entities.Attach(entity);
    return behaviour;
}

// Tests `done` before each frame, so it returns 0 when the condition already holds. A result equal
// to `maxFrames` does not tell success from giving up.
int NavigationWorld::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
        entities.world.Frames(1);
        ++frames;
    }
    return frames;
}

}  // namespace tamrows::client::testing
