#pragma once

#include <functional>
#include <optional>

#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

class CraftEntityBehaviour;
class FarmEntityBehaviour;
class PlayerEntityBehaviour;
class TileableController;

// What the entity editing tool answers in placement mode on confirm: the chosen cell and rotation.
struct EditEntityResult {
    engine::math::Vector2Int position;
    std::int32_t rotation = 0;
};

// The data the map fox's screen shows: the charged rewards, the rewards of the next unit, the
// charge price, when the next unit is ready, the current cooldown and the charges bought at once.
struct EnergyFoxScreenData {
    configs::ItemStack chargedRewards;
    configs::ItemStack nearestRewards;
    configs::ItemStack chargedCost;
    korv::Timestamp nextTimer;
    korv::Duration duration;
    std::int32_t chargesCount = 0;
};

// The screens and tools of the home HUD, the map tools and the production screens that the home
// objects open: function slots with neutral defaults, so the objects run before those screens
// exist. Each slot names who fills it; the defaults open nothing. Replace members to install them;
// Reset puts the defaults back. Main thread.
struct HomeObjectServices {
    // The entity editing tool on an object: `regular` editing (saves on confirm) or placement
    // (answers the chosen cell and rotation, none on cancel), `captureControl` whether it takes the
    // camera. Filled by the map tools; default: cancelled at once (none).
    std::function<korv::Task<std::optional<EditEntityResult>>(PlayerEntityBehaviour&, bool regular, bool captureControl)>
        editEntityTool = [](PlayerEntityBehaviour&, bool, bool) {
            return korv::Task<std::optional<EditEntityResult>>::FromResult(std::nullopt);
        };
    // The tileable editing tool on a controller, opened at a segment cell, buying added segments
    // when `purchase` is set; the task ends when the tool has closed (it ends every session with
    // the controller's FinishEditing). Filled by the map tools; default: closed at once.
    std::function<korv::Task<void>(TileableController&, engine::math::Vector2Int cell, bool purchase)> editTileableTool =
        [](TileableController&, engine::math::Vector2Int, bool) { return korv::Task<void>::Completed(); };
    // The craft screen for a building. Filled by the production screens; default: nothing opens.
    std::function<void(CraftEntityBehaviour&)> craftScreen = [](CraftEntityBehaviour&) {};
    // The farm tools: sowing on a field, harvesting. Filled by the map tools; default: nothing.
    std::function<void(FarmEntityBehaviour&)> seedFarmTool = [](FarmEntityBehaviour&) {};
    std::function<void()> collectFarmTool = [] {};
    // The research and power-station screens; the task ends when the screen has closed. Filled by
    // the production screens; default: nothing opens (the task is complete at once).
    std::function<void()> researchStationScreen = [] {};
    std::function<korv::Task<void>()> powerStationScreen = [] { return korv::Task<void>::Completed(); };
    // The fox screen with its data: true when the player chose to charge the fox. Filled by the
    // home HUD; default: nothing opens (false).
    std::function<korv::Task<bool>(const EnergyFoxScreenData&)> energyFoxScreen = [](const EnergyFoxScreenData&) {
        return korv::Task<bool>::FromResult(false);
    };
    // The trader screen. Filled by the production screens; default: nothing opens.
    std::function<void()> traderScreen = [] {};

    static HomeObjectServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
