/*
 * Runs tutorials about placing and using things in the world: buying a building, dragging dynamite
 * to its target and explaining the second energy at an obstacle. The farm and chicken scenarios
 * share one purchase walk, which goes from the main screen through the shop and the placement tool
 * and back to the main screen. Objects needed after a wait are mostly held as ObjectRef, because a
 * player or a scene change can remove them while a coroutine is suspended. The install function
 * files the scenarios and also sets two hooks in HomeServices, through which the shop can ask for
 * a forced click or a pointer.
 */
#include "client/features/tutorials/scenarios/home_building_scenario_bodies.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "client/features/tutorials/configs/home_building_scenarios.h"
#include "client/features/tutorials/scenarios/held_object.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/screens/home/tools/map_position_tool_screen.h"
#include "client/screens/home/tools/shop_screen.h"
#include "client/visuals/math/math_utils.h"
#include "client/widgets/energy_widget.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/guidance/quest_highlight_registry.h"
#include "client/world/world_controller.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/tooltips/obstacle_tooltip.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;
using engine::math::Vector3;
using korv::localization::LStringPtr;

using namespace tutorial_anchor;

// How close the dragged dynamite must come to its target, in world units (strictly below).
constexpr float kDynamiteReach = 1.5f;
// The chicken's second wait for its placement tool to close, after the arrow.
constexpr float kChickenSecondWait = 15.0f;

// The object of a component, or none.
SceneObject* ObjectOf(const engine::core::Component* component) { return component != nullptr ? &component->Owner() : nullptr; }

// Rethrows what `step` finished with (a skip or an abort that came while a wait polled it).
void RethrowEnding(const TutorialSystemStep& step) {
    // A null exception pointer means that the step has not ended with an exception, and the call
    // then does nothing. It is needed after waits that report their result as a bool, which cannot
    // carry a skip or an abort.
    if (std::exception_ptr ending = step.completeException()) std::rethrow_exception(ending);
}

// The loaded world scene, or none.
GameScene* LoadedScene() {
    // Null before the world controller exists as well as while no scene is loaded.
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

}  // namespace

