#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/retention/party/party_screen.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/framework/core/random.h"
#include "shared/modules/progression/relations.h"

namespace tamrows::client::testing {

// A party board on the test world: the party settings (a `fieldSize` board with `colorCount`
// colours, the defaults otherwise: 15 moves, 10 points a dot), a profile holding the Relations
// module with a party running (its result Poor), and a party screen object whose dot container
// lies at the origin with no camera, so a cell's centre is its screen point. The board draws from a
// generator seeded with `seed`. Requests are recorded (World::sender) and not answered. Main thread.
class PartyWorld {
public:
    explicit PartyWorld(std::int32_t fieldSize = 6, std::int32_t colorCount = 5, std::int32_t seed = 7);
    ~PartyWorld();
    PartyWorld(const PartyWorld&) = delete;
    PartyWorld& operator=(const PartyWorld&) = delete;

    // Starts a game and runs frames until the dots stand still.
    void Start();
    // Gives the board these colours: one text per row, the top row first, one digit per column.
    void Paint(const std::vector<std::string>& rows);
    // The board's colours in Paint's form ('.' for an empty cell).
    std::vector<std::string> Colours() const;
    // Runs frames until no dot moves (at most 120).
    void Settle();
    // A drag from `from` through the screen points, then released.
    void Drag(engine::math::Vector2Int from, const std::vector<engine::math::Vector2Int>& through, bool release = true);
    // The screen point of a point of the dot container (a cell's centre moved by `offset`).
    engine::math::Vector2 At(engine::math::Vector2Int cell, engine::math::Vector2 offset = {}) const;
    // How many UpdatePartyProgress requests were sent, and their results in order.
    std::vector<configs::PartyCompleteResult> Reports() const;

    World world;
    WidgetProfile profile;
    modules::Relations relations;
    std::shared_ptr<configs::PartyData> party;
    std::vector<std::shared_ptr<engine::render::Sprite>> icons;
    korv::Random random;
    PartyScreen* screen = nullptr;
};

}  // namespace tamrows::client::testing
