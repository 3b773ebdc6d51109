/*
 * Takes the player to the scene of a hint and queues the hint to be shown there. Access is checked
 * first, with the map walk-through in between when it is needed; then the screens close, the
 * player moves, and only after that is the hint queued.
 */
#include "client/features/expeditions/hints/hint_scene_switch.h"

#include <exception>
#include <utility>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/lock_instance.h"
#include "client/world/player_control.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

// Closes the screens down to the main screen and moves, under the screen lock (released also
// when a step fails).
korv::Task<void> MoveThere(std::shared_ptr<configs::ISceneAccessToken> access) {
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    // The error is held until the lock is released and then thrown again, so success and failure
    // share one release.
    std::exception_ptr failure;
    try {
        if (ScreenController* screens = ScreenController::Instance()) (void)co_await screens->CloseAllScreens();
        (void)co_await PlayerControl::MoveToScene(std::move(access), false, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (lock != nullptr) lock->Dispose();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

// The hint is taken by value, so the coroutine keeps it alive across its waits.
korv::Task<void> SwitchToHintScene(std::shared_ptr<TutorialHint> hint, bool warn) {
    const std::shared_ptr<configs::SceneData> scene = hint != nullptr ? hint->scene() : nullptr;
    if (scene == nullptr) co_return;
    try {
        configs::ISceneAccessToken* token = nullptr;
        bool accessible = QuestTutorials::CanAccessScene(*scene, token);
        if (warn || !accessible) {
            ExpeditionServices& services = ExpeditionServices::Current();
            const TutorialResult result = co_await services.startTutorial(services.openMapScreen(scene, true, false), nullptr);
            if (result != TutorialResult::Finished) co_return;
            // Asked again because access may have changed during the walk-through; this also fills
            // in the token that the move needs.
            accessible = QuestTutorials::CanAccessScene(*scene, token);
            if (!accessible) co_return;
        }
        // The grant is a config node that outlives the move; the pointer does not own it.
        co_await MoveThere(std::shared_ptr<configs::ISceneAccessToken>(std::shared_ptr<void>(), token));
        // Reached only after a successful move: a failed one throws past this line, and the hint
        // is not queued.
        AutoScreens::ShowLater(hint, true, false);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

}  // namespace tamrows::client
