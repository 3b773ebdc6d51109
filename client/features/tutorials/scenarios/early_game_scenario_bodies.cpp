/*
 * Scripts the early-game tutorials as coroutines that await one guided step after another, and
 * files each under its scenario class. Sawmill, Production, SecondGate and MoveToLocation take
 * their quest data from the tutorial node and throw when there is none; Starting ignores it. The
 * scenario and node arrive as shared pointers kept in the coroutine frame, so references into them
 * last across the waits.
 */
#include "client/features/tutorials/scenarios/early_game_scenario_bodies.h"

#include <memory>
#include <string>
#include <vector>

#include "client/characters_base/body/name_generation.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/tutorials/configs/early_game_scenarios.h"
#include "client/features/tutorials/scenarios/held_object.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/kernel/user_global.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/craft_screen.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;
using engine::core::SceneObject;

// The node every node-bound scenario reads; started without one, the tutorial fails by error.
const configs::ENodeTutorial& NodeOf(const Node& node) {
    if (node == nullptr) throw korv::InvalidOperationException("The scenario runs for a tutorial node only");
    return *node;
}

// The default nickname in the current language: the name template over the first and the last name.
std::string DefaultNick() {
    // A key without text gives an empty part here instead of an error, and the template is still
    // filled.
    const std::string first = NameGeneration::FirstName.Text().value_or(std::string());
    const std::string last = NameGeneration::LastName.Text().value_or(std::string());
    return NameGeneration::NameTemplate(first, last)->Text().value_or(std::string());
}

DelayedTask Starting(std::shared_ptr<const StartingTutorial>, Node) {
    auto request = std::make_shared<modules::Roleplaying::UpdateProperties>();
    request->nick = DefaultNick();
    // The nickname request has to finish before the skip is suppressed; if it throws, the
    // suppression is not reached.
    co_await *request;
    if (TutorialSystem* layer = TutorialSystem::Instance()) layer->SuppressSkipForThisTutorial(true);
}

// Leads the player to the sawmill's build button. When the needed items are there, the button is
// clicked at once; otherwise the tour points at the first missing resource row, clears the
// obstacle and opens the sawmill's screen a second time.
DelayedTask Sawmill(std::shared_ptr<const SawmillTutorial> scenario, Node node) {
    const configs::ENodeTutorial& tutorial = NodeOf(node);
    co_await TutorialSteps::Cutscene(&scenario->firstCutscene);
    (void)co_await TutorialSteps::CloseAllScreens();
    co_await TutorialSteps::QuestHint(tutorial);
    co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->sawmill));
    NeedResourcesBuildScreen* screen = co_await TutorialSteps::WaitForScreen<NeedResourcesBuildScreen>();
    // Borrowed from the screen's data, so it is used before the next wait; it is null when the
    // screen has no data.
    const std::vector<configs::ItemStack>* needed = screen->data != nullptr ? &screen->data->list : nullptr;
    if (!UserGlobal::Enough(needed)) {
        const std::vector<NeedResourcesBuildResource*> rows = screen->resourceList.Elements();
        // An empty list leaves no target, and the click step is then given null.
        SceneObject* first = rows.empty() ? nullptr : ObjectOf(rows.front()->target);
        co_await *TutorialSteps::ForceClickUI(first, TutorialFocusMode::Arrow, -90);
        (void)co_await TutorialSteps::CloseAllScreens();
        co_await TutorialSteps::ForceClearObstacle(scenario->obstacle, -30, false, engine::math::Vector2{0, 100},
                                                   engine::math::Vector2{1, 1.2f}, nullptr, false);
        co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->sawmill));
        // Fetched again because the screens were closed above, so the earlier pointer must not be
        // used for the build button.
        screen = co_await TutorialSteps::WaitForScreen<NeedResourcesBuildScreen>();
    }
    // The step is a temporary shared pointer that lives until the whole co_await expression ends,
    // which keeps it alive during the wait.
    co_await *TutorialSteps::ForceClickUI(screen->buildButton.Get(), TutorialFocusMode::Arrow, -90);
}

