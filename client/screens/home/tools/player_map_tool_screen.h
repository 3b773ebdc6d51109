#pragma once

#include <unordered_set>
#include <vector>

#include "client/screens/home/tools/tool_screen.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "engine/core/object_ref.h"
#include "engine/math/shapes.h"

namespace tamrows::client {

class EntityController;
class GameSceneHome;
class RendererGroup;
struct RendererGroupEffectTemplate;

// The home-grid side of the map tools: the cached home scene, the placement test that marks the
// objects blocking a placement, and the record of those marks. Main thread.
class PlayerMapPlacement {
public:
    // Renderer groups now carrying the cantPlace effect, and the scratch set of the entities that
    // blocked the last highlighted test.
    std::vector<engine::core::ObjectRef<RendererGroup>> highlightedRendererGroups;
    std::unordered_set<EntityController*> highlightedBlockedEntities;

    // The home scene, taken from the world controller on first use; throws
    // korv::NotSupportedException "You are not on home scene" away from home.
    GameSceneHome& homeScene();
    // The placement test of `rect` against `mask` on the home grid: without highlight the plain
    // cell test; with it, the previous marks are reset and the occupant of every failing cell is
    // marked once (cells without an occupant, such as fog or cells outside the grid, mark
    // nothing). True when every cell has every bit of the mask.
    bool CheckCanPlace(engine::math::RectInt rect, Cell::Flags mask, bool highlight);
    // Gives the group the cantPlace effect and records it; nothing for null.
    void AddHighlight(RendererGroup* group);
    // Clears the effect of every recorded group and empties the record.
    void ResetHighlights();

    // The game-feel effects for a blocked placement and an edited object (null while the
    // parameters are not loaded).
    static const RendererGroupEffectTemplate* CantPlaceEffect();
    static const RendererGroupEffectTemplate* EditingEffect();

private:
    engine::core::ObjectRef<GameSceneHome> homeScene_;
};

// The base of the tools that work on the home map's cell grid. The close step resets the
// placement marks. Main thread.
template <class TResult>
class PlayerMapToolScreen : public ToolScreen<TResult>, public PlayerMapPlacement {
public:
    korv::Task<void> OnClose() override {
        ResetHighlights();
        return ToolScreen<TResult>::OnClose();
    }

protected:
    PlayerMapToolScreen() = default;
    PlayerMapToolScreen(const PlayerMapToolScreen& other) : ToolScreen<TResult>(other) {}
};

}  // namespace tamrows::client
