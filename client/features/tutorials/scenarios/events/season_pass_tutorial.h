#pragma once

#include <vector>

#include "client/kernel/delayed_task.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class SeasonPassData;
}

namespace tamrows::client {

// What the season-pass tutorial reads of the season-pass screen (the live-event screens implement
// these contracts; the tutorial finds the screen by casting the top screen). A missing part is
// null and never read. Main thread.

// One plate of the reward track.
class ISeasonPassRewardPlate {
public:
    virtual ~ISeasonPassRewardPlate() = default;
    // The plate's own object (its rect is what the track scrolls to).
    virtual engine::core::SceneObject* plate() const = 0;
    // Whether the player can take a reward of this plate now.
    virtual bool CanTakeReward() const = 0;
    // The collect button of the plate's free track.
    virtual engine::core::SceneObject* freeCollectButton() const = 0;
};

// The tooltip the exercise button opens.
class ISeasonPassExerciseTooltip {
public:
    virtual ~ISeasonPassExerciseTooltip() = default;
    virtual void Close(bool force) = 0;
};

// The season-pass screen.
class ISeasonPassScreen {
public:
    virtual ~ISeasonPassScreen() = default;
    // The scroll view of the reward track.
    virtual engine::ui::ScrollView* rewardScroll() const = 0;
    // The track's plates in track order.
    virtual std::vector<ISeasonPassRewardPlate*> rewards() const = 0;
    virtual engine::core::SceneObject* showExerciseButton() const = 0;
    virtual ISeasonPassExerciseTooltip* exerciseTooltip() const = 0;
    virtual engine::core::SceneObject* ticketPurchaseButton() const = 0;
    // The pass the screen shows (its caption is the pass's name).
    virtual const configs::SeasonPassData* data() const = 0;
};

// The season-pass tutorial, run the first time the player opens the season-pass screen (the
// screen starts it and records that it was shown, whatever its result): a sweep of the reward
// track from its end back to its start, then, for the regular pass only, the first collectable
// reward, the exercises and the golden ticket.
class SeasonPassTutorial {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> Text1 = "Добро пожаловать в «[0]»! Забирай свою первую награду";
    static inline korv::localization::Lkey<> Text2 = "Давай посмотрим как получать очки";
    static inline korv::localization::Lkey<> Text3 = "Покупка Золотого билета даст вам доступ к специальным наградам";
    // The texts for the key pass ("Tutorial.SeasonPassTutorial.<Field>").
    static korv::localization::StaticKeyClass KeyClass();

    // The point of a plate brought to the same point of the track's viewport (its centre).
    static constexpr float kScrollPosition = 0.5f;
    // The pause at the track's end before the sweep back, in seconds of engine time.
    static constexpr float kSweepPause = 0.4f;
    // The sweep's speed in normalized positions a second.
    static constexpr float kSweepSpeed = 0.3f;

    // Cold: nothing runs until the tutorial system starts it. `isExtra`: the screen shows the
    // season's extra pass, which gets only the sweep.
    static DelayedTask GetTutorial(bool isExtra);
};

}  // namespace tamrows::client
