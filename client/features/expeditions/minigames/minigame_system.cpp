/*
 * Swaps the world scene for a mini-game level and brings the player back. LoadMinigameLevel picks
 * a playable variant, loads its scene, finds the controller, builds the bridge and awaits the
 * controller's start. A running level ends through ReturnHome, a level that failed before it had a
 * bridge through LeaveLevel directly; both paths meet in LeaveLevel, which clears busy_ and
 * completes the level task. busy_ covers the whole span from loading to the way home, while
 * currentMinigame is set only from the creation of the bridge until the level is left.
 */
#include "client/features/expeditions/minigames/minigame_system.h"

#include <exception>
#include <string>
#include <utility>

#include "client/bundles/catalog.h"
#include "client/features/expeditions/minigames/external_minigame_screen.h"
#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/features/expeditions/minigames/minigame_instance.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// The first root object of the loaded level that carries a controller, else null.
minigame_kit::MinigameController* FindController(const engine::assets::SceneInfo& scene) {
    engine::core::ObjectTable& table = GuiContext::Current().table();
    // A scene the table does not know gives null, which the caller handles like a level without a
    // controller.
    if (!table.HasScene(scene.handle())) return nullptr;
    for (engine::core::SceneObject* root : table.Roots(scene.handle())) {
        if (auto* controller = root->Get<minigame_kit::MinigameController>()) return controller;
    }
    return nullptr;
}

// The host screen over the running level.
korv::Task<void> ShowHostScreen() { (void)co_await ExternalMinigameScreen::Show().ShowTask(); }
void CloseHostScreen() {
    if (ScreenController* screens = ScreenController::Instance()) screens->CloseScreen<ExternalMinigameScreen>();
}

// Drops the level's result, as the popup queue only needs to know when the level ends. The task is
// a by-value parameter, so it lives in the coroutine's own frame while awaited.
korv::Task<void> AsVoid(korv::Task<int> task) { (void)co_await task; }

std::string ErrorText(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr; anything not derived
        // from std::exception gets the fixed text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::shared_ptr<const quarnel::bundler::BundlerMinigamesCatalog> MinigameSystem::Catalogue() {
    if (catalogue) return catalogue();
    return quarnel::bundler::Catalog::minigames();
}

bool MinigameSystem::TryGetMinigameOrReplacement(const configs::MinigameVariant& variant, const configs::MinigameVariant*& result) {
    const std::shared_ptr<const quarnel::bundler::BundlerMinigamesCatalog> levels = Catalogue();
    // Cleared first, so a false return leaves null in `result`. The pointer set below owns
    // nothing.
    result = nullptr;
    if (levels == nullptr) return false;
    result = configs::MinigameVariant::GetPlayableVariant(
        &variant, [&](const std::string& sceneName) { return levels->EntryExists(sceneName); });
    return result != nullptr;
}

