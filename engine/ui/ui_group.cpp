/*
 * Combines the groups on an object and its ancestors into one state, which Of gathers by walking
 * up to the root and folding in each object's groups.
 */
#include "engine/ui/ui_group.h"

#include <vector>

#include "engine/ui/canvas.h"

namespace engine::ui {

void UiGroup::Apply(const core::SceneObject& object, Combined& state) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const core::Component* c = object.ComponentAt(i);
        if (const auto* group = dynamic_cast<const UiGroup*>(c)) group->Fold(state);
    }
}

void UiGroup::Fold(Combined& state) const {
    if (!enabled()) return;
    state.alpha *= alpha;
    state.interactable = state.interactable && interactable;
    state.blocksHits = state.blocksHits && blocksHits;
}

UiGroup::Combined UiGroup::Of(const core::SceneObject& object) {
    Combined state;
    // Apart from rounding the order does not matter: alphas 0.5 and 0.5 give 0.25, and one false
    // flag keeps the result false.
    for (const core::SceneObject* o = &object; o != nullptr; o = o->Parent()) Apply(*o, state);
    return state;
}

void UiGroup::OnEnabled() { UiLayout::Changed(); }
void UiGroup::OnDisabled() { UiLayout::Changed(); }

}  // namespace engine::ui
