/*
 * Runs an obstacle that is cleared in stages by spending energy, and keeps its footprint
 * registered in the home grid while spawned. Progress is not stored here: the spent energy is read
 * from the scene's progress and turned into a stage whenever needed. A first tap opens tooltips
 * and a later one starts the clear. TapFlow records the stage before clearing, and the partial and
 * full clear handlers use that value to decide which item drops are due.
 */
#include "client/world_objects/obstacle_behaviour.h"

#include <climits>
#include <cmath>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/presentation/main_audio.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/game_scene.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/detail/keyboard.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/clearing/navigation_blockers.h"
#include "client/world_objects/obstacle_ghost_path.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null means no profile or no running discount. The pointer is borrowed from the Scenes module, so
// use it at once and do not keep it.
const configs::ActiveObstacleDiscount* ActiveDiscount() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return modules::Scenes::Instance().obstacleDiscount.get();
}

// Visits the grid cells under the obstacle, x fastest, then y.
template <class F>
void ForEachOccupiedCell(const ObstacleBehaviour& obstacle, GameSceneCellGrid& grid, F&& visit) {
    const engine::math::RectInt cells = obstacle.GetOccupiedCells();
    // The end coordinates are exclusive: x = 2 with width 3 visits 2, 3 and 4, and an empty
    // rectangle visits nothing.
    for (std::int32_t y = cells.y; y < cells.y + cells.height; ++y) {
        for (std::int32_t x = cells.x; x < cells.x + cells.width; ++x) visit(grid.At(x, y));
    }
}

}  // namespace

StageAndEnergy ObstacleStep(const configs::ObstacleData& data, std::int32_t spent, const configs::ActiveObstacleDiscount* discount) {
    const std::int32_t stage = data.GetClearStage(spent);
    // Base energy still missing for the next stage: with 30 spent and the next stage starting at
    // 50, this is 20.
    const std::int32_t b = data.GetStageStartEnergy(stage + 1) - spent;
    std::int32_t d = b;
    // The discount converts running totals, so the price is the difference of two converted totals
    // and not a conversion of the remainder. If 50 converts to 25 and 30 to 15, the 20 missing
    // units cost 10.
    if (discount != nullptr) d = discount->SpentEnergyToActualEnergy(b + spent) - discount->SpentEnergyToActualEnergy(spent);
    return {stage, b, d};
}

// With a hand-written copy constructor, a member added to this class later starts from its default
// in copies unless it is listed here.
ObstacleBehaviour::ObstacleBehaviour(const ObstacleBehaviour& other)
    : ClearableEntityBehaviour(other), clearAnimation(other.clearAnimation), data(other.data) {}

std::optional<std::int32_t> ObstacleBehaviour::SpentEnergy() const {
    const GameScene* game = scene();
    const configs::SceneProgress* progress = game != nullptr ? game->progress() : nullptr;
    if (progress == nullptr) return std::nullopt;
    std::int32_t spent = 0;
    // IsCleared also hands back the energy through its second argument. A cleared obstacle gives
    // an empty result, just like one without scene progress, so callers cannot tell the two apart.
    if (progress->IsCleared(id(), spent)) return std::nullopt;
    return spent;
}

std::int32_t ObstacleBehaviour::CurrentStage() const {
    const std::optional<std::int32_t> spent = SpentEnergy();
    // Stage 0 covers an untouched obstacle, missing data and a fully cleared one, so it must not
    // be read as proof that nothing was spent.
    return spent && data ? data->GetClearStage(*spent) : 0;
}

StageAndEnergy ObstacleBehaviour::GetStageAndEnergy() const {
    const std::optional<std::int32_t> spent = SpentEnergy();
    if (!spent || !data) return {};
    return ObstacleStep(*data, *spent, ActiveDiscount());
}

const ObjectTemplateReference* ObstacleBehaviour::GetClearVfx() const {
    // The parameters are held by the catalogue while loaded; the reference is read at once.
    static std::shared_ptr<GameFeelParameters> held;
    // The returned pointer reaches into the held parameters, and a later call may replace them, so
    // it should not be stored. Null means the parameters are not loaded.
    held = detail::LoadedSingleton<GameFeelParameters>();
    return held ? &held->obstacleClearConfig.clearAnyObstacleVfx : nullptr;
}

