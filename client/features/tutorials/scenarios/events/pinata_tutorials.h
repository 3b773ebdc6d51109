#pragma once

#include <optional>

#include "client/kernel/delayed_task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class IPinataGameEventBehaviour;
class PinataEntityBehaviour;

// The pinata event's tutorials: the free bat on the event screen, a freshly spawned pinata on the
// map, and the event screen's find button. Each entry builds a cold tutorial task that the event
// starts without a scenario. Keyed "Tutorial.PinataTutorials.<Field>". Main thread.
class PinataTutorials {
public:
    PinataTutorials() = delete;

    static inline korv::localization::Lkey<> StartingTutorial1 = "Вы получили бесплатную биту";
    static inline korv::localization::Lkey<> StartingTutorial2 =
        "Трать энергию на любой локации, получай биты за потраченную энергию и разбивай ими пиньяту ради наград!";
    static inline korv::localization::Lkey<> ObjectTutorial1 = "Нажми кнопку, чтобы снести одну стадию";
    static inline korv::localization::Lkey<> ObjectTutorial2 =
        "Когда ты тратишь энергию, появляются временные объекты. Разрушай их и получай очки события!";
    static korv::localization::StaticKeyClass KeyClass();

    // The free bat, then the hit button over the drop awards, a 4-second wait and the tab of the
    // full-page reward line. The bat is hidden however the tutorial ends.
    static DelayedTask StartingTutorial(IPinataGameEventBehaviour* eventBehaviour);
    // The camera to the pinata, its tooltip, the tooltip's button (only with normal energy) and
    // the line on temporary objects.
    static DelayedTask SpawnedObjectTutorial(PinataEntityBehaviour& target);
    // Chosen at the call: the nearest spawned pinata of the scene (its tooltip opened), else the
    // way to the best scene with an unexpired one, else none.
    static std::optional<DelayedTask> FindActivePinatasTutorial(IPinataGameEventBehaviour& eventBehaviour);
    // Moves the camera to the pinata and opens its tooltip.
    static DelayedTask MoveCameraAndOpenTooltip(PinataEntityBehaviour& entity);

    // The camera move of the spawned-object tutorial: its size and how far above the centre.
    static constexpr float kSpawnedCameraSize = 4;
    static constexpr float kSpawnedCameraRaise = 2.5f;
    // The wait after the hit before the reward line's tab is selected, in seconds.
    static constexpr float kAfterHitWait = 4;
};

// The lucky-draw screen's one tutorial: a touch anywhere ends it, and touches on the draw items
// reach them. The lucky-draw feature starts it once per profile.
class GachaOfferTutorial {
public:
    GachaOfferTutorial() = delete;
    static DelayedTask Tutorial();
};

}  // namespace tamrows::client
