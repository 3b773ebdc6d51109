/*
 * Home-grid support for the map tools: one test tells whether every cell of a rectangle has the
 * flags of a mask, and its highlighting form also leaves an effect on whatever stands in the way.
 * The marks outlive the call in highlightedRendererGroups, so each highlighted test first undoes
 * those of the one before it.
 */
#include "client/screens/home/tools/player_map_tool_screen.h"

#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_controller.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client {

GameSceneHome& PlayerMapPlacement::homeScene() {
    if (GameSceneHome* cached = homeScene_.Get()) return *cached;
    WorldController* world = WorldController::Instance();
    if (world == nullptr) throw korv::NotSupportedException("You are not on home scene");
    GameSceneHome& home = world->homeScene();
    homeScene_ = &home;
    return home;
}

bool PlayerMapPlacement::CheckCanPlace(engine::math::RectInt rect, Cell::Flags mask, bool highlight) {
    GameSceneCellGrid& grid = homeScene().grid;
    if (!highlight) return grid.CellTest(rect, mask);
    // Old marks go before the test, so a rectangle that passes ends with nothing marked.
    ResetHighlights();
    highlightedBlockedEntities.clear();
    if (grid.CellTest(rect, mask, &highlightedBlockedEntities)) return true;
    for (EntityController* blocker : highlightedBlockedEntities) {
        if (blocker != nullptr) AddHighlight(blocker->rendererGroup());
    }
    return false;
}

void PlayerMapPlacement::AddHighlight(RendererGroup* group) {
    if (group == nullptr) return;
    group->setCurrentEffect(CantPlaceEffect());
    highlightedRendererGroups.emplace_back(group);
}

void PlayerMapPlacement::ResetHighlights() {
    for (const auto& group : highlightedRendererGroups) {
        // A reference that no longer yields a group is skipped; clear() then drops it with the
        // rest.
        if (RendererGroup* alive = group.Get()) alive->setCurrentEffect(nullptr);
    }
    highlightedRendererGroups.clear();
}

const RendererGroupEffectTemplate* PlayerMapPlacement::CantPlaceEffect() {
    const std::shared_ptr<GameFeelParameters> parameters = GameFeelParameters::Instance();
    // The pointer leads into the parameters object and the local shared_ptr ends here, so the
    // result is usable only while something else keeps the parameters alive.
    return parameters != nullptr ? &parameters->cantPlace : nullptr;
}

const RendererGroupEffectTemplate* PlayerMapPlacement::EditingEffect() {
    const std::shared_ptr<GameFeelParameters> parameters = GameFeelParameters::Instance();
    return parameters != nullptr ? &parameters->editing : nullptr;
}

}  // namespace tamrows::client