std::shared_ptr<configs::SceneObjectData> ObstacleBehaviour::GetSceneData() const {
    if (activateWith == nullptr) return nullptr;
    return PrerequisiteRecord(id(), activateWith);
}

std::optional<std::string> ObstacleBehaviour::Validate() const {
    // A returned text is the problem to report; an empty result means the obstacle has its config.
    if (!data) return std::string("У препятствия нет конфига: конфиг задаётся в его шаблоне объекта");
    return std::nullopt;
}

void ObstacleBehaviour::Tap(engine::ui::PointerData* pointer) {
    // Button and position are passed by value, so the coroutine does not depend on the pointer
    // data outliving this call. A tap without pointer data counts as a left click at the zero
    // position.
    AwaitableExtensions::Eat(pointer != nullptr ? TapFlow(pointer->button, pointer->position)
                                                : TapFlow(engine::ui::PointerButton::Left, engine::math::Vector2{}));
}

korv::Task<void> ObstacleBehaviour::TapFlow(engine::ui::PointerButton button, engine::math::Vector2 screenPos) {
    // Read before anything else, so that nothing this tap does below can change the answer.
    const bool tooltipOpen = activeTooltip.Get() != nullptr;
    if (!CheckAndShowExtraBlockers()) co_return;
    const bool control = detail::LeftControlHeld();
    if (!control) EntityBehaviour::Tap(ObjectClickSound(), false);
    if (!data) {
        // Without data there are no stages or prices to show, so the tap skips the tooltip and
        // asks for a full clear.
        co_await Clear(true, ClearAnimationMode::Normal);
        co_return;
    }
    const bool right = button == engine::ui::PointerButton::Right;
    // Only a plain left tap with no tooltip open shows tooltips. A second tap, a held left Control
    // or the right button goes straight to clearing.
    if (!tooltipOpen && !control && !right) {
        std::vector<engine::core::ObjectRef<ObstacleBehaviour>> list;
        if (WorldServices::Current().tutorialActive()) {
            // During the tutorial the tap concerns this obstacle alone; otherwise every obstacle
            // under the tapped point is collected, so overlapping ones each get a tooltip.
            list.emplace_back(this);
        } else if (GameScene* game = scene()) {
            for (const auto& hit : game->RaycastTapAll(GameScene::ScreenRay(screenPos))) {
                auto* entity = dynamic_cast<EntityController*>(hit.target);
                if (entity == nullptr) continue;
                auto* obstacle = dynamic_cast<ObstacleBehaviour*>(entity->GetHandler<IEntityTapHandler>());
                std::shared_ptr<configs::ExpeditionNode> blocker;
                // Entities whose tap handler is not an obstacle, locked ones and blocked ones are
                // left out. The blocker itself is not needed here, only the yes or no.
                if (obstacle == nullptr || entity->locked() || obstacle->HasExtraBlockers(blocker)) continue;
                list.emplace_back(obstacle);
            }
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Showing a tooltip suspends this coroutine, and an obstacle may be gone by the time
            // its turn comes, so each reference is checked again.
            ObstacleBehaviour* obstacle = list[i].Get();
            if (obstacle == nullptr) continue;
            obstacle->PlayBounceAnim();
            ObstacleTooltip* tooltip = co_await obstacle->ShowTooltip(ShowTooltipMode::Normal);
            // Only the last entry is marked as top: with three obstacles, the one at index 2.
            if (tooltip != nullptr) tooltip->SetTop(i + 1 == list.size());
        }
        co_return;
    }
    // Must be stored before Clear starts, as the clear handlers compare against the stage from
    // before the spending.
    lastStage = CurrentStage();
    const std::int32_t stages = static_cast<std::int32_t>(data->clearStages.size());
    // With two stages, a tap at stage 1 asks for a partial clear and a tap at stage 2 for the full
    // one. The task is not awaited, so the guidance call below does not wait for the clear to
    // finish.
    AwaitableExtensions::Eat(Clear(lastStage >= stages, right ? ClearAnimationMode::Skipped : ClearAnimationMode::Normal));
    PointOnAfterClearStart(*this);
}

korv::Task<ObstacleTooltip*> ObstacleBehaviour::ShowTooltip(ShowTooltipMode mode) {
    GUIPromise<ObstacleTooltip> promise = ObstacleTooltip::Show(*this, mode);
    co_return co_await promise.ShowTask();
}

