#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/characters/ai/character_attractor.h"
#include "client/kernel/routine.h"
#include "client/visuals/math/pseudo_random.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/entity/static_path_handlers.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/render/display.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace engine::anim {
class Clip;
}
namespace engine::content {
class ContentTypes;
}

namespace tamrows::configs {
class CharacterData;
}

namespace tamrows::client {

class SwampMinigameBehaviour;

// One tile of the swamp: tappable while it is a candidate of the current row (showing the try
// cost), inert once passed, sinking (or replaced by its effect) when it goes. Main thread.
class SwampMinigamePathSegment : public engine::core::Component, public IWorldUiTarget, public IDefaultTapHandler {
public:
    // Authored: played instead of the sinking animation; optional.
    engine::core::ObjectRef<engine::core::SceneObject> clearFx;
    // The swamp while the tile can be tapped, else none.
    engine::core::ObjectRef<SwampMinigameBehaviour> minigame;
    // 0 left, 1 ahead, 2 right of the current lane.
    std::int32_t index = 0;
    // The try cost's world UI; made on the first activation.
    std::unique_ptr<WorldUIHolder> holder;
    bool isHiding = false;

    SwampMinigamePathSegment() = default;
    SwampMinigamePathSegment(const SwampMinigamePathSegment& other) : Component(other), clearFx(other.clearFx) {}
    ~SwampMinigamePathSegment() override;

    // Tappable with that tile index; the first call shows the owner's try cost (later calls keep it).
    void SetActive(SwampMinigameBehaviour& owner, std::int32_t tileIndex);
    // No longer tappable; the cost is taken down.
    void ClearUi();
    // A passed tile: inert.
    void SetHistorical() { ClearUi(); }
    // ClearUi, then after `delay` seconds the effect or the sinking, and the tile goes.
    void Hide(float delay);

