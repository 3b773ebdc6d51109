/*
 * Sets up map buildings and UI parts for tutorial scenarios and drives them with taps. The
 * constructor files the scenario bodies into shared slots, and the destructor empties those slots
 * again. A test usually places a building whose tap action opens a screen, starts a scenario with
 * Run, then taps the building or a UI object. The tapping helpers run frames themselves, so the
 * tutorial has moved on by the time they return.
 */
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"

#include <utility>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/scenarios/tutorial_scenario_services.h"
#include "client/scene/scene_utils.h"
#include "client/startup/ingame_actions.h"
#include "engine/host/input_script.h"
#include "engine/physics/shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

BuildingScenarioWorld::BuildingScenarioWorld() {
    InstallTutorialScenarios();
}

BuildingScenarioWorld::~BuildingScenarioWorld() {
    // Tutorials end first, while the bodies and slots they may still call are filled. The base
    // world is destroyed only after this body, so its objects are still there for the whole
    // teardown.
    EndTutorials();
    TutorialScenarioBodies::Reset();
    BaseIngameAction::Seams() = IngameActionSeams();
    ExpeditionServices::Reset();
}

configs::SceneIdRef BuildingScenarioWorld::Building(const char* name, std::int32_t id,
                                                    engine::math::Vector2 at, std::function<void()> open) {
    EntityController& entity = entities.Entity(name, SceneId{id});
    entity.radius = 1;
    // Puts the entity on the ray through the screen point, with a solid box around it for the tap
    // to hit. The tap action is set before the entity is attached and activated.
    entity.Owner().localPosition = AlongRay(at, 100);
    entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
    entity.Owner().Add<OpenOnTap>().open = std::move(open);
    entities.Attach(entity);
    entity.Owner().SetActive(true);
    Frames(2);
    return configs::SceneIdRef(entities.world.lagoon, id);
}

void BuildingScenarioWorld::MakeCanvas(engine::core::SceneObject& object) {
    object.Add<engine::ui::UiRect>().sizeDelta = {1920, 1080};
    object.Add<engine::ui::Canvas>();
    object.Add<engine::ui::GraphicHitTester>();
}

engine::core::SceneObject& BuildingScenarioWorld::Part(engine::core::SceneObject& parent,
                                                       const std::string& name, engine::math::Vector2 at) {
    engine::core::SceneObject& object = entities.world.table().Create(name, &parent);
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.sizeDelta = {100, 100};
    rect.anchoredPosition = at;
    // The graphic gives the part something for the canvas's hit tester to find; a rectangle alone
    // draws nothing.
    object.Add<engine::ui::UiGraphic>();
    return object;
}

engine::core::SceneObject& BuildingScenarioWorld::ButtonPart(engine::core::SceneObject& parent,
                                                             const std::string& name,
                                                             engine::math::Vector2 at) {
    engine::core::SceneObject& object = Part(parent, name, at);
    object.Add<engine::ui::Button>();
    return object;
}

korv::Task<TutorialSystem::Result> BuildingScenarioWorld::Run(
    const std::shared_ptr<TutorialScenario>& scenario, std::shared_ptr<configs::ENodeTutorial> node) {
    // The task is kept in started as well as returned, so a test may drop its copy.
    started.push_back(TutorialSystem::StartTutorial(scenario->GetTutorial(std::move(node)), {}, scenario));
    return started.back();
}

void BuildingScenarioWorld::TapBuilding(const configs::SceneIdRef& building) {
    // The frames run before the screen point is worked out, because a camera still moving would
    // make that point stale. A building that does not resolve is not tapped and nothing is
    // reported.
    Frames(120);
    EntityController* entity = SceneUtils::TryResolve(building);
    if (entity != nullptr) Press(ScreenOf(*entity), 2);
}

void BuildingScenarioWorld::TapUi(engine::core::SceneObject& object) {
    // Walks up to the root, putting each parent's name in front: "Close" under "Panel" under
    // "Shop" becomes "Shop/Panel/Close". Siblings that share a name would share a path, so Spread
    // numbers its views.
    std::string path = object.name;
    for (const engine::core::SceneObject* parent = object.Parent(); parent != nullptr;
         parent = parent->Parent()) {
        path = parent->name + "/" + path;
    }
    engine::host::testing::InputScript script(entities.world.host());
    script.TapOn(path);
    script.Run();
    Frames(3);
}

}  // namespace tamrows::client::testing
