#include "client/world_objects/explosives/tests/support/explosion_world.h"

#include <algorithm>

#include "client/world/clouds/tests/support/cloud_world.h"

namespace tamrows::client::testing {

ExplosionWorld::ExplosionWorld(std::int32_t cells, std::vector<std::int32_t> open) {
    // A single row of hexagonal cells is joined left to right (a square row has no joins).
    entities.world.lagoon->fixedClouds = ConnectedGrid(cells, 1, false);
    scene->squareCloudTopology = false;
    record->groups = CloudIdBitArray{};
    for (const std::int32_t cell : open) record->groups.Set(static_cast<CloudId>(cell), true);
    scenes.NotifyChanges();
    ReloadClouds();
}

ObstacleBehaviour& ExplosionWorld::Rock(std::int32_t id, std::int32_t cost, std::int32_t cell, engine::math::Vector3 at, float radius) {
    auto& lagoon = *entities.world.lagoon;
    if (lagoon.entities.size() <= static_cast<std::size_t>(id)) lagoon.entities.resize(static_cast<std::size_t>(id) + 1);
    ObstacleBehaviour& rock = Obstacle("Rock " + std::to_string(id), id, cost, {}, at);
    rock.controller()->radius = radius;
    // The obstacle world files every obstacle under cell 1: move it to its own cell.
    auto& clouds = lagoon.fixedClouds.clouds;
    auto& from = clouds.at(1);
    from.objects.erase(std::find(from.objects.begin(), from.objects.end(), SceneId{id}));
    from.lastObstacle = static_cast<std::int32_t>(from.objects.size());
    auto& to = clouds.at(static_cast<std::size_t>(cell));
    to.objects.insert(to.objects.begin() + to.lastObstacle, SceneId{id});
    ++to.lastObstacle;
    ReloadClouds();
    return rock;
}

void ExplosionWorld::Unplayable(std::int32_t cell) {
    auto& data = entities.world.lagoon->fixedClouds.clouds.at(static_cast<std::size_t>(cell));
    data.flags = static_cast<configs::BasicCloudFlags>(static_cast<std::int32_t>(data.flags) &
                                                       ~static_cast<std::int32_t>(configs::BasicCloudFlags::Playable));
    ReloadClouds();
}

}  // namespace tamrows::client::testing