// Shared by the farm and the chicken. The farm passes just the target, so the forced position and
// the three texts must remain optional. Returning normally does not prove a purchase: the task
// also ends without an error when the shop gives no view for the target.
korv::Task<void> PlaceBuildingFromShop(std::shared_ptr<configs::EntityData> target, std::optional<Vector3> forcedPos,
                                       LStringPtr shopButtonText, LStringPtr buyText, LStringPtr placeText) {
    MainScreen* main = ScreenController::Current<MainScreen>();
    // The code below dereferences the main screen at once, so it relies on Abort not returning.
    if (main == nullptr) TutorialSteps::Abort("Top screen is not " + TutorialTypeName<MainScreen>::Short());
    {
        std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(main->shopButton.Get(), TutorialFocusMode::Arrow, -45, true);
        // The texts go through the optional variant because the farm's walk supplies none.
        TutorialStepExtensions::AddTextOptional(*step, shopButtonText, kMiddleCentre);
        co_await *step;
    }

    ShopScreen* shop = co_await TutorialSteps::WaitForScreen<ShopScreen>();
    const ObjectRef<ShopItemView> view(co_await shop->TutorialSelectElemeent(target));
    // No card for the target ends the walk quietly, and the awaiting scenario goes on with its
    // next step.
    if (view.Get() == nullptr) co_return;
    {
        SceneObject* icon = ObjectOf(view.Get()->icon.Get());
        std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(icon, TutorialFocusMode::Arrow, 0, true);
        // The spotlight covers the whole card, while the click is asked of its icon alone, so the
        // player still sees what is being bought.
        step->SetFocusObject(&view.Get()->Owner());
        TutorialArrow* arrow = nullptr;
        step->AddArrow(icon, arrow, 0);
        TutorialStepExtensions::AddTextOptional(*step, buyText, kMiddleRight);
        co_await *step;
    }

    const ObjectRef<EditEntityToolScreen> editor(co_await TutorialSteps::WaitForScreen<EditEntityToolScreen>());
    // Applied before the wait below, so the player starts from the wanted spot. Without a forced
    // position the tool keeps the one it chose itself.
    if (forcedPos) editor.Get()->ForcePosition(*forcedPos);
    {
        // A tool gone meanwhile ends the wait; the forced click on its confirm button then aborts.
        std::shared_ptr<ITutorialStep> step = TutorialSteps::Condition([editor] {
            // The tool is fetched again on each poll, and the lambda holds its own copy of the
            // reference, so a closed tool is seen as null.
            EditEntityToolScreen* tool = editor.Get();
            if (tool == nullptr) return true;
            engine::ui::Button* confirm = tool->confirmButton.Get();
            WorldController* world = WorldController::Instance();
            // Both conditions must hold in the same poll. With confirm enabled but a gesture still
            // active, the wait goes on, so the next step does not cut into a drag; without a world
            // controller there is no gesture to wait for.
            return confirm != nullptr && confirm->interactable && (world == nullptr || !world->GestureActive());
        });
        TutorialStepExtensions::AllowWorld(*step, false);
        co_await *step;
    }
    {
        // Fetched once more because the tool may have closed during the wait; its button is then
        // passed as null.
        EditEntityToolScreen* tool = editor.Get();
        std::shared_ptr<ITutorialStep> step =
            TutorialSteps::ForceClickUI(tool != nullptr ? ObjectOf(tool->confirmButton.Get()) : nullptr, TutorialFocusMode::Arrow, 0, true);
        TutorialStepExtensions::AllowWorld(*step, false);
        TutorialStepExtensions::AddTextOptional(*step, placeText, kUpperLeft);
        co_await *step;
    }
    // The walk counts as finished when the main screen is on top again, so the caller's next step
    // does not begin while the placement is still closing.
    co_await *TutorialSteps::RelaxedWait([] { return ScreenController::Current<MainScreen>() != nullptr; });
}

