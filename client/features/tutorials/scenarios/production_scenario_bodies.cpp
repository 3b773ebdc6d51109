#include <memory>

#include "client/features/tutorials/configs/production_scenarios.h"
#include "client/features/tutorials/scenarios/early_game_scenario_bodies.h"
#include "client/features/tutorials/scenarios/held_object.h"
#include "client/features/tutorials/scenarios/home_building_scenario_bodies.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/fuel_craft_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;
using engine::core::ObjectRef;

constexpr const char* kNoDynamiteEntity = "No fixed dynamite entity";
constexpr const char* kNoDynamite = "No fixed dynamite on the entity";

DelayedTask FixedDynamite(std::shared_ptr<const FixedDynamiteTutorial> scenario, Node) {
    EntityController* found = SceneUtils::TryResolve(scenario->dynamite);
    if (found == nullptr) throw korv::InvalidOperationException(kNoDynamiteEntity);
    auto* behaviour = found->GetBehaviour<FixedDynamiteBehaviour>();
    if (behaviour == nullptr) throw korv::InvalidOperationException(kNoDynamite);
    // Already blown (or hidden): nothing to teach.
    if (!behaviour->spawned()) co_return;
    const ObjectRef<EntityController> entity(found);
    const ObjectRef<FixedDynamiteBehaviour> dynamite(behaviour);
    (void)co_await TutorialSteps::CloseAllScreens();
    co_await TutorialSteps::MoveCamera(Live(entity, kNoDynamiteEntity));
    co_await TutorialSteps::Cutscene(&scenario->first);
    // The first tap arms the dynamite, highlights what it would clear and opens its confirm tooltip.
    co_await TutorialSteps::ForceClickEntity(&Live(entity, kNoDynamiteEntity));
    // Closing the tooltip disarms it and takes the highlights off; they come back for the cut-scene.
    if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
    Live(dynamite, kNoDynamite).HighlightObstacles();
    co_await TutorialSteps::Cutscene(&scenario->second);
    // Armed again, so the next tap detonates it.
    Live(dynamite, kNoDynamite).Charged = true;
    co_await TutorialSteps::ForceClickEntity(&Live(entity, kNoDynamiteEntity));
}

constexpr const char* kNoFuelBuilding = "No fuel production building";

DelayedTask FuelProduction(std::shared_ptr<const FuelProductionTutorial> scenario, Node) {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    EntityController* found = scene != nullptr ? scene->GetEntity(scenario->forestFuel.scene.get(), scenario->forestFuel.id) : nullptr;
    // A scene without the building: nothing to teach here.
    if (found == nullptr) co_return;
    const ObjectRef<EntityController> building(found);
    (void)co_await TutorialSteps::CloseAllScreens();
    co_await TutorialSteps::MoveCamera(Live(building, kNoFuelBuilding));
    co_await TutorialSteps::Cutscene(&scenario->cutscene);
    co_await *TutorialSteps::ForceTapWorld(Live(building, kNoFuelBuilding));
    FuelCraftScreen* screen = co_await TutorialSteps::WaitForScreen<FuelCraftScreen>();
    FuelIngridientView* view = screen->FindActiveForHelp().second;
    if (view == nullptr) throw korv::InvalidOperationException("No fuel to point at");
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(&view->Owner(), TutorialFocusMode::Arrow, 0);
    TutorialArrow* second = nullptr;
    step->AddArrow(&view->Owner(), second, 0);
    co_await *step;
}

DelayedTask PlaceSawmill(std::shared_ptr<const PlaceSawmillTutorial> scenario, Node) {
    (void)co_await TutorialSteps::CloseAllScreens();
    EntityController* focus = SceneUtils::TryResolve(scenario->focus);
    if (focus == nullptr) throw korv::InvalidOperationException("No focus entity");
    const engine::math::Vector3 position = focus->Owner().Position();
    // The camera glides there while the player opens the shop; the move is not awaited.
    if (WorldController* world = WorldController::Instance()) (void)world->cameraController.MoveCameraTo(position, -1, {0, 0});
    co_await PlaceBuildingFromShop(scenario->sawmill, position, nullptr, nullptr,
                                   std::make_shared<korv::localization::Lkey<>>(PlaceSawmillTutorial::PlaceText));
}

}  // namespace

void InstallProductionScenarios() {
    TutorialScenarioBodies::File<FixedDynamiteTutorial>({.getTutorial = FixedDynamite});
    TutorialScenarioBodies::File<FuelProductionTutorial>({.getTutorial = FuelProduction});
    TutorialScenarioBodies::File<PlaceSawmillTutorial>({.getTutorial = PlaceSawmill});
}

}  // namespace tamrows::client
