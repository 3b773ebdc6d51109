#include "client/characters/avatar/player_avatar.h"

#include <gtest/gtest.h>

#include "client/characters/avatar/tests/support/avatar_world.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"

namespace tamrows::client::testing {
namespace {

TEST(PlayerAvatarProbe, Cells) {
    AvatarWorld w;
    PlayerAvatar& avatar = w.Spawn();
    for (int i = 0; i < 8; ++i) {
        ClientCloud* cell = nullptr;
        const bool clear = w.obstacles.scene->PositionClear(w.Cell(i), nullptr, 0.5f, cell);
        std::printf("cell %d at (%g %g %g) clear %d found %d accessible %d playable %d\n", i, w.Cell(i).x, w.Cell(i).y, w.Cell(i).z,
                    clear, cell != nullptr, cell ? cell->accessible : -1, cell ? cell->playable : -1);
    }
    const auto p = avatar.EntityBehaviour::controller()->position();
    std::printf("avatar at (%g %g %g) spawned %d\n", p.x, p.y, p.z, avatar.spawned());
    w.TapAt(w.Cell(2), 60);
    const auto q = avatar.EntityBehaviour::controller()->position();
    std::printf("avatar at (%g %g %g) moves %zu\n", q.x, q.y, q.z, w.Moves().size());
}

}  // namespace
}  // namespace tamrows::client::testing
