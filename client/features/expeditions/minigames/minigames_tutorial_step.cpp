/*
 * Builds the tutorial steps as plain values; nothing here runs them. The factories differ in the
 * step type, which says what ends the step, and in the tap filter that goes with it:
 * TapFilterNothing for UI and free taps, a filter on one handler for a world tap, or the caller's
 * own filter.
 */
#include "client/features/expeditions/minigames/minigames_tutorial_step.h"

#include <utility>

#include "client/features/expeditions/minigames/tap_filters.h"

namespace tamrows::client {

MinigamesTutorialStep MinigamesTutorialStep::ForceClickUi(engine::core::SceneObject* target,
                                                          korv::localization::LStringPtr text, std::int32_t anchor,
                                                          bool focus, float arrowDirection) {
    // The braces fill the struct in field order, not in parameter order, so moving a field in the
    // header means changing the four factories as well.
    return {MinigamesTutorialStepType::TapUi, target, focus, arrowDirection, TapFilterNothing::Instance(),
            std::move(text), anchor};
}

MinigamesTutorialStep MinigamesTutorialStep::ClickAnywhere(korv::localization::LStringPtr text, std::int32_t anchor,
                                                           engine::core::SceneObject* objectToShow, bool focus,
                                                           float arrowDirection) {
    return {MinigamesTutorialStepType::TapAnywhere, objectToShow, focus, arrowDirection, TapFilterNothing::Instance(),
            std::move(text), anchor};
}

MinigamesTutorialStep MinigamesTutorialStep::ClickWorld(ITapHandler& handler, korv::localization::LStringPtr text,
                                                        std::int32_t anchor, bool focus, float arrowDirection) {
    // A tap handler need not be a component. The cast then gives null, and the step has no object
    // to point at but still waits for the tap.
    auto* component = dynamic_cast<engine::core::Component*>(&handler);
    return {MinigamesTutorialStepType::TapFilter, component != nullptr && component->IsAlive() ? &component->Owner() : nullptr, focus,
            arrowDirection, std::make_shared<TapFilterSingleObject>(&handler), std::move(text), anchor};
}

MinigamesTutorialStep MinigamesTutorialStep::CustomCondition(std::shared_ptr<ITapFilter> filter,
                                                             engine::core::SceneObject* objectToFocus,
                                                             korv::localization::LStringPtr text, std::int32_t anchor,
                                                             bool focus, float arrowDirection) {
    return {MinigamesTutorialStepType::TapFilter, objectToFocus, focus, arrowDirection, std::move(filter),
            std::move(text), anchor};
}

}  // namespace tamrows::client