korv::Task<std::shared_ptr<MinigameInstance>> MinigameSystem::LoadMinigameLevel(
    std::shared_ptr<configs::MinigameVariant> variant, std::optional<korv::TaskCompletionSource<int>> completionSource,
    bool returnHome) {
    auto& log = korv::Logger::Current();
    // Checked before any field is written, so a refused call leaves the running level's task and
    // returnHomeOnComplete untouched.
    if (busy_) {
        log.LogError("[MinigameSystem] A mini-game level is already running; another one is not started");
        co_return nullptr;
    }
    const configs::MinigameVariant* chosen = nullptr;
    if (variant == nullptr || !TryGetMinigameOrReplacement(*variant, chosen)) {
        log.LogError("Minigame or replacement not found for minigame " + (variant ? variant->ToString() : std::string("null")));
        co_return nullptr;
    }
    // Set only once a playable variant is known, so the refusals above have nothing to undo. The
    // failure returns below go through LeaveLevel, which clears it.
    busy_ = true;
    returnHomeOnComplete = returnHome;
    // Without a source from the caller a fresh one is made, so the popup queue has a task to wait
    // on in either case.
    currentMinigameLevelTask = completionSource ? std::move(*completionSource) : korv::TaskCompletionSource<int>();
    if (ScreenController* screens = ScreenController::Instance()) screens->CloseScreen<MainScreen>();

    // The system may be replaced by a re-initialisation while the scene loads.
    const std::shared_ptr<MinigameSystem> keep = SharedInstance().get() == this ? SharedInstance() : nullptr;
    WorldController* world = WorldController::Instance();
    std::shared_ptr<engine::assets::SceneInfo> scene;
    std::exception_ptr loadError;
    // Without a world controller `scene` stays null and the check below takes the same way out as
    // a failed load.
    if (world != nullptr) {
        try {
            // A catalogue entry whose GUID does not parse gives an invalid reference: no scene.
            const std::optional<korv::Guid> guid = korv::Guid::TryParse(Catalogue()->GetGuid(chosen->sceneName));
            AssetReferenceScene level = guid ? AssetReferenceScene(*guid) : AssetReferenceScene();
            auto loaded = co_await world->LoadScene(std::move(level), nullptr, nullptr,
                                                    WorldServices::Current().sceneChangeLoadingScreen());
            scene = std::move(loaded.second);
        } catch (...) {
            loadError = std::current_exception();
        }
    }
    if (loadError) log.LogError("[MinigameSystem] Loading the level failed: " + ErrorText(loadError));
    if (scene == nullptr || !scene->valid()) {
        co_await LeaveLevel(0);
        co_return nullptr;
    }
    minigame_kit::MinigameController* controller = FindController(*scene);
    if (controller == nullptr) {
        log.LogError("Minigame controller not found in minigame scene");
        co_await LeaveLevel(0);
        co_return nullptr;
    }
    // Showing the host screen is awaited, and the controller can be destroyed meanwhile; the
    // reference is read again before the start.
    const engine::core::ObjectRef<minigame_kit::MinigameController> controllerRef(controller);
    if (WorldController* current = WorldController::Instance()) current->SetOverrideMainCamera(controller->mainCamera.Get());
    co_await ShowHostScreen();

    std::shared_ptr<MinigameInstance> bridge;
    // C++ does not allow co_await inside a catch handler, so the error is kept here and the way
    // home is awaited after the try block.
    std::exception_ptr startError;
    try {
        minigame_kit::MinigameController* started = controllerRef.Get();
        // Thrown so that a vanished controller takes the same failure path as a start that throws.
        if (started == nullptr) throw korv::InvalidOperationException("The level's controller is gone");
        // The replacement supplies only the scene; the bridge and the controller get the variant
        // that was asked for.
        bridge = std::make_shared<MinigameInstance>(*this, *started, variant);
        // Stored before the start is awaited, so ForceFinishCurrentMinigame and ReturnHome already
        // reach the level while it is starting.
        currentMinigame = bridge;
        co_await started->StartInternal(bridge, variant->variantName);
    } catch (...) {
        startError = std::current_exception();
    }
    if (startError) {
        log.LogError("Minigame controller threw exception in start");
        log.LogError(ErrorText(startError));
        // ReturnHome does nothing without a bridge, which would leave busy_ set and the level task
        // pending, so a start that failed before the bridge was stored calls LeaveLevel itself.
        if (currentMinigame == nullptr) {
            co_await LeaveLevel(0);
        } else {
            co_await ReturnHome(0);
        }
        co_return nullptr;
    }
    // The level task is the active automatic popup: no popup opens over the level.
    if (currentMinigameLevelTask) (void)AutoScreens::ShowNow(AsVoid(currentMinigameLevelTask->GetTask()));
    ExpeditionServices::Current().closeLoadingScreenNow();
    // Reporting the level is secondary: a standard exception here is logged and the started level
    // is still returned.
    try {
        auto shown = std::make_shared<Status::SendEvent>();
        shown->action = "MinigameShow";
        if (variant->owner != nullptr) shown->item = variant->owner->itemId;
        shown->itemExtra = static_cast<std::int32_t>(variant->fileId);
        shown->detail = variant->variantName;
        korv::RequestClientExtensions::Run(*shown);
    } catch (const std::exception& error) {
        log.LogException(error);
    }
    co_return bridge;
}

korv::Task<void> MinigameSystem::ReturnHome(int result) {
    if (currentMinigame == nullptr) co_return;
    // The member is emptied before the await, so a second ReturnHome during the way home finds no
    // level and returns. The local pointer keeps the bridge alive until LeaveLevel is done.
    const std::shared_ptr<MinigameInstance> leaving = std::move(currentMinigame);
    currentMinigame = nullptr;
    leaving->disposed = true;
    co_await LeaveLevel(result);
}

korv::Task<void> MinigameSystem::LeaveLevel(int result) {
    CloseHostScreen();
    if (returnHomeOnComplete) {
        if (WorldController* world = WorldController::Instance()) {
            // Done before the player's scene is loaded, because the override points at a camera of
            // the level being left.
            world->SetOverrideMainCamera(nullptr);
            const modules::Scenes* scenes = detail::ScenesModule();
            // Named before the await: g++ 12 destroys a conditional's temporary inside a co_await
            // expression twice.
            std::shared_ptr<configs::SceneData> playerScene = scenes != nullptr ? scenes->GetCurrentScene() : nullptr;
            // A failed reload is only logged, so the main screen still opens and the level task
            // still completes.
            try {
                co_await world->LoadSceneSafe(std::move(playerScene), nullptr, WorldServices::Current().sceneChangeLoadingScreen());
            } catch (const std::exception& error) {
                korv::Logger::Current().LogException(error);
            }
        }
        (void)MainScreen::Show();
    }
    // Cleared before the task completes, so code resumed by the result can start the next level at
    // once instead of being refused.
    busy_ = false;
    CompleteLevelTask(result);
}

void MinigameSystem::CompleteLevelTask(int result) {
    if (!currentMinigameLevelTask) return;
    // Taken out of the member before the result is set: a level started by a resumed awaiter can
    // store its own task without having it reset here, and a second call finds nothing to
    // complete.
    const korv::TaskCompletionSource<int> task = std::move(*currentMinigameLevelTask);
    currentMinigameLevelTask.reset();
    (void)task.SetResult(result);
}

void MinigameSystem::Dispose() {
    CompleteLevelTask(0);
    System<MinigameSystem>::Dispose();
}

void MinigameSystem::ForceFinishCurrentMinigame(int score) {
    if (currentMinigame == nullptr) return;
    // Only starts the finish. The null pointer stands for no collected resources, and the bridge
    // itself ignores a repeated call.
    currentMinigame->FinishCurrentMinigame(score, nullptr);
}

}  // namespace tamrows::client
