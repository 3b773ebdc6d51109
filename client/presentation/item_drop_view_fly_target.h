#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/item_stack.h"
#include "engine/content/persistent_event.h"

namespace tamrows::client {

// A HUD element that flying reward icons land on: each landing raises OnItemStackCollected and,
// unless a pulse already plays, starts the scale pulse of the drop configuration's targetScale
// curve (over seconds). Main thread.
class ItemDropViewFlyTarget final : public engine::core::Component {
public:
    // Authored: whether a landing plays the pulse.
    bool poke = true;
    // Raised on every landing, pulse or not; collectedStack() is the stack it carried.
    engine::content::PersistentEvent OnItemStackCollected;
    const configs::ItemStack& collectedStack() const { return collected_; }

    // A landing: the pulse when none runs, the component is active and enabled and `poke` is set;
    // then the event.
    void Poke(const configs::ItemStack& stack);
    // A pulse is playing.
    bool running() const { return running_; }

    // Resets the scale to 1 and the pulse mark.
    void OnEnabled() override;

private:
    engine::loop::RoutineTask Pulse();

    engine::loop::RoutineHandle anim_;
    bool running_ = false;
    configs::ItemStack collected_;
};

BOOST_DESCRIBE_STRUCT(ItemDropViewFlyTarget, (), (poke, OnItemStackCollected))

}  // namespace tamrows::client
