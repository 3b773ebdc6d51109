#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/audio_clip.h"
#include "client/features/expeditions/minigames/minigame_resource.h"
#include "client/features/expeditions/minigames/minigames_tutorial_step.h"
#include "engine/content/json_record.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// A level's resource counts in the order the resources were first counted (the order the bridge
// walks them when the level ends). Resources are told apart by identity.
class MinigameResourceCounts {
public:
    using Entry = std::pair<std::shared_ptr<const MinigameResource>, std::int32_t>;

    // The count stored for `resource`, or 0.
    std::int32_t Get(const MinigameResource* resource) const {
        for (const Entry& entry : entries_) {
            if (entry.first.get() == resource) return entry.second;
        }
        return 0;
    }
    // Stores `count` for `resource` (a new resource goes last).
    void Set(const std::shared_ptr<const MinigameResource>& resource, std::int32_t count) {
        for (Entry& entry : entries_) {
            if (entry.first == resource) {
                entry.second = count;
                return;
            }
        }
        entries_.emplace_back(resource, count);
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

// The detail of a level's analytics event as text: none, or the value's text form. Of() takes a
// described record as its JSON form (engine::content::ToJson), a text as it is and a number in its
// shortest exact form.
struct MinigameAnalyticsDetail {
    std::optional<std::string> text;

    template <class T>
    static MinigameAnalyticsDetail Of(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            return {std::string(value)};
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return {std::string(buffer, result.ptr)};
        } else {
            return {engine::content::ToJson(value)};
        }
    }
};

// What a mini-game level may ask of the game: the level reaches the game only through this
// interface, which the game implements for the running level. Main thread. Once the level has
// ended, the game ignores every call but the saved variables and EndMinigame (which then does
// nothing).
class IMinigameBridge {
public:
    virtual ~IMinigameBridge() = default;

    // Plays a screen sound; `unique` skips it while the same clip plays.
    virtual void PlaySoundUi(const std::shared_ptr<const AudioClip>& sound, bool unique = true) = 0;
    // Plays a sound for a position in the level.
    virtual void PlaySoundWorld(const std::shared_ptr<const AudioClip>& sound, engine::math::Vector3 position,
                                bool unique = true) = 0;
    // A short haptic pop, a short haptic peek, the haptic refusal pattern.
    virtual void VibratePop() = 0;
    virtual void VibratePeek() = 0;
    virtual void VibrateNope() = 0;
    // The level has ended with `result` (a MinigameCompletionResult value, or negative) and the
    // level's own collected resource counts.
    virtual void EndMinigame(std::int32_t result, const MinigameResourceCounts& collectedResources) = 0;
    // Flies reward icons of `stack` from `source` to `flyTarget` (none: they appear in place).
    // `delay` is the start delay in and the updated delay out; `partialArrival` (may be empty)
    // receives the arrived amount in parts as icons land, adding up to the stack's amount.
    virtual void DropRewardIcon(engine::core::SceneObject* source, const MinigameItemStack& stack,
                                engine::core::SceneObject* flyTarget, RewardSpawnAnimation animation, float& delay,
                                std::function<void(std::int32_t)> partialArrival) = 0;
    // Switches the music track.
    virtual void SetMusic(const AssetReference<AudioClip>& music) = 0;
    // A routine that runs one in-level tutorial step and ends when the step is done (the level
    // starts it on one of its components).
    virtual engine::loop::RoutineTask TutorialStep(const MinigamesTutorialStep& step) = 0;
    // The boosters of `resource` still available to the level (0 for a resource that is not a booster).
    virtual std::int32_t GetBoosterCount(const MinigameResource& resource) = 0;
    // Takes `amount` boosters of `resource` for the level; false when refused.
    virtual bool ConsumeBooster(const MinigameResource& resource, std::int32_t amount) = 0;
    // Reports a level event.
    virtual void SendAnalyticsEvent(const std::string& name, const MinigameAnalyticsDetail& detail) = 0;
    // Stores a level variable (kept when the level ends).
    virtual void SetSavedVariable(const std::string& name, const std::string& value) = 0;
    // Reads a stored level variable into `value`; false when there is none.
    virtual bool TryGetSavedVariable(const std::string& name, std::string& value) = 0;
};

}  // namespace tamrows::client
