#include "client/world/entity/idle_action_player.h"

#include "client/gui/core/gui_context.h"
#include "client/world/world_services.h"
#include "engine/math/global_random.h"

namespace tamrows::client {

namespace {

// Releases the slot when the action ends, also when the routine is disposed in the middle of it.
class SlotRelease {
public:
    explicit SlotRelease(std::shared_ptr<ICharacterAnimationSlot> slot) : slot_(std::move(slot)) {}
    SlotRelease(const SlotRelease&) = delete;
    SlotRelease& operator=(const SlotRelease&) = delete;
    ~SlotRelease() { slot_->Release(); }

private:
    std::shared_ptr<ICharacterAnimationSlot> slot_;
};

}  // namespace

void IdleActionPlayer::OnStart() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().Start(*this, Idle());
}

engine::loop::RoutineTask IdleActionPlayer::Idle() {
    std::shared_ptr<ICharacterAnimationSlot> slot = WorldServices::Current().characterAnimation(Owner());
    while (true) {
        co_yield engine::loop::Seconds(10.0 + 10.0 * static_cast<double>(engine::math::GlobalRandom::Value()));
        // A character animation installed after the object started is taken up at the next turn.
        if (!slot) slot = WorldServices::Current().characterAnimation(Owner());
        if (!slot) continue;
        const std::shared_ptr<const engine::anim::Clip> clip = slot->ResolveClip(configs::CharacterAnimationType::IdleAction);
        if (!clip) continue;
        const engine::anim::ClipPlayer player = engine::anim::ClipPlayer::Create(slot->graph(), clip);
        player.SetFootPlacement(true);
        const SlotRelease release(slot);
        slot->Attach(player, false, false);
        co_yield engine::loop::Seconds(clip->length);
    }
}

}  // namespace tamrows::client
