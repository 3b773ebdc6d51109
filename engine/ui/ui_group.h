#pragma once

#include <boost/describe.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_component.h"

namespace engine::ui {

// A group over an object and its descendants: `alpha` multiplies the colours drawn, `interactable`
// off makes the controls below it refuse input, `blocksHits` off lets hits pass through its
// graphics. Nested groups combine downwards: alphas multiply, the flags are and-ed. A disabled
// group counts for nothing. Main thread.
class UiGroup : public UiComponent {
public:
    UiGroup() : UiComponent(kGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksHits = true;

    // What the groups on `object` and its ancestors give together.
    struct Combined {
        float alpha = 1;
        bool interactable = true;
        bool blocksHits = true;
    };
    static Combined Of(const core::SceneObject& object);
    // Folds the enabled groups on `object` itself into `state`.
    static void Apply(const core::SceneObject& object, Combined& state);
    // Folds this group into `state` when it is enabled.
    void Fold(Combined& state) const;

    void OnEnabled() override;
    void OnDisabled() override;
};
BOOST_DESCRIBE_STRUCT(UiGroup, (), (alpha, interactable, blocksHits))

}  // namespace engine::ui
