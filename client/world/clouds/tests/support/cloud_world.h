#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "client/world/clouds/clouds_view.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_progress.h"

namespace tamrows::client::testing {

// A cloud cell for a test grid: its flags and objects (obstacles first), height and floor.
struct CellSpec {
    std::int32_t flags = 0;
    std::vector<std::int32_t> objects{};
    std::int32_t obstacles = 0;
    float h = 0;
    std::int32_t plane = -1;
};

// A grid of countX × countY cells from (0, 0), every cell connected to its neighbours inside the
// grid (the layout's default flags), playable unless `playable` is false.
configs::CloudGrid ConnectedGrid(std::int32_t countX, std::int32_t countY, bool square = false, bool playable = true);
// Adds flags to one cell of a grid.
void AddFlags(configs::CloudGrid& grid, std::int32_t id, configs::BasicCloudFlags flags);

// The seeded test world with a loaded client profile holding the Scenes module, and a game scene
// "Clouds" over the lagoon config: Activate gives the config the grid and object table the test
// wants, a progress record with no bit set, makes the scene (with a CloudsView child drawing two
// solid cloud sprites, unless asked not to) and runs its InitGrid; the module's first
// notification refreshes at once. Unlock and Clear change the record and notify. Main thread.
class CloudWorld : public World {
public:
    CloudWorld();
    ~CloudWorld();

    struct Options {
        // Entries of the scene's object table.
        std::size_t objects = 0;
        bool view = true;
        // The view's two sprites; without them it has none.
        bool sprites = true;
        bool square = false;
        bool roomClouds = false;
        // Bits set before the first refresh.
        std::vector<std::int32_t> unlocked{};
        // Builds more of the scene (its terrain, say) under the scene's root before it is made.
        std::function<void(engine::core::SceneObject& root, GameScene& scene)> build{};
    };
    SceneClouds& Activate(configs::CloudGrid grid, Options options);
    SceneClouds& Activate(configs::CloudGrid grid) { return Activate(std::move(grid), Options{}); }
    // Sets the cells' bits and tells the module's listeners.
    void Unlock(std::initializer_list<std::int32_t> ids);
    void Notify();
    configs::SceneProgress& progress() { return *record; }
    ClientCloud& cloud(std::int32_t id) { return scene->clouds().clientClouds.at(static_cast<std::size_t>(id)); }

    GameScene* scene = nullptr;
    CloudsView* view = nullptr;
    std::shared_ptr<configs::SceneProgress> record;
    std::shared_ptr<engine::render::Texture> texture = std::make_shared<engine::render::Texture>("cloud", 32, 16);
    std::shared_ptr<engine::render::Sprite> cloudSprite, biggerSprite;
    std::unique_ptr<korv::ClientProfile> profile;
};

}  // namespace tamrows::client::testing
