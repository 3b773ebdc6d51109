#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/minigames/minigame_bridge.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class MinigameSystem;
namespace minigame_kit {
class MinigameController;
}

// The amounts a reward flight reports as its icons land: after each landing the reservation
// tells how many references its icons still hold, and the amount arrived so far grows in
// proportion; the last landing (no reference left) has reported the whole amount.
class PartialArrivals {
public:
    // `amount` over `icons` icons, each arrived part handed to `report`.
    PartialArrivals(std::int32_t amount, std::int32_t icons, std::function<void(std::int32_t)> report)
        : amount_(amount), total_(icons), report_(std::move(report)) {}
    // One icon landed; `remaining` references are still held.
    void OnRemoveRef(std::int32_t remaining);

private:
    std::int32_t amount_;
    std::int32_t total_;
    std::int32_t arrived_ = 0;
    std::function<void(std::int32_t)> report_;
};

// The game's side of a running mini-game level: what the level's controller asks of the game
// (sounds, haptics, reward icons, music, tutorial steps, boosters, analytics, saved variables)
// and the end of the level, which asks the server for the level's awards, shows them and takes the
// player home. Once the level has finished or the player has left, the bridge ignores the level:
// every call does nothing (0 or false where a value is due), except the saved variables, which
// stay readable and writable. Main thread.
class MinigameInstance final : public IMinigameBridge, public std::enable_shared_from_this<MinigameInstance> {
public:
    MinigameInstance(MinigameSystem& system, minigame_kit::MinigameController& currentMinigame,
                     std::shared_ptr<configs::MinigameVariant> currentVariant);
    ~MinigameInstance() override;
    MinigameInstance(const MinigameInstance&) = delete;
    MinigameInstance& operator=(const MinigameInstance&) = delete;

    // The bridge operations.
    void PlaySoundUi(const std::shared_ptr<const AudioClip>& sound, bool unique) override;
    void PlaySoundWorld(const std::shared_ptr<const AudioClip>& sound, engine::math::Vector3 position, bool unique) override;
    void VibratePop() override;
    void VibratePeek() override;
    void VibrateNope() override;
    void EndMinigame(std::int32_t result, const MinigameResourceCounts& collectedResources) override;
    void DropRewardIcon(engine::core::SceneObject* source, const MinigameItemStack& stack, engine::core::SceneObject* flyTarget,
                        RewardSpawnAnimation animation, float& delay, std::function<void(std::int32_t)> partialArrival) override;
    void SetMusic(const AssetReference<AudioClip>& music) override;
    engine::loop::RoutineTask TutorialStep(const MinigamesTutorialStep& step) override;
    std::int32_t GetBoosterCount(const MinigameResource& resource) override;
    bool ConsumeBooster(const MinigameResource& resource, std::int32_t amount) override;
    void SendAnalyticsEvent(const std::string& name, const MinigameAnalyticsDetail& detail) override;
    void SetSavedVariable(const std::string& name, const std::string& value) override;
    bool TryGetSavedVariable(const std::string& name, std::string& value) override;

    // Ends the level once: the flying icons go, the bridge is disposed, the finishing request is
    // sent while the profile records a running mini-game (with the optional awards the collected
    // resources match, the consumed boosters and the changed variables) and its rewards shown,
    // then the player goes home with `result`. A second call does nothing. Started, not awaited.
    void FinishCurrentMinigame(std::int32_t result, const MinigameResourceCounts* collectedResources);
    // The main-game stack a resource stands for: its conversion line parsed as an admin award; a
    // line that does not parse is logged and gives ItemStack::None (the resource counts as nothing).
    static configs::ItemStack MinigameResourceToItemStack(const MinigameResource& resource);
    // The optional awards the collected resources ask for, at the positions of the variant's
    // optional awards: the first collected resource whose converted stack is the award's, times its
    // amount and capped at the award's amount; 0 at a position nothing matched (trailing ones left
    // out). Nothing for a negative result.
    std::vector<configs::ItemStack> OptionalAwards(std::int32_t result, const MinigameResourceCounts& collectedResources) const;
    // One in-level tutorial step as a cold task: the step built from its type, its arrow, spotlight
    // and text, with the controller's tap filter set while it lasts.
    DelayedTask SingleTutorialAction(MinigamesTutorialStep step);
    // Marks the bridge disposed.
    void Dispose() { disposed = true; }

    MinigameSystem* system;
    engine::core::ObjectRef<minigame_kit::MinigameController> currentMinigame;
    std::shared_ptr<configs::MinigameVariant> currentVariant;
    std::vector<configs::ItemStack> consumedBoosters;
    korv::SlotMap<std::string, std::string> changedVariables;
    bool disposed = false;

private:
    korv::Task<void> Finish(std::int32_t result, std::vector<configs::ItemStack> optionalAwards);
    // The routine of TutorialStep over its own copy of the step, keeping the bridge alive.
    static engine::loop::RoutineTask RunTutorialStep(std::shared_ptr<MinigameInstance> self, MinigamesTutorialStep step);
    // The amount of the stack's kind in consumedBoosters.
    std::int32_t Consumed(const configs::ItemStack& stack) const;
};

}  // namespace tamrows::client
