#pragma once

#include <cstdint>
#include <memory>

#include "client/features/expeditions/minigames/tap_handler.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// What ends an in-level tutorial step: any tap, a tap on a UI target, or a tap filter's condition.
enum class MinigamesTutorialStepType : std::int32_t { TapAnywhere = 0, TapUi = 1, TapFilter = 2 };

// One step of a level's own tutorial, run by the game through the bridge (IMinigameBridge::
// TutorialStep): the step's kind, the object pointed at (optional) with or without a spotlight and
// the arrow's angle in degrees, the tap filter the level's controller uses while the step lasts,
// and an optional speech text at anchor 0 (upper left) to 8 (lower right).
struct MinigamesTutorialStep {
    MinigamesTutorialStepType type = MinigamesTutorialStepType::TapAnywhere;
    engine::core::ObjectRef<engine::core::SceneObject> target;
    bool focus = true;
    float arrowDirection = 0;
    std::shared_ptr<ITapFilter> tapFilter;
    korv::localization::LStringPtr text;
    std::int32_t anchor = 1;

    // A forced click on the UI object `target`; no level object can be tapped meanwhile.
    static MinigamesTutorialStep ForceClickUi(engine::core::SceneObject* target, korv::localization::LStringPtr text,
                                              std::int32_t anchor = 1, bool focus = true, float arrowDirection = 0);
    // Any tap ends it, pointing at `objectToShow` when given; no level object can be tapped meanwhile.
    static MinigamesTutorialStep ClickAnywhere(korv::localization::LStringPtr text, std::int32_t anchor = 1,
                                               engine::core::SceneObject* objectToShow = nullptr, bool focus = true,
                                               float arrowDirection = 0);
    // A completed tap on `handler` ends it; only that handler can be tapped meanwhile. Points at
    // the handler's object when the handler is a component.
    static MinigamesTutorialStep ClickWorld(ITapHandler& handler, korv::localization::LStringPtr text,
                                            std::int32_t anchor = 1, bool focus = true, float arrowDirection = 0);
    // Ends when `filter` reports finished, pointing at `objectToFocus` when given.
    static MinigamesTutorialStep CustomCondition(std::shared_ptr<ITapFilter> filter,
                                                 engine::core::SceneObject* objectToFocus,
                                                 korv::localization::LStringPtr text, std::int32_t anchor = 1,
                                                 bool focus = true, float arrowDirection = 0);
};

}  // namespace tamrows::client
