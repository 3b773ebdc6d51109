#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/content/state_animation.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Switches an object between its state objects with fades: the shown state fades out (its
// StateAnimation's clip) and is deactivated after the clip's length of engine time, the new one
// is activated and fades in. Called by the authored content of the object that carries it.
// Main thread.
class RewardEntityStateView : public engine::core::Component {
public:
    // Authored: the state objects, in index order.
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> states;

    RewardEntityStateView() = default;
    RewardEntityStateView(const RewardEntityStateView& other) : Component(other), states(other.states) {}

    // The state at `index`, clamped to the list; nothing for an empty list or when it is the state
    // shown now.
    void SetActiveState(std::int32_t index);
    // The state object shown now, or null.
    engine::core::SceneObject* lastActiveState() const { return lastActiveState_.Get(); }
    // The fade of the state at `index` (null without one).
    StateAnimation* animation(std::size_t index) const;

    // Deactivates every state object and remembers its fade.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RewardEntityStateView, (), (states), (), ())

private:
    StateAnimation* AnimationOf(const engine::core::SceneObject* state) const;
    korv::Task<void> DeactivateAfter(engine::core::ObjectRef<engine::core::SceneObject> state, float seconds);

    engine::core::ObjectRef<engine::core::SceneObject> lastActiveState_;
    // Index-aligned with states.
    std::vector<engine::core::ObjectRef<StateAnimation>> animations_;
};

}  // namespace tamrows::client
