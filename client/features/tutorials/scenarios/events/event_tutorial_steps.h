#pragma once

#include <memory>

#include "client/features/tutorials/tutorial_system_step.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class CharacterData;
}

namespace tamrows::client {

// The small step forms the event and feature tutorials repeat. Main thread.
class EventTutorialSteps {
public:
    // The static key as a text of a speech box.
    static korv::localization::LStringPtr Text(const korv::localization::Lkey<>& key);
    // Awaits the step with `text` in the speech box at `anchor`, spoken by `speaker` (none: the
    // default speaker); a null text adds none.
    static korv::Task<void> WithText(std::shared_ptr<ITutorialStep> step, korv::localization::LStringPtr text, int anchor,
                                     const configs::CharacterData* speaker = nullptr);
    // A tap anywhere with an arrow at `target` (none: no arrow).
    static std::shared_ptr<ITutorialStep> AnyTapWithArrow(engine::core::SceneObject* target, float angle);
};

}  // namespace tamrows::client
