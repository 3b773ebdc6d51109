#pragma once

#include "client/features/tutorials/tutorial_filters.h"

namespace tamrows::client {

// The library of ready-made tutorial steps. For now it holds the one shared filter the step asks
// about; the steps themselves come with the scenarios.
class TutorialSteps {
public:
    // Passes every UI event; a step whose UI filter is this object itself lets everything through.
    static inline const TutorialFilter AllowEverythingUIFilter{[](engine::core::SceneObject*, InputEvent) { return true; }};
};

}  // namespace tamrows::client
