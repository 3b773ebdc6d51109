#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace quarnel::bundler {
class BundlerMinigamesCatalog;
}

namespace tamrows::client {

class MinigameInstance;

// Runs an external mini-game level in place of the world scene. A level is a scene listed by name
// in the "Minigames" catalogue; its controller is a compiled-in, registered component type
// (derived from MinigameController) on one of the scene's root objects, so a bundle names the
// controller it uses and never carries code. The system loads the level, connects its controller
// to the game through a MinigameInstance (the game's only side of the level contract: the level
// reaches the game through that bridge alone), and when the level ends takes the player back home
// and completes the level task with the result. One level at a time. A client system, made anew on
// every initialisation. Main thread; the flows are tasks resuming on it.
class MinigameSystem : public System<MinigameSystem> {
public:
    // Completed with the level's result once the player is back home; none while no level runs.
    std::optional<korv::TaskCompletionSource<int>> currentMinigameLevelTask;
    // The bridge of the running level, else null.
    std::shared_ptr<MinigameInstance> currentMinigame;
    // Whether ending the level reloads the player's scene and opens the main screen.
    bool returnHomeOnComplete = true;

    // The catalogue the levels are looked up in: the bundle facade's "Minigames" unless replaced
    // (tests give their own).
    static inline std::function<std::shared_ptr<const quarnel::bundler::BundlerMinigamesCatalog>()> catalogue;

    // Loads the level of `variant` (or of its replacement) as the world scene, makes its
    // controller's camera the world's main camera, opens the host screen and starts the
    // controller; the bridge of the started level, or null when none started. Refused with an
    // error while another level is loading or running: that level's task would be left pending.
    // Without a playable variant nothing changes; a loaded scene that is not valid, a scene without
    // a controller and a controller whose start fails take the player back home with result 0.
    korv::Task<std::shared_ptr<MinigameInstance>> LoadMinigameLevel(
        std::shared_ptr<configs::MinigameVariant> variant,
        std::optional<korv::TaskCompletionSource<int>> completionSource = std::nullopt, bool returnHomeOnComplete = true);
    // Leaves the running level: the bridge is disposed, the host screen closed, the player's scene
    // reloaded (when returnHomeOnComplete) and the level task completed with `result`. Nothing
    // without a running level.
    korv::Task<void> ReturnHome(int result);
    // Finishes the running level at once with `score` and nothing collected (the host screen's home
    // button); nothing without a running level.
    void ForceFinishCurrentMinigame(int score);
    // Whether a level is loading, running or on its way home.
    bool busy() const { return busy_; }
    // A level still running when the system ends has its task completed with result 0, so its
    // awaiters and the automatic-screen queue that holds it let it go.
    void Dispose() override;

    // The variant whose level is played for `variant`: the last of its replacement chain, when it
    // has a scene name that the catalogue lists; at most 10 variants are examined. False when none
    // is found (also without a catalogue).
    static bool TryGetMinigameOrReplacement(const configs::MinigameVariant& variant, const configs::MinigameVariant*& result);

private:
    // Steps shared by a finished level and a level that never started: the host screen closed, the
    // way home, the level task completed.
    korv::Task<void> LeaveLevel(int result);
    // Completes the level task (when there is one) with `result`.
    void CompleteLevelTask(int result);
    static std::shared_ptr<const quarnel::bundler::BundlerMinigamesCatalog> Catalogue();

    bool busy_ = false;
};

}  // namespace tamrows::client
