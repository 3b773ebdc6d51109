#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "client/features/tutorials/tutorial_filters.h"
#include "client/kernel/delayed_task.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace engine::core {
class SceneObject;
}

namespace tamrows::configs {
class AdvertisementData;
class CharacterRelationsData;
class ENodeGlobalTasks;
class ENodeTutorial;
class ItemData;
class SceneData;
}

namespace tamrows::client {

class ClientCloud;
class EntityController;
class ICollectionBehaviour;
class IShowLaterScreen;
class MountainOfGiftsExpeditionEntityBehaviour;
class SwampMinigameBehaviour;

// What a tutorial node reads of the scenario its node names (the tutorials' TutorialScenario).
// Main thread.
class INodeTutorialScenario {
public:
    virtual ~INodeTutorialScenario() = default;
    // Whether the tutorial may start now.
    virtual bool Check() = 0;
    // The node behaviour lets go of the scenario.
    virtual void Finish() = 0;
    // The cold tutorial of the running node (none: started outside a node).
    virtual DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) = 0;
    // The node re-checks the scenario whenever the HUD list of timed events changes.
    virtual bool isGameEventNeeded() const = 0;
    // The exact screen type on top of which the tutorial starts; none: no screen condition.
    virtual std::optional<std::type_index> onScreen() const = 0;
};

// What later subsystems give the expeditions: function slots with neutral defaults (as
// WorldServices), so the expedition runtime runs before those subsystems exist. Replace members
// to install them; Reset puts the defaults back. Main thread.
struct ExpeditionServices {
    // The tutorial system's start of a cold tutorial, with the scenario it plays (none for a
    // tutorial of no scenario) for its reports; its result. Filled by the tutorials; default: the
    // tutorial is not run, Skipped.
    std::function<korv::Task<TutorialResult>(DelayedTask tutorial, std::shared_ptr<configs::TutorialScenarioRef> scenario)>
        startTutorial = [](DelayedTask, std::shared_ptr<configs::TutorialScenarioRef>) {
            return korv::Task<TutorialResult>::FromResult(TutorialResult::Skipped);
        };
    // A scenario's own screen (TutorialScenario.ShowScreen): the task ends when it is over. Filled
    // by the tutorials; default: over at once.
    std::function<korv::Task<void>(const std::shared_ptr<configs::TutorialScenarioRef>&)> showScenarioScreen =
        [](const std::shared_ptr<configs::TutorialScenarioRef>&) { return korv::Task<void>::Completed(); };

    // The scenario a tutorial node's reference stands for; none when the reference is not a
    // scenario. Filled by the tutorials; default: none.
    std::function<std::shared_ptr<INodeTutorialScenario>(const std::shared_ptr<configs::TutorialScenarioRef>&)> nodeTutorialScenario =
        [](const std::shared_ptr<configs::TutorialScenarioRef>&) { return std::shared_ptr<INodeTutorialScenario>(); };

    // The scripted steps the guidance hints start, each a cold tutorial handed to startTutorial.
    // Filled by the tutorials; default: each completes at once, doing nothing.
    // A forced tap on the entity (arrow at the lower centre, other taps skip the tutorial), then
    // the continuation on the tapped entity.
    std::function<DelayedTask(EntityController& entity, std::function<DelayedTask(EntityController&)> after)> forceClickEntity =
        [](EntityController&, std::function<DelayedTask(EntityController&)>) { return Done(); };
    // The trail through the clouds `path` to the hidden entity, marking the other candidates.
    std::function<DelayedTask(EntityController& entity, std::vector<ClientCloud*> path, std::vector<EntityController*> others)>
        ghostPathTutorial = [](EntityController&, std::vector<ClientCloud*>, std::vector<EntityController*>) { return Done(); };
    // Points at the entity.
    std::function<DelayedTask(EntityController& entity)> pointOnEntity = [](EntityController&) { return Done(); };
    // Waits until a screen of the type is the top screen (the step library's WaitForScreen with its
    // default time-out, which fails the tutorial). Filled by the tutorials; default: completes at
    // once.
    std::function<DelayedTask(std::type_index screen)> waitForScreen = [](std::type_index) { return Done(); };
    // The same wait without a time-out. Filled by the tutorials; default: completes at once.
    std::function<DelayedTask(std::type_index screen)> waitForScreenUntimed = [](std::type_index) { return Done(); };
    // Waits until the condition holds (the step library's Condition). Filled by the tutorials;
    // default: completes at once.
    std::function<DelayedTask(std::function<bool()> condition)> condition = [](std::function<bool()>) { return Done(); };
    // The world map walk-through that shows where the scene's location is (none: home). Filled by
    // the guidance hints with their map tutorial; default: completes at once.
    std::function<DelayedTask(std::shared_ptr<configs::SceneData> scene, bool cancelable, bool setFocus)> openMapScreen =
        [](std::shared_ptr<configs::SceneData>, bool, bool) { return Done(); };

