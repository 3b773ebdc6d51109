/*
 * Shows one state object at a time and overlaps the change: the old state fades out while the new
 * one is already active and fading in. OnCreated must run first, because it hides the states and
 * collects the fades that SetActiveState looks up. The delayed switch-off runs on its own and
 * checks lastActiveState_ when its wait ends, so that field has to name the new state by then.
 */
#include "client/world_objects/decor/reward_entity_state_view.h"

#include <algorithm>

#include "client/world_objects/detail/engine_wait.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

void RewardEntityStateView::OnCreated() {
    animations_.clear();
    for (const auto& ref : states) {
        engine::core::SceneObject* state = ref.Get();
        if (state != nullptr) state->SetActive(false);
        // A missing state still gets an empty entry, otherwise the later fades would shift to the
        // wrong index.
        animations_.emplace_back(state != nullptr ? state->Get<StateAnimation>() : nullptr);
    }
}

StateAnimation* RewardEntityStateView::animation(std::size_t index) const {
    // Before OnCreated the list is empty, so this gives null and states switch without a fade.
    return index < animations_.size() ? animations_[index].Get() : nullptr;
}

StateAnimation* RewardEntityStateView::AnimationOf(const engine::core::SceneObject* state) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].Get() == state) return animation(i);
    }
    return nullptr;
}

void RewardEntityStateView::SetActiveState(std::int32_t index) {
    if (states.empty()) return;
    const std::int32_t last = static_cast<std::int32_t>(states.size()) - 1;
    // With three states, index 7 selects state 2 and index -1 selects state 0.
    engine::core::SceneObject* target = states[static_cast<std::size_t>(std::clamp(index, 0, last))].Get();
    // A destroyed target also ends here, which leaves the present state shown.
    if (target == nullptr || target == lastActiveState_.Get()) return;
    if (engine::core::SceneObject* shown = lastActiveState_.Get()) {
        StateAnimation* fade = AnimationOf(shown);
        const float length = fade != nullptr ? fade->Fade(false) : 0.0f;
        // Without a fade, or with one of no length, there is nothing to wait for and the old state
        // goes off at once.
        if (length <= 0) {
            shown->SetActive(false);
        } else {
            AwaitableExtensions::Eat(DeactivateAfter(shown, length));
        }
    }
    target->SetActive(true);
    lastActiveState_ = target;
    if (StateAnimation* fade = AnimationOf(target)) (void)fade->Fade(true);
}

korv::Task<void> RewardEntityStateView::DeactivateAfter(engine::core::ObjectRef<engine::core::SceneObject> state, float seconds) {
    // The view itself can be destroyed during the wait, so it is reached again only through this
    // reference.
    const engine::core::ObjectRef<RewardEntityStateView> self(this);
    (void)co_await detail::WaitEngineSeconds(*this, seconds);
    RewardEntityStateView* view = self.Get();
    engine::core::SceneObject* object = state.Get();
    // A state chosen again while it faded out stays shown.
    if (view == nullptr || object == nullptr || object == view->lastActiveState_.Get()) co_return;
    object->SetActive(false);
}

}  // namespace tamrows::client
