/*
 * Plays a node's tutorial when its conditions hold and asks for the node's completion afterwards,
 * whether the tutorial ended well or threw. A scenario tied to a screen starts from CheckScreen
 * when that screen comes to the top; the others go through the popup queue, which calls
 * ShowScreen, and game events or a scene change can queue them too. These paths meet in
 * StartTutorial and end in Play, while GetTutorial hands the same play to a hint. Create must be
 * used to make the behaviour, because Hook needs it to be owned already.
 */
#include "client/features/expeditions/behaviours/expedition_tutorial.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/world/game_scene.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Awaits the tutorial and drops its result, since ShowScreen must return a task without a value;
// exceptions still pass through.
korv::Task<void> Untyped(korv::Task<TutorialResult> task) { (void)co_await task; }

}  // namespace

ExpeditionTutorial::ExpeditionTutorial(std::shared_ptr<configs::ENodeTutorial> node) : tutorial(std::move(node)) {
    // A node to be skipped is completed at once and scenario_ stays null. Hook, Cleanup and the
    // start checks all test for that, so the behaviour then stays idle.
    if (SkipConditionsValid()) {
        std::shared_ptr<modules::Expedition::CompleteNode> request;
        SendCompleteRequest(request, 0, 0);
        return;
    }
    scenario_ = ExpeditionServices::Current().nodeTutorialScenario(tutorial->tutorial);
    if (scenario_ == nullptr) korv::Logger::Current().LogWarning("ENodeTutorial has null tutorial: " + tutorial->name());
}

std::shared_ptr<ExpeditionBehaviour> ExpeditionTutorial::Create(const std::shared_ptr<configs::ExpeditionNode>& node) {
    auto behaviour = std::make_shared<ExpeditionTutorial>(std::static_pointer_cast<configs::ENodeTutorial>(node));
    // Not done in the constructor: SharedAs needs an owning shared_ptr, which exists only once
    // make_shared has returned.
    behaviour->Hook();
    return behaviour;
}

void ExpeditionTutorial::Hook() {
    if (scenario_ == nullptr || IsCompleted()) return;
    // Member tokens: each listener goes with the behaviour.
    if (scenario_->isGameEventNeeded()) {
        gameEventsChanged_ = ExpeditionServices::Current().subscribeGameEventsChanged([this] { CheckGameEvent(); });
    }
    // A scenario without a screen of its own waits in the auto screen list; one with a screen
    // listens for that screen instead, so only one of the two is set up.
    if (!scenario_->onScreen()) {
        AutoScreens::RegisterTempAutoScreen(SharedAs<ExpeditionTutorial>());
        registered_ = true;
    } else if (ScreenController* controller = ScreenController::Instance()) {
        topScreenChanged_ = controller->topScreenChanged.Subscribe([this](UIScreen<>* screen) { CheckScreen(screen); });
    }
}

// Runs when the tutorial begins and again from Stop, so the scenario's Finish can be called more
// than once and also before GetTutorial. registered_ keeps the unregistering to one call.
void ExpeditionTutorial::Cleanup() {
    if (scenario_ == nullptr) return;
    scenario_->Finish();
    gameEventsChanged_.Reset();
    topScreenChanged_.Reset();
    if (registered_) {
        registered_ = false;
        AutoScreens::UnregisterTempAutoScreen(SharedAs<ExpeditionTutorial>());
    }
}

void ExpeditionTutorial::Stop() {
    Cleanup();
    ExpeditionBehaviour::Stop();
}

bool ExpeditionTutorial::SkipConditionsValid() const {
    // One of these is enough to skip; a quest or node that is not set counts for nothing.
    return tutorial->disabled || (tutorial->activeQuest != nullptr && tutorial->activeQuest->completed()) ||
           (tutorial->activeNode != nullptr && tutorial->activeNode->completed());
}

bool ExpeditionTutorial::StartConditionsValid() const {
    if (!AutoScreens::CanPushAutoScreen()) return false;
    if (tutorial->activeQuest != nullptr && tutorial->activeQuest->state() == configs::NodeState::None) return false;
    if (tutorial->activeNode != nullptr &&
        (tutorial->activeNode->state() == configs::NodeState::None || tutorial->activeNode->completed())) {
        return false;
    }
    if (scenario_ == nullptr) return false;
    if (tutorial->scene != nullptr) {
        const GameScene* current = TutorialHint::CurrentWorldScene();
        const bool here = current != nullptr && current->attachedSceneData.Get() == tutorial->scene;
        // A scenario that needs a game event may start outside the tutorial's scene; the others
        // must be in it.
        if (!here && !scenario_->isGameEventNeeded()) return false;
    }
    if (!scenario_->Check()) return false;
    if (const std::optional<std::type_index> screen = scenario_->onScreen()) {
        const ScreenController* controller = ScreenController::Instance();
        const UIScreen<>* top = controller != nullptr ? controller->currentTopScreen() : nullptr;
        // The exact type is compared, so a class derived from the wanted screen does not match. No
        // top screen at all is accepted here, whereas CheckScreen needs one.
        if (top != nullptr && std::type_index(typeid(*top)) != *screen) return false;
    }
    return true;
}

