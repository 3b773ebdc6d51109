/*
 * Puts the speech text on a step and awaits it in one call, and builds the tap step with an arrow,
 * which the caller still has to await.
 */
#include "client/features/tutorials/scenarios/events/event_tutorial_steps.h"

#include <utility>

#include "client/features/tutorials/scenarios/held_object.h"
#include "client/features/tutorials/steps/tutorial_steps.h"

namespace tamrows::client {

korv::localization::LStringPtr EventTutorialSteps::Text(const korv::localization::Lkey<>& key) {
    return KeyText(key);
}

korv::Task<void> EventTutorialSteps::WithText(std::shared_ptr<ITutorialStep> step, korv::localization::LStringPtr text, int anchor,
                                              const configs::CharacterData* speaker) {
    // The text is added before the await so the step runs with it; `step` is held by value, so it
    // lives until the await completes.
    TutorialStepExtensions::AddText(*step, text, anchor, speaker);
    co_await *step;
}

std::shared_ptr<ITutorialStep> EventTutorialSteps::AnyTapWithArrow(engine::core::SceneObject* target, float angle) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    TutorialArrow* arrow = nullptr;
    step->AddArrow(target, arrow, angle);
    return step;
}

}  // namespace tamrows::client
