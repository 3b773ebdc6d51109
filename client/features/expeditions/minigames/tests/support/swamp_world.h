#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/swamp_minigame.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/screens/home/common/home_services.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"

namespace tamrows::client::testing {

// A swamp of `length` rows and 5 lanes on the centre entity (the lagoon's object 3) of an
// expedition world, the player starting on lane `start`, two coins a try (free on the first row
// of a `tutorial` node), with three tile templates (each tile a 1.5 × 0.5 × 1.5 box, so world
// taps find it) and a fog template; the node's client logic is its live behaviour once `live`.
// The player holds 100 coins. Main thread.
class SwampWorld {
public:
    // Over an expedition world of its own.
    explicit SwampWorld(std::int32_t start = 2, bool tutorial = false, std::int32_t length = 3);
    // Over `world`: the swamp's expedition runs there.
    SwampWorld(ExpeditionWorld& world, std::int32_t start, bool tutorial, std::int32_t length = 3);
    ~SwampWorld();
    SwampWorld(const SwampWorld&) = delete;
    SwampWorld& operator=(const SwampWorld&) = delete;

    // Places the swamp; `fields` (a scene file's fields object) is read into it first, as the
    // scene reader does.
    SwampMinigameBehaviour& Place(const char* fields = nullptr);
    void SetMoney(std::int32_t count);
    // The tile indices standing tappable on the row, in lane order ("-" for a lane without one).
    std::string Row(std::int32_t row) const;
    // The fog pieces left on the row.
    std::size_t Fog(std::int32_t row) const;
    SwampMinigamePathSegment* Tile(std::int32_t row, std::int32_t lane) const;
    // Taps the tile and plays the answer.
    void Try(std::int32_t row, std::int32_t lane);
    // Plays the pending requests and hands the node's record to its behaviour, as the running
    // expedition does.
    void Play();
    configs::SwampMinigameState Stored() const;

private:
    SwampWorld(std::unique_ptr<ExpeditionWorld> own, ExpeditionWorld* world, std::int32_t start, bool tutorial, std::int32_t length);

    std::unique_ptr<ExpeditionWorld> own_;
    decltype(HomeServices::nodeProcessor) previousProcessor_;

public:
    ExpeditionWorld& w;
    std::shared_ptr<configs::ENodeSwampMinigame> node;
    std::shared_ptr<ExpeditionClientLogic> logic;
    bool live = true;
    SwampMinigameBehaviour* swamp = nullptr;
};

}  // namespace tamrows::client::testing
