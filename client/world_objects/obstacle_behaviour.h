#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/world/position_clear_blocker.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/math/shapes.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/offers/popup_noise.h"

namespace tamrows::client {

class GameSceneCellGrid;
class ObstacleTooltip;

// Stage arithmetic and the discount of an obstacle's next clear step; pure, so the tooltip and the
// clear flow read the same numbers.
// (stage, energy to the next stage boundary, that energy after the active discount) for `spent`
// energy already put into `data`; no discount without one.
StageAndEnergy ObstacleStep(const configs::ObstacleData& data, std::int32_t spent, const configs::ActiveObstacleDiscount* discount);

// An ordinary map obstacle (a rock, a bush, ice) cleared with energy in one or more stages: a
// first tap opens its tooltip, a second tap (or one with the left Control key held, or with the
// right button) clears; its view follows the stage; it occupies the home grid's cells under it
// and blocks positions. Main thread.
class ObstacleBehaviour : public ClearableEntityBehaviour, public IEntityTapHandler, public IEntityViewHandler, public IPositionClearBlocker {
public:
    // Authored: the character animation of the digging, and the config (also the entity data).
    configs::CharacterAnimationType clearAnimation = configs::CharacterAnimationType::Action;
    std::shared_ptr<configs::ObstacleData> data;
    // The home grid occupied while spawned (none outside the home scene).
    GameSceneCellGrid* grid = nullptr;
    // The tooltip open on this obstacle, set and cleared by the tooltip.
    engine::core::ObjectRef<ObstacleTooltip> activeTooltip;
    // The stage when the player last started a clear.
    std::int32_t lastStage = 0;

    ObstacleBehaviour() = default;
    ObstacleBehaviour(const ObstacleBehaviour& other);

    std::shared_ptr<configs::EntityData> entityData() const override { return data; }
    std::string autoFolder() const override { return "Scene/Obstacles"; }
    configs::CharacterAnimationType GetAnimaion() const override { return clearAnimation; }
    // The next step from the scene progress and the active obstacle discount; (0, 0, 0) once
    // cleared.
    StageAndEnergy GetStageAndEnergy() const override;
    const ObjectTemplateReference* GetClearVfx() const override;
    // A new record whose prerequisite is activateWith when that is set; none otherwise.
    std::shared_ptr<configs::SceneObjectData> GetSceneData() const override;
    void OnCleared(bool isManualClear) override;
    // A step that crossed a stage boundary drops the expeditions' items and reopens the tooltip.
    void OnPartialClear() override;
    std::optional<std::string> Validate() const override;

    // Asynchronous tap; started without awaiting it.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The tap with the pointer's button and screen position.
    virtual korv::Task<void> TapFlow(engine::ui::PointerButton button, engine::math::Vector2 screenPos);
    // Opens the obstacle's tooltip in `mode`; the task yields it once shown (null when none).
    korv::Task<ObstacleTooltip*> ShowTooltip(ShowTooltipMode mode);
    // The grid rectangle under the obstacle: from Floor(g - r) to Ceil(g + r), exclusive.
    engine::math::RectInt GetOccupiedCells() const;
    float weight() const;
    // The view of clearStages entry (stage - 1); none at stage 0 or past the list.
    std::optional<std::string> GetOverriddenViewState() const override;
    bool blocksPath() const override { return true; }
    bool clearRadiusBlocks() const override { return true; }

    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;

    // Scene files author the animation; the config is the scene config's entry for the object's
    // id unless code sets one.
    BOOST_DESCRIBE_CLASS(ObstacleBehaviour, (ClearableEntityBehaviour), (clearAnimation), (), ())

protected:
    // The spent energy recorded on the obstacle, or none when it is cleared (or has no progress).
    std::optional<std::int32_t> SpentEnergy() const;
    // The stage now (0 when cleared or without data).
    std::int32_t CurrentStage() const;
};

}  // namespace tamrows::client
