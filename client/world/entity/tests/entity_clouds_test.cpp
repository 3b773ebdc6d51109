#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/visuals/rendering/renderer_group.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tests/support/entity_world.h"

namespace tamrows::client {
namespace {

using testing::CloudWorld;
using testing::ConnectedGrid;

// An entity of the cloud world's scene with id `id`; `nearby`: allowed to show under partly open
// clouds.
EntityController& CloudEntity(CloudWorld& world, std::int32_t id, bool nearby) {
    engine::core::SceneObject& object = world.table().Create("Object " + std::to_string(id), &world.scene->Owner());
    object.SetActive(false);
    EntityController& entity = object.Add<EntityController>();
    entity.id = SceneId{id};
    if (nearby) object.Add<testing::NearbyClouds>();
    world.scene->AttachEntity(&entity);
    return entity;
}

TEST(EntityClouds, TheScenesCloudMapRaisesTheSpawnStatesAsItOpens) {
    CloudWorld world;
    // A row of five clouds, cloud 0 open: objects 1 to 4 in clouds 1 to 4, object 5 beside object
    // 2 without leave to show under partly open clouds.
    configs::CloudGrid grid = ConnectedGrid(5, 1);
    for (std::int32_t i = 1; i <= 4; ++i) grid.clouds[static_cast<std::size_t>(i)].objects = {SceneId{i}};
    grid.clouds[2].objects.push_back(SceneId{5});
    world.Activate(grid, {.objects = 6, .unlocked = {0}});
    struct Case {
        std::int32_t id;
        bool nearby;
        ObjectSpawnState before;
        float alpha;  // < 0: not checked
    };
    const Case cases[] = {
        {1, true, ObjectSpawnState::Spawned, 1},
        {2, true, ObjectSpawnState::NonInteractable, 0.3f},
        {3, true, ObjectSpawnState::Despawned, -1},
        {4, true, ObjectSpawnState::Despawned, -1},
        {5, false, ObjectSpawnState::Despawned, -1},
    };
    std::vector<EntityController*> entities;
    for (const Case& c : cases) {
        EntityController& entity = CloudEntity(world, c.id, c.nearby);
        entities.push_back(&entity);
        EXPECT_EQ(entity.spawnType(), c.before) << "object " << c.id;
        if (c.alpha >= 0) {
            EXPECT_FLOAT_EQ(entity.rendererGroup()->alpha(), c.alpha) << "object " << c.id;
        }
    }
    world.Unlock({1, 2, 3, 4});
    for (const EntityController* entity : entities) {
        EXPECT_EQ(entity->spawnType(), ObjectSpawnState::Spawned) << entity->Owner().name;
        EXPECT_FLOAT_EQ(entity->rendererGroup()->alpha(), 1) << entity->Owner().name;
    }
}

}  // namespace
}  // namespace tamrows::client