    void Tap(engine::ui::PointerData* pointer) override;
    void TapInactive(engine::ui::PointerData*) override {}
    void LongTap(engine::ui::PointerData*) override {}
    std::shared_ptr<IGestureControl> GetOverrideTapGestureControl(engine::math::Vector2) override { return nullptr; }
    std::int32_t tapPriority() const override { return 0; }
    engine::core::SceneObject& tapObject() const override { return Owner(); }
    // Exists, active and enabled, and not hiding.
    bool spawned() const override;
    engine::core::SceneObject* GetUi() const override;
    engine::math::Vector3 uiPivot() const override { return Owner().Position() + engine::math::Vector3{0, 1, 0}; }
    ObjectSpawnState spawnType() const override { return spawned() ? ObjectSpawnState::Spawned : ObjectSpawnState::Despawned; }

    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(SwampMinigamePathSegment, (), (clearFx), (), ())

private:
    void FinishHiding();
    // The hiding: seconds still to wait, then the sinking's progress (below 0: not sinking).
    float hideWait_ = 0;
    float sink_ = -1;
    float baseHeight_ = 0;
};

// The swamp crossing on the expedition map: a grid of rows (local x) and lanes (local z) under fog.
// The current row's open candidates (left, ahead, right of the lane) can be tapped; a try pays the
// try cost and the node's answer decides: a right tile joins the path, a wrong one sinks. An
// attracted character stands on the path and jumps or walks along it. Crossing the last row
// completes the node and clears the swamp obstacle. Everything is rebuilt from the node's shared
// state on each spawn. Main thread.
class SwampMinigameBehaviour : public EntityBehaviourWithAttachedNode<configs::ENodeSwampMinigame>,
                               public ICharacterAttractor,
                               public IStaticPathGateway,
                               public IHasSceneData<configs::SceneObstacleExtraData> {
public:
    // Authored (exported to the node).
    std::int32_t length = 5;
    std::int32_t width = 5;
    std::int32_t initialPosition = 2;
    // Cell spacing in local units.
    float elementSize = 2;
    // How far beyond the banks the gateway's passage reaches, in cells.
    float extraConnectionDistance = 0;
    // Tile templates (one is chosen per cell) and the fog template (none: no fog; its first sprite
    // fades); children of the entity, kept inactive.
    std::vector<engine::core::ObjectRef<SwampMinigamePathSegment>> segmentPrototype;
    engine::core::ObjectRef<engine::core::SceneObject> cloudPrototype;
    // The world character that walks the path; the jump (none: walking) and the disappointment.
    std::shared_ptr<configs::CharacterData> attractCharacter;
    // The character's config item as a scene file names it; taken as `attractCharacter` on spawn
    // when none is set.
    korv::ItemId attractCharacterId = korv::ItemId::None;
    std::shared_ptr<const engine::anim::Clip> animationMove;
    std::shared_ptr<const engine::anim::Clip> animationIncorrect;

    // Run time: the tiles and fog pieces that exist, by [row][lane].
    std::vector<std::vector<engine::core::ObjectRef<SwampMinigamePathSegment>>> visibleSegments;
    std::vector<std::vector<engine::core::ObjectRef<engine::core::SceneObject>>> clouds;
    std::int32_t lastTryIndex = 0;
    // The character's next action, taken once.
    std::function<std::shared_ptr<IRoutine>(IEntityActionScope&)> nextAttractedCharacterCommand;

    SwampMinigameBehaviour() = default;
    SwampMinigameBehaviour(const SwampMinigameBehaviour& other);

    // The row being played; -1 before the game exists.
    std::int32_t currentRow() const { return currentRow_; }
    // None when the node is not live yet (None, or Available without its client behaviour); else the
    // stored extra state, or the node's initial state.
    std::optional<configs::SwampMinigameState> GetState() const;
    // The closed directions of the current row; All without a state.
    configs::SwampMinigameStepState state() const;
    // Free on the rows before row 1 of a tutorial node; else the node's try cost.
    configs::ItemStack tryCost() const;
    // A try on the tile (not awaited by the tap).
    korv::Task<void> AdvanceClick(SwampMinigamePathSegment& tile, std::int32_t index);
    engine::math::Vector3 GridToWorldPos(float row, float lane) const;
    // The tile template of a cell, the same for the same node and cell; null without templates.
    SwampMinigamePathSegment* ChooseSegment(std::int32_t row, std::int32_t lane) const;
    // Redraws the grid from the node's state; with animation the character's next move follows.
    void RefreshMinigameState(bool animate);

    // ICharacterAttractor.
    bool Filter(const CharacterEntityBehaviour* character) override;
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) override;
    std::int32_t priority() const override { return 300; }
    // IStaticPathGateway: the passage across the swamp once it is cleared.
    void GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& id, bool& clearRequired) const override;
    std::shared_ptr<IRoutine> ControlCharacter(IEntityActionScope&, bool) override { return nullptr; }
    // The swamp is an obstacle that waits for this node.
    std::shared_ptr<configs::SceneObstacleExtraData> GetSceneData() const override;
    void ExportNodeSettings(configs::ENodeSwampMinigame& target) override;

    void OnSpawn() override;
    void OnFrame() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(SwampMinigameBehaviour, (EntityBehaviourWithAttachedNode),
                         (length, width, initialPosition, elementSize, extraConnectionDistance, segmentPrototype,
                          cloudPrototype, attractCharacterId),
                         (), ())

private:
    using Tile = engine::core::ObjectRef<SwampMinigamePathSegment>;
    bool InGrid(std::int32_t row, std::int32_t lane) const;
    SwampMinigamePathSegment* TileAt(std::int32_t row, std::int32_t lane) const;
    SwampMinigamePathSegment* EnsureTile(std::int32_t row, std::int32_t lane);
    void FutureRow(std::int32_t row);
    void CurrentRow(std::int32_t row, std::int32_t lane, configs::SwampMinigameStepState closed, float delay);
    void PastRow(std::int32_t row, std::int32_t lane);
    void PassRow(std::int32_t row, std::int32_t lane);
    std::int32_t HistoryLane(const configs::SwampMinigameState& s, std::int32_t row) const;
    void CheckStarted();
    void OnMinigameStart();
    void OnMinigameCompleted();
    std::shared_ptr<IRoutine> SuccessfulWalk(IEntityActionScope& scope);
    std::shared_ptr<IRoutine> FailedWalk(IEntityActionScope& scope);
    float Heading() const;
    bool Completed() const;

    std::int32_t currentRow_ = -1;
    korv::Subscription waitForStart_;
    // Fog pieces fading out together, with their alpha.
    struct Fade {
        std::vector<engine::core::ObjectRef<engine::core::SceneObject>> pieces;
        float alpha = 1;
    };
    std::vector<Fade> fades_;
    bool registered_ = false;
};

// The swamp's components, for scene files.
void RegisterSwampMinigameTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
