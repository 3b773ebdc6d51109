#include "client/features/tutorials/scenarios/tutorial_scenario_services.h"

#include <memory>
#include <utility>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "client/features/tutorials/scenarios/clothing_scenario_bodies.h"
#include "client/features/tutorials/scenarios/daily_bonus_scenario_body.h"
#include "client/features/tutorials/scenarios/early_game_scenario_bodies.h"
#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"
#include "client/features/tutorials/scenarios/events/season_pass_tutorial.h"
#include "client/features/tutorials/scenarios/events/treasure_hunt_tutorial.h"
#include "client/features/tutorials/scenarios/events/marathon_tutorials.h"
#include "client/features/tutorials/scenarios/events/mountain_of_gifts_tutorial.h"
#include "client/features/tutorials/scenarios/events/upgrade_decor_event_tutorial.h"
#include "client/features/tutorials/scenarios/home_building_scenario_bodies.h"
#include "client/features/tutorials/scenarios/feature_intro_scenario_bodies.h"
#include "client/features/tutorials/scenarios/first_order_scenario_body.h"
#include "client/features/tutorials/scenarios/mailbox_scenario_bodies.h"
#include "client/features/tutorials/scenarios/mansion_scenario_bodies.h"
#include "client/features/tutorials/scenarios/node_feature_scenario_bodies.h"
#include "client/features/tutorials/scenarios/tutorial_scenario_screen.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/startup/ingame_actions.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

// The swamp mini-game's scenario of the loaded asset, as a popup; none without the asset (no
// singletons catalogue yet, or the asset not loaded) or without the scenario.
std::shared_ptr<IShowLaterScreen> SwampMinigameTutorial() {
    std::shared_ptr<TutorialScenarios> asset;
    try {
        asset = TutorialScenarios::Instance();
    } catch (const std::exception&) {
        // No singletons catalogue yet.
    }
    return asset != nullptr ? TutorialScenarioScreen::Of(asset->swampMinigameTutorial.Get()) : nullptr;
}

korv::Task<void> StartWithoutScenario(DelayedTask tutorial) { (void)co_await TutorialSystem::StartTutorial(std::move(tutorial)); }

// The tutorial arrow at `target` until the next tap anywhere; after closing the screens down to
// the main screen first when `toMainScreen` (then the target is its map button).
DelayedTask PointUntilTap(engine::core::ObjectRef<engine::core::SceneObject> target, bool toMainScreen) {
    if (toMainScreen) {
        MainScreen* main = co_await TutorialSteps::CloseAllScreens();
        target = main != nullptr ? main->mapButton.Get() : nullptr;
    }
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    if (engine::core::SceneObject* at = target.Get()) {
        TutorialArrow* arrow = nullptr;
        step->AddArrow(at, arrow, 0);
    }
    co_await *step;
}

// The "pointattimergift" action: the arrow at the timer gift's object on the current scene, or at
// the map button when the gift stands on another scene.
korv::Task<void> PointAtTimerGift(std::string id) {
    constexpr const char* kPrefix = "[IngameActionPointAtTimerGift] ";
    const std::shared_ptr<configs::ENodeTimerGift> node = configs::GameData::Get<configs::ENodeTimerGift>(id, false);
    if (node == nullptr) {
        korv::Logger::Current().LogWarning(kPrefix + std::string("Could not find node by id ") + id);
        co_return;
    }
    WorldController* world = WorldController::Instance();
    GameScene* current = world != nullptr ? world->currentScene() : nullptr;
    const bool here = current != nullptr && node->sceneRef.scene != nullptr &&
                      configs::GameItem::Equals(current->attachedSceneData.Get().get(), node->sceneRef.scene.get());
    if (!here) {
        (void)co_await TutorialSystem::StartTutorial(PointUntilTap(nullptr, true));
        co_return;
    }
    EntityController* entity = SceneUtils::TryResolve(node->sceneRef);
    if (entity == nullptr || !entity->Owner().ActiveInHierarchy()) {
        korv::Logger::Current().LogWarning(kPrefix + std::string("Skipped: ") +
                                           (entity == nullptr ? "target entity not found, " : "target entity disabled"));
        co_return;
    }
    (void)co_await TutorialSystem::StartTutorial(PointUntilTap(&entity->Owner(), false));
}

void InstallStarters() {
    TutorialScenarioBodies::startTutorial() = StartWithoutScenario;
    BaseIngameAction::Seams().runTutorial = [](const std::shared_ptr<configs::TutorialScenarioRef>& reference) {
        const std::shared_ptr<TutorialScenario> scenario = AsTutorialScenario(reference);
        if (scenario == nullptr || !TutorialScenarioBodies::IsFiled(*scenario)) return korv::Task<void>::Completed();
        return StartWithoutScenario(scenario->GetTutorial(nullptr));
    };
    BaseIngameAction::Seams().pointAtTimerGift = [](const std::string& id) { return PointAtTimerGift(id); };
    ExpeditionServices& services = ExpeditionServices::Current();
    services.showScenarioScreen = [](const std::shared_ptr<configs::TutorialScenarioRef>& reference) {
        const std::shared_ptr<TutorialScenario> scenario = AsTutorialScenario(reference);
        return scenario != nullptr ? scenario->ShowScreen() : korv::Task<void>::Completed();
    };
    services.nodeTutorialScenario = [](const std::shared_ptr<configs::TutorialScenarioRef>& reference) -> std::shared_ptr<INodeTutorialScenario> {
        std::shared_ptr<TutorialScenario> scenario = AsTutorialScenario(reference);
        if (scenario == nullptr) return nullptr;
        return std::make_shared<NodeTutorialScenario>(std::move(scenario));
    };
    services.swampMinigameTutorial = [](SwampMinigameBehaviour&) { return SwampMinigameTutorial(); };
}

}  // namespace

void InstallTutorialScenarios() {
    InstallStarters();
    // The scenario groups' bodies, one line each, under the comment naming the group.
    // The mailbox, cut-scene and point-on-object scenarios.
    InstallMailboxScenarios();
    // The early-game and production scenarios.
    InstallEarlyGameScenarios();
    InstallFirstOrderScenario();
    // The home-building scenarios.
    InstallHomeBuildingScenarios();
    // The mansion scenarios.
    InstallMansionScenarios();
    // The clothing scenarios.
    InstallClothingScenarios();
    // The node-bound feature scenarios.
    InstallDailyBonusScenario();
    // The live events' tutorials (their texts).
    InstallCartEventScenarios();
    // The season-pass and treasure-hunt tutorials (static: only their texts are named here).
    korv::localization::StaticLocalization::LocalizeStaticKeys(SeasonPassTutorial::KeyClass());
    korv::localization::StaticLocalization::LocalizeStaticKeys(TreasureHuntTutorial::KeyClass());
    // The upgrade-decor, marathon and mountain-of-gifts tutorials.
    InstallUpgradeDecorEventTutorial();
    InstallMarathonTutorials();
    InstallMountainOfGiftsTutorial();
    // The puzzle and node-bound feature scenarios.
    InstallNodeFeatureScenarios();
    // The feature introduction scenarios.
    InstallFeatureIntroScenarios();
}

}  // namespace tamrows::client