korv::Task<void> ExpeditionTutorial::StartTutorial() {
    return Untyped(ExpeditionServices::Current().startTutorial(DoTutorial(), tutorial->tutorial));
}

DelayedTask ExpeditionTutorial::DoTutorial() { return Play(SharedAs<ExpeditionTutorial>()); }

// Takes the owner by value, so the coroutine keeps the behaviour alive until it ends, even if the
// expedition lets go of it meanwhile.
DelayedTask ExpeditionTutorial::Play(std::shared_ptr<ExpeditionTutorial> self) {
    std::exception_ptr failure;
    try {
        // First of all the listeners go, so a screen that opens during the tutorial cannot start
        // it again through CheckScreen.
        self->Cleanup();
        const std::shared_ptr<configs::ENodeTutorial>& node = self->tutorial;
        // A node disabled since it was queued plays nothing but still goes on to the completion
        // below.
        if (!node->disabled && self->scenario_ != nullptr) co_await self->scenario_->GetTutorial(node);
        if (node->activeQuest != nullptr) {
            ExpeditionSystem* system = ExpeditionSystem::Instance();
            const std::shared_ptr<ExpeditionBehaviour> quest = system != nullptr ? system->GetNodeProcessor(node->activeQuest.get()) : nullptr;
            if (auto* live = dynamic_cast<ExpeditionQuestBehaviour*>(quest.get()); live != nullptr && live->data()->AllExercisesCompleted()) {
                // The pointer shares ownership with quest but points at its popup interface, so
                // the queue keeps the whole quest behaviour alive.
                AutoScreens::ShowLater(std::shared_ptr<IShowLaterScreen>(quest, live), true, false);
            }
        }
    } catch (...) {
        // Kept rather than thrown on, so that the completion request goes out first; the caller
        // gets the failure at the end.
        failure = std::current_exception();
    }
    // The node is completed however the tutorial ended.
    if (const std::shared_ptr<modules::Expedition::CompleteNode> request = self->GetCompleteRequest(0, 0)) {
        // Sent without being awaited, so the tutorial ends without waiting for the answer.
        korv::RequestClientExtensions::Run(*request);
    }
    if (failure) std::rethrow_exception(failure);
}

void ExpeditionTutorial::CheckScreen(UIScreen<>* screen) {
    if (screen == nullptr || scenario_ == nullptr) return;
    const std::optional<std::type_index> wanted = scenario_->onScreen();
    // The type is tested before Check, so the scenario is asked only for its own screen. From here
    // the tutorial starts directly, without the popup queue.
    if (!wanted || std::type_index(typeid(*screen)) != *wanted || !scenario_->Check()) return;
    (void)StartTutorial();
}

void ExpeditionTutorial::CheckGameEvent() {
    // Only the scenario's own check is made here; ShowScreen tests the remaining conditions when
    // the queue reaches the entry.
    if (scenario_ != nullptr && scenario_->Check()) AutoScreens::ShowLater(SharedAs<ExpeditionTutorial>(), true, false);
}

void ExpeditionTutorial::SceneChanged(GameScene& scene) {
    if (StartConditionsValid() && tutorial->autoStart) {
        // The skip conditions can come true after construction, for instance when activeQuest is
        // completed meanwhile. A completed activeNode does not get this far, as
        // StartConditionsValid already refuses it.
        if (SkipConditionsValid()) {
            std::shared_ptr<modules::Expedition::CompleteNode> request;
            SendCompleteRequest(request, 0, 0);
        } else {
            AutoScreens::ShowLater(SharedAs<ExpeditionTutorial>(), true, false);
        }
    }
    ExpeditionBehaviour::SceneChanged(scene);
}

korv::Task<void> ExpeditionTutorial::ShowScreen() {
    // Tested again because the scene, the top screen or the quest may have changed while the entry
    // was queued.
    if (!StartConditionsValid()) return {};
    return StartTutorial();
}

// Tests no start conditions itself; whoever asks for the hint gets the same play, including the
// completion at its end.
std::shared_ptr<TutorialHint> ExpeditionTutorial::GetTutorial() {
    return std::make_shared<TutorialHintHardTutorial>(DoTutorial(), false);
}

}  // namespace tamrows::client