engine::math::RectInt ObstacleBehaviour::GetOccupiedCells() const {
    const engine::math::Vector2 g = GameSceneCellGrid::WorldToGrid(position());
    const EntityController* entity = controller();
    const float r = entity != nullptr ? entity->radius : 0.0f;
    // Rounding goes outwards, so partly covered cells count. A centre at 5.5 with radius 1 spans
    // 4.5 to 6.5, which gives start 4, end 7 and the cells 4, 5 and 6. Radius 0 exactly on a whole
    // coordinate gives width 0.
    const auto x0 = static_cast<std::int32_t>(std::floor(g.x - r));
    const auto y0 = static_cast<std::int32_t>(std::floor(g.y - r));
    const auto x1 = static_cast<std::int32_t>(std::ceil(g.x + r));
    const auto y1 = static_cast<std::int32_t>(std::ceil(g.y + r));
    return {x0, y0, x1 - x0, y1 - y0};
}

float ObstacleBehaviour::weight() const {
    const EntityController* entity = controller();
    const float r = entity != nullptr ? entity->radius : 0.0f;
    // Grows with the square of the radius: radius 2 weighs 4. Without a controller the weight is
    // 0.
    return r * r;
}

std::optional<std::string> ObstacleBehaviour::GetOverriddenViewState() const {
    if (!data) return std::nullopt;
    const std::int32_t stage = CurrentStage();
    if (stage < 1 || stage > static_cast<std::int32_t>(data->clearStages.size())) return std::nullopt;
    // Stages count from 1 and the list from 0, so stage 1 takes the first entry. Stage 0 was
    // turned away above and keeps the default view.
    return data->clearStages[static_cast<std::size_t>(stage - 1)].value;
}

void ObstacleBehaviour::OnAttach(GameScene& scene) {
    if (!data) {
        // Data already set on the object wins; the scene config, looked up by scene id, only fills
        // a gap. This comes before the base call, so the base attaches with the data in place.
        if (const auto config = scene.attachedSceneData.Get()) data = config->GetEntityData<configs::ObstacleData>(static_cast<std::int32_t>(id()));
    }
    ClearableEntityBehaviour::OnAttach(scene);
}

void ObstacleBehaviour::OnSpawn() {
    if (GameScene* game = scene()) grid = game->homeGrid();
    // The cells are worked out from the current position and radius. Both must stay unchanged
    // until OnDespawn, which computes them again to remove the same entries.
    if (grid != nullptr) ForEachOccupiedCell(*this, *grid, [this](Cell& cell) { cell.Add(controller()); });
    ClearableEntityBehaviour::OnSpawn();
}

void ObstacleBehaviour::OnDespawn() {
    // Uses the grid remembered at spawn and not the scene's current one, so the entries leave the
    // grid they were put in. Clearing the pointer afterwards makes a repeated despawn skip the
    // cells.
    if (grid != nullptr) ForEachOccupiedCell(*this, *grid, [this](Cell& cell) { cell.Remove(controller()); });
    grid = nullptr;
    ClearableEntityBehaviour::OnDespawn();
}

void ObstacleBehaviour::OnPartialClear() {
    const std::int32_t newStage = CurrentStage();
    // Energy that does not reach a new stage drops nothing. Going from stage 0 to 2 in one clear
    // passes 2 and 0 below, so the drop handler gets both ends of the jump.
    if (lastStage >= newStage) return;
    WorldObjectServices::Current().dropExpeditionItems(*this, newStage, lastStage);
    AwaitableExtensions::Eat(ShowTooltip(ShowTooltipMode::Normal));
}

void ObstacleBehaviour::OnCleared(bool isManualClear) {
    ClearableEntityBehaviour::OnCleared(isManualClear);
    if (data && data->clearSounds) {
        if (MainAudio* audio = MainAudio::Instance()) audio->PlayWorld(position(), data->clearSounds.get(), 0);
    }
    // CurrentStage reads 0 once the obstacle is cleared, so the largest int32 is passed as the
    // reached stage, above any recorded lastStage.
    WorldObjectServices::Current().dropExpeditionItems(*this, INT32_MAX, lastStage);
    PointOnAfterFullClear(*this);
}

}  // namespace tamrows::client