    // The scripted tutorials' UI steps. Filled by the tutorials; default: each completes at once.
    // Closes the screens down to the main screen.
    std::function<DelayedTask()> closeAllScreens = [] { return Done(); };
    // An arrow at a UI object at the angle (degrees), with the spotlight for ArrowAndFocus, waiting
    // for the player's click on it.
    std::function<DelayedTask(engine::core::SceneObject& target, TutorialFocusMode focus, float angle, bool cancelable)> forceClickUI =
        [](engine::core::SceneObject&, TutorialFocusMode, float, bool) { return Done(); };
    // An arrow at a UI object for the seconds.
    std::function<DelayedTask(engine::core::SceneObject& target, float angle, float seconds)> point =
        [](engine::core::SceneObject&, float, float) { return Done(); };
    // The step with a speaker text in the middle of the screen (the step itself without a text).
    std::function<DelayedTask(DelayedTask step, korv::localization::LStringPtr text)> addText =
        [](DelayedTask step, korv::localization::LStringPtr) { return step; };
    // Waits until the loading screen is on top (the account screens', out of this library's reach).
    // Filled by the client program over waitForScreen; default: completes at once.
    std::function<DelayedTask()> waitForLoadingScreen = [] { return Done(); };
    // Closes the loading screen at once (LoadingScreen.CloseNow, the account screens'), when a
    // mini-game level has started. Filled by the client program; default: nothing.
    std::function<void()> closeLoadingScreenNow = [] {};
    // One step of a mini-game level's own tutorial as the step library builds it: a forced click
    // on the UI object `target`, any tap, or a wait until `condition` holds; with an arrow at
    // `target` (when given) at `arrowAngle` degrees and its spotlight when `focus`, and the speech
    // `text` (when given) at text anchor `anchor`.
    struct MinigameStep {
        enum class Kind { ForceClickUi, AnyTap, Condition };
        Kind kind = Kind::AnyTap;
        engine::core::SceneObject* target = nullptr;
        float arrowAngle = 0;
        bool focus = false;
        std::function<bool()> condition;
        korv::localization::LStringPtr text;
        std::int32_t anchor = 0;
    };
    // The cold tutorial step of that description. Filled by the tutorials
    // (InstallTutorialStepServices); default: completes at once.
    std::function<DelayedTask(MinigameStep step)> minigameTutorialStep = [](MinigameStep) { return Done(); };
    // The bank's own walk: the bank in its full form, scrolled to and pointing at the first bundle
    // holding the item. Filled by commerce; default: completes at once.
    std::function<DelayedTask(std::shared_ptr<configs::ItemData> item)> openBankScreen = [](std::shared_ptr<configs::ItemData>) {
        return Done();
    };
    // The relations screen's own walk after the gazebo's tap: waits for the screen and points at
    // the character's element. Filled by the relations; default: completes at once.
    std::function<DelayedTask(std::shared_ptr<configs::CharacterRelationsData> character)> pointAtRelationsCharacter =
        [](std::shared_ptr<configs::CharacterRelationsData>) { return Done(); };

    // The HUD's expedition collections (SmallSystems.AddCollection and RemoveCollection): a
    // collection node registers itself when made and unregisters when it stops or goes. Filled by
    // the retention features; default: nothing is kept.
    std::function<void(ICollectionBehaviour&)> addCollection = [](ICollectionBehaviour&) {};
    std::function<void(ICollectionBehaviour&)> removeCollection = [](ICollectionBehaviour&) {};
    // The rate-the-app screen (RateUsScreen.Show): the task ends when it has closed. Filled by the
    // retention features; default: closed at once.
    std::function<korv::Task<void>()> showRateUsScreen = [] { return korv::Task<void>::Completed(); };
    // Offers the interstitial ad of a placement (AdsController.TryShowInterstitial), after a quest
    // completes. Filled by the advertising; default: none is shown.
    std::function<void(const std::shared_ptr<configs::AdvertisementData>&)> tryShowInterstitial =
        [](const std::shared_ptr<configs::AdvertisementData>&) {};

    // The live events' task board (GameEventQuestScoringView) opened stand-alone on a global-tasks
    // node under `place` (StandAloneOpen): the node's tasks, points and reward line, with claiming;
    // the returned view's refresh redraws it. Filled by the live events; default: an empty view
    // (nothing drawn, its refresh does nothing).
    struct QuestScoringView {
        std::function<void()> refresh = [] {};
    };
    std::function<QuestScoringView(engine::core::SceneObject* place, const std::shared_ptr<configs::ENodeGlobalTasks>& node)>
        openQuestScoringView = [](engine::core::SceneObject*, const std::shared_ptr<configs::ENodeGlobalTasks>&) {
            return QuestScoringView();
        };
    // The mountain-of-gifts tutorial for the mountain's map object (MountainOfGiftsTutorial), a
    // popup the object offers to the automatic-popup queue once per profile. Filled by the
    // tutorials; default: none, so nothing is offered and the profile's flag stays unset.
    std::function<std::shared_ptr<IShowLaterScreen>(MountainOfGiftsExpeditionEntityBehaviour&)> mountainOfGiftsTutorial =
        [](MountainOfGiftsExpeditionEntityBehaviour&) { return std::shared_ptr<IShowLaterScreen>(); };
    // The swamp crossing's tutorial (TutorialScenarios.swampMinigameTutorial), a popup the swamp
    // offers to the automatic-popup queue while its tutorial row is being played. Filled by the
    // tutorials; default: none, so nothing is offered.
    std::function<std::shared_ptr<IShowLaterScreen>(SwampMinigameBehaviour&)> swampMinigameTutorial = [](SwampMinigameBehaviour&) {
        return std::shared_ptr<IShowLaterScreen>();
    };
    // Subscribes to the change of the live game events' HUD list (TemporaryEventSystem.changed of
    // the live events); the callback lives while the subscription does. Filled by the live events;
    // default: never raised.
    std::function<korv::Subscription(std::function<void()>)> subscribeGameEventsChanged = [](std::function<void()>) {
        return korv::Subscription();
    };
    // The join-our-page screen offering the reward (JoinFacebookScreen.Show): true when the player
    // pressed the join button. Filled by the retention features; default: closed, false.
    std::function<korv::Task<bool>(const configs::ItemStack& reward)> showJoinPageScreen = [](const configs::ItemStack&) {
        return korv::Task<bool>::FromResult(false);
    };

    // A cold tutorial that does nothing.
    static DelayedTask Done();

    // The installed services (one per process; Reset puts the defaults back).
    static ExpeditionServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