namespace home_building {

using Node = std::shared_ptr<configs::ENodeTutorial>;

DelayedTask BuildFarm(std::shared_ptr<const BuildFarmTutorial> scenario, Node node) {
    co_await TutorialSteps::Cutscene(&scenario->cutscene);
    // The quest hint needs a node, so a scenario started without one goes straight from the
    // cut-scene to the shop.
    if (node != nullptr) co_await TutorialSteps::QuestHint(*node);
    co_await PlaceBuildingFromShop(scenario->farm);
}

// The chicken's extended ending: the highlight on the bought chicken, then the wait for the
// placement tool to close, with an arrow at its confirm button once the delay has passed. The
// highlight and the step go however the wait ends.
korv::Task<void> ChickenPlacedWait(configs::SceneIdRef boughtChicken, float delayBeforeArrow) {
    // The clean-up sits in a destructor so that it also runs when an exception from RethrowEnding
    // leaves the coroutine. The step is disposed first, then the highlight; the step may still be
    // null if adding the highlight threw.
    struct Ending {
        QuestHighlightRegistry::ActiveHighlight highlight;
        std::shared_ptr<TutorialSystemStep> step;
        ~Ending() {
            if (step) step->Dispose();
            highlight.Dispose();
        }
    } ending;
    // The highlight is set before the step starts, so the chicken is marked during both waits.
    // Without a loaded scene the waits run with no highlight.
    if (GameScene* scene = LoadedScene()) ending.highlight = scene->highlightRegistry().AddHighlight(boughtChicken);
    ending.step = TutorialSystemStep::Start(true);
    ending.step->AddUiFilter(TutorialSteps::AllowEverythingUIFilter);
    const bool closed = co_await ending.step->WaitForScreenClose<EditEntityToolScreen>(delayBeforeArrow);
    // Checked before the bool is used: a wait cut short by a skip or an abort must end the
    // tutorial, not count as closed or as timed out.
    RethrowEnding(*ending.step);
    if (closed) co_return;
    // The tool is looked up anew after the delay; if it is no longer the current screen, there is
    // no button to point at and the second wait runs without an arrow.
    if (EditEntityToolScreen* tool = ScreenController::Current<EditEntityToolScreen>()) {
        TutorialArrow* arrow = nullptr;
        ending.step->AddArrow(ObjectOf(tool->confirmButton.Get()), arrow, 0);
    }
    (void)co_await ending.step->WaitForScreenClose<EditEntityToolScreen>(kChickenSecondWait);
    // The result of the second wait is ignored, so both a closed tool and the passing of the 15
    // seconds end the tutorial normally. An exception stored in the step is still passed on.
    RethrowEnding(*ending.step);
}

DelayedTask BuyChicken(std::shared_ptr<const BuyChickenTutorial> scenario, Node node) {
    co_await TutorialSteps::Cutscene(&scenario->firstCutscene);
    (void)co_await TutorialSteps::CloseAllScreens();
    if (node != nullptr) co_await TutorialSteps::QuestHint(*node);
    // Stays empty when the scenario is not extended or its target does not resolve; the purchase
    // then runs without a forced position.
    std::optional<Vector3> forced;
    if (scenario->extended) {
        if (EntityController* spot = SceneUtils::TryResolve(scenario->targetPos)) forced = spot->centerInWorldSpace();
        // The camera aims 2 units above the spot, while the building is forced to the spot itself:
        // for (10, 0, 5) the camera goes to (10, 2, 5) and the chicken to (10, 0, 5). It moves
        // before the shop opens over the scene.
        if (forced) co_await TutorialSteps::MoveCamera(*forced + Vector3{0, 2, 0}, false);
    }
    co_await PlaceBuildingFromShop(scenario->farm, forced, KeyText(BuyChickenTutorial::Text1), KeyText(BuyChickenTutorial::Text2),
                                   KeyText(BuyChickenTutorial::Text3));
    // The plain variant is done once the purchase walk returns; the highlight and the timed arrow
    // belong to the extended one.
    if (!scenario->extended) co_return;
    co_await ChickenPlacedWait(scenario->boughtChicken, scenario->delayBeforeArrow);
}

// The first active dynamite of the loaded scene, or none.
DynamiteBehaviour* ActiveDynamite() {
    // Searches the children of the scene object and leaves out inactive ones, so dynamite that
    // exists but is switched off is not found.
    GameScene* scene = LoadedScene();
    return scene != nullptr ? scene->Owner().FindInChildren<DynamiteBehaviour>(false) : nullptr;
}

DelayedTask Dynamite(std::shared_ptr<const DynamiteTutorial> scenario, Node) {
    // Held as a reference because the camera move and a cut-scene come before its dynamite button
    // is read.
    const ObjectRef<MainScreen> main(co_await TutorialSteps::CloseAllScreens());
    EntityController* focus = SceneUtils::TryResolve(scenario->dynamiteFocus);
    // A missing focus or target aborts the tutorial, whereas missing dynamite further down ends it
    // quietly.
    if (focus == nullptr) TutorialSteps::Abort("No entity");
    co_await TutorialSteps::MoveCamera(*focus);
    co_await TutorialSteps::Cutscene(&scenario->initial);
    co_await *TutorialSteps::ForceClickUI(main.Get() != nullptr ? main.Get()->dynaButton.Get() : nullptr, TutorialFocusMode::Arrow, 0, true);

    const ObjectRef<MapPositionToolScreen> tool(co_await TutorialSteps::WaitForScreen<MapPositionToolScreen>());
    const ObjectRef<EntityController> target(SceneUtils::TryResolve(scenario->dynamiteTarget));
    if (target.Get() == nullptr) TutorialSteps::Abort("No entity");
    // Searched only after the placement tool has opened, as the dynamite to drag belongs to that
    // tool's session and not to the time before the button was clicked.
    const ObjectRef<DynamiteBehaviour> dynamite(ActiveDynamite());
    if (dynamite.Get() == nullptr) co_return;
    co_await TutorialSteps::Cutscene(&scenario->placing);
    {
        // The dynamite or its target gone meanwhile: nothing to drag to. The tool gone: the wait
        // ends and the forced click on its confirm button aborts.
        std::shared_ptr<ITutorialStep> step = TutorialSteps::Condition([tool, dynamite, target] {
            if (dynamite.Get() == nullptr || target.Get() == nullptr) TutorialSteps::Abort("No entity");
            const MapPositionToolScreen* screen = tool.Get();
            if (screen == nullptr) return true;
            const Vector3 between = dynamite.Get()->Owner().Position() - target.Get()->Owner().Position();
            // The tool must accept the position and the distance must be below the reach. An
            // offset of (1, 0, 1) is about 1.41 long and passes; exactly 1.5 does not. The full
            // vector is measured, so a difference in height counts too.
            return screen->CanComplete() && engine::math::Length(between) < kDynamiteReach;
        });
        TutorialStepExtensions::AllowWorld(*step, false);
        // The arrow is given the address of this object, so it is declared in the same block as
        // the await and lives until the step is over.
        const TutorialComponents path{target.Get()};
        TutorialArrow* arrow = nullptr;
        step->AddArrow(&dynamite.Get()->Owner(), arrow, 0, &path, 1, 0);
        co_await *step;
    }
    co_await *TutorialSteps::ForceClickUI(tool.Get() != nullptr ? ObjectOf(tool.Get()->confirmButton.Get()) : nullptr,
                                          TutorialFocusMode::Arrow, 0, true);
    // Reached only after the confirm click has completed, so an aborted placement does not show
    // the closing cut-scene.
    co_await TutorialSteps::Cutscene(&scenario->final);
}

// The current scene runs on the secondary energy.
bool AltEnergyCheck(const AltEnergyTutorial&) {
    // The test is for anything other than Normal, so a further energy type would pass it as well.
    return modules::Scenes::InstanceReadonly().currentSceneEnergyType() != configs::EnergyType::Normal;
}

// The spawned obstacle nearest to the scene's avatar spawn point; of equally near ones the first
// in the scene's entity order.
ObstacleBehaviour* NearestObstacle(const GameScene& scene) {
    const Vector3 spawn = MathUtils::ToXZ(scene.avatarSpawnPos);
    // Squared lengths are enough because the distances are only compared with each other, never
    // shown or measured against a limit.
    const auto distance = [spawn](const ObstacleBehaviour& obstacle) { return engine::math::SquaredLength(obstacle.position() - spawn); };
    // No config is given, so obstacles of any kind compete. A result of 1 replaces the choice:
    // with squared distances 25, 16 and 16 in entity order, the second wins over the first, and
    // the third gives 0 and leaves it.
    return scene.FindEntity<ObstacleBehaviour>(nullptr, {}, [distance](ObstacleBehaviour& candidate, ObstacleBehaviour& choice) {
        return distance(candidate) < distance(choice) ? 1 : 0;
    });
}

// Chooses the obstacle first, so that without one the player's screens are not closed for nothing.
// The obstacle is checked again after each wait that precedes its use.
DelayedTask AltEnergy(std::shared_ptr<const AltEnergyTutorial>, Node) {
    GameScene* scene = LoadedScene();
    const ObjectRef<ObstacleBehaviour> obstacle(scene != nullptr ? NearestObstacle(*scene) : nullptr);
    if (obstacle.Get() == nullptr) co_return;
    const ObjectRef<MainScreen> main(co_await TutorialSteps::CloseAllScreens());
    if (obstacle.Get() == nullptr) co_return;
    if (EntityController* entity = obstacle.Get()->controller()) co_await TutorialSteps::MoveCamera(*entity);
    {
        std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
        TutorialStepExtensions::AddText(*step, KeyText(AltEnergyTutorial::Text1), kLowerCentre);
        co_await *step;
    }
    if (obstacle.Get() == nullptr) co_return;
    // The tooltip is opened by code, not by a tap of the player, because the steps around it end
    // on any tap and do not need the obstacle to be hit.
    const ObjectRef<ObstacleTooltip> tooltip(co_await obstacle.Get()->ShowTooltip(ShowTooltipMode::Normal));
    if (tooltip.Get() == nullptr) co_return;
    {
        std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
        step->SetFocusObject(ObjectOf(tooltip.Get()));
        TutorialStepExtensions::AddText(*step, KeyText(AltEnergyTutorial::Text2), kLowerCentre);
        co_await *step;
    }
    {
        // Read from the main screen anew, since two taps and the opening of the tooltip have
        // passed since it was fetched.
        SceneObject* widget = main.Get() != nullptr ? ObjectOf(main.Get()->energyAlt.Get()) : nullptr;
        std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
        step->SetFocusObject(widget);
        TutorialArrow* arrow = nullptr;
        step->AddArrow(widget, arrow, 180);
        TutorialStepExtensions::AddText(*step, KeyText(AltEnergyTutorial::Text3), kLowerCentre);
        co_await *step;
    }
    // The tutorial opened the tooltip, so it also closes it, unless it has already gone during the
    // taps.
    if (ObstacleTooltip* open = tooltip.Get()) open->Close();
}

// The co_return makes this a coroutine that completes as soon as it runs, with no step shown.
DelayedTask Empty(std::shared_ptr<const EmptyTutorial>, Node) { co_return; }

// The build shop's tutorial hooks: the forced click on a tab and the pointer at a locked card.
korv::Task<bool> ShopForceClick(ObjectRef<SceneObject> target, float angle) {
    // The target comes as an ObjectRef by value, because a plain reference kept in a coroutine
    // could outlive the object. The true result tells the caller that the click was made; a step
    // that ends by an exception gives no result.
    co_await *TutorialSteps::ForceClickUI(target.Get(), TutorialFocusMode::Arrow, angle);
    co_return true;
}

korv::Task<bool> ShopPoint(ObjectRef<SceneObject> target, float angle, float seconds) {
    // The step ends by itself after the given seconds at the latest or as Point decides; the true
    // result then follows as for the click.
    co_await *TutorialSteps::Point(target.Get(), angle, seconds);
    co_return true;
}

}  // namespace home_building