// Whether the building the craft screen shows has a finished product.
bool AnyFinished(const CraftScreen2& screen) {
    // A screen without a building, or a building without a host, counts as nothing finished, so
    // Production skips the slot click.
    const CraftEntityBehaviour* building = screen.entity();
    const modules::CraftBuilding* host = building != nullptr ? building->host() : nullptr;
    return host != nullptr && host->anyFinished();
}

DelayedTask Production(std::shared_ptr<const ProductionTutorial> scenario, Node node) {
    (void)co_await TutorialSteps::OpenQuest(NodeOf(node).activeQuest);
    co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->production));
    CraftScreen2* screen = co_await TutorialSteps::WaitForScreen<CraftScreen2>();
    // The screen can go away while a click is awaited. The raw pointer is therefore read again
    // from this reference after each click, and null ends the tutorial.
    const engine::core::ObjectRef<CraftScreen2> held(screen);
    co_await *TutorialSteps::ForceClickUI(ObjectOf(screen->craftButton), TutorialFocusMode::Arrow, 0);
    screen = held.Get();
    // Abort has to leave the coroutine, since the code below dereferences the screen without
    // another test.
    if (screen == nullptr) TutorialSteps::Abort("Screen closed");
    // Asked only after the craft click, so it sees the building as that click left it. With a
    // finished product the first slot is clicked too; otherwise the tour goes straight to closing
    // the screen.
    if (AnyFinished(*screen)) {
        const std::vector<CraftSlotView*> slots = screen->slotList.Elements();
        co_await *TutorialSteps::ForceClickUI(slots.empty() ? nullptr : &slots.front()->Owner(), TutorialFocusMode::Arrow, 0);
        screen = held.Get();
        if (screen == nullptr) TutorialSteps::Abort("Screen closed");
    }
    co_await *TutorialSteps::CloseScreen(*screen, false, 135, false);
}

DelayedTask SecondGate(std::shared_ptr<const SecondGateTutorial> scenario, Node node) {
    // Fetched before the cutscenes, so a start without a node fails up front, even when
    // showNotifStep is false and the node is not read later.
    const configs::ENodeTutorial& tutorial = NodeOf(node);
    co_await TutorialSteps::Cutscene(&scenario->firstCutscene);
    co_await TutorialSteps::Cutscene(&scenario->secondCutscene);
    (void)co_await TutorialSteps::CloseAllScreens();
    if (scenario->showNotifStep) co_await TutorialSteps::QuestHint(tutorial.activeQuest, tutorial.activeNode);
    co_await TutorialSteps::ForceClearObstacle(scenario->gate, -30);
}

DelayedTask MoveToLocation(std::shared_ptr<const MoveToLocationTutorial> scenario, Node node) {
    co_await TutorialSteps::QuestHint(NodeOf(node));
    // Without the access node the map walk would lead home instead of to the new location.
    if (scenario->access == nullptr) throw korv::InvalidOperationException("No scene access");
    // The access node supplies the destination scene, which is why it is tested for null just
    // above.
    co_await ScriptedTutorials::OpenMapScreen(scenario->access->scene, false, false, nullptr, nullptr);
}

}  // namespace

void InstallEarlyGameScenarios() {
    // The starting tutorial's nickname texts: nothing else names them, and an unnamed key renders
    // no text.
    korv::localization::StaticLocalization::LocalizeStaticKeys(NameGeneration::KeyClass());
    // Like the four filings below, this sets only getTutorial: with check and onScreen empty,
    // Check returns true and onScreen gives no screen condition.
    TutorialScenarioBodies::File<StartingTutorial>({.getTutorial = Starting});
    TutorialScenarioBodies::File<SawmillTutorial>({.getTutorial = Sawmill});
    TutorialScenarioBodies::File<ProductionTutorial>({.getTutorial = Production});
    TutorialScenarioBodies::File<SecondGateTutorial>({.getTutorial = SecondGate});
    TutorialScenarioBodies::File<MoveToLocationTutorial>({.getTutorial = MoveToLocation});
    InstallProductionScenarios();
}

}  // namespace tamrows::client