void InstallHomeBuildingScenarios() {
    TutorialScenarioBodies::File<BuildFarmTutorial>({.getTutorial = home_building::BuildFarm});
    TutorialScenarioBodies::File<BuyChickenTutorial>({.getTutorial = home_building::BuyChicken});
    TutorialScenarioBodies::File<DynamiteTutorial>({.getTutorial = home_building::Dynamite});
    // Of the scenarios filed here this one alone carries a start check; the others leave the field
    // at its default.
    TutorialScenarioBodies::File<AltEnergyTutorial>({.getTutorial = home_building::AltEnergy, .check = home_building::AltEnergyCheck});
    TutorialScenarioBodies::File<EmptyTutorial>({.getTutorial = home_building::Empty});
    // The hooks are set on the instance that is current now, so the home services must be in place
    // before this function is called.
    HomeServices& home = HomeServices::Current();
    // The reference is wrapped into an ObjectRef before the coroutine is created, so nothing in
    // the coroutine depends on the lambda's own parameter.
    home.tutorialForceClickUi = [](SceneObject& target, float angle) { return home_building::ShopForceClick(ObjectRef<SceneObject>(&target), angle); };
    home.tutorialPointUi = [](SceneObject& target, float angle, float seconds) {
        return home_building::ShopPoint(ObjectRef<SceneObject>(&target), angle, seconds);
    };
}

}  // namespace tamrows::client
