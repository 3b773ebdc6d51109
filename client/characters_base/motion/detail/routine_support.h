#pragma once

#include <memory>
#include <utility>

#include "client/world/entity/entity_handlers.h"
#include "client/world/entity/idle_action_player.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/clip.h"

namespace engine::core {
class SceneObject;
}

namespace tamrows::client {

class TerrainComponent;

// What the character routines share: the character's animation slot, its display group's alpha,
// whether it is on screen, the frame's length. Main thread.
namespace routine_support {

// The character's animation slot (WorldServices::characterAnimation on its entity's object), or
// null when it has no character animation.
std::shared_ptr<ICharacterAnimationSlot> SlotOf(IEntityActionScope& character);

// Holds the animation slot a routine plays in and releases it (the character back to its idle
// blend) once: by Release, or when the hold goes out of scope, so on a normal end and on the
// routine's disposal alike.
class SlotHold {
public:
    explicit SlotHold(std::shared_ptr<ICharacterAnimationSlot> slot) : slot_(std::move(slot)) {}
    SlotHold(const SlotHold&) = delete;
    SlotHold& operator=(const SlotHold&) = delete;
    ~SlotHold() { Release(); }

    void Release() {
        if (auto slot = std::exchange(slot_, nullptr)) slot->Release();
    }
    // The held slot (null once released or when there was none).
    const std::shared_ptr<ICharacterAnimationSlot>& slot() const { return slot_; }
    ICharacterAnimationSlot* operator->() const { return slot_.get(); }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    std::shared_ptr<ICharacterAnimationSlot> slot_;
};

// A clip player of `clip` on the slot's graph, with foot placement, attached to the slot.
engine::anim::ClipPlayer AttachClip(ICharacterAnimationSlot& slot, std::shared_ptr<const engine::anim::Clip> clip, bool instant,
                                    bool interruptibleByChatter);

// Whether the character's object went with its world (its parents may be gone already): a
// routine's exit then writes nothing into it.
bool TornDown(IEntityActionScope& scope);
// The display group's alpha (1 without a group), and setting it (nothing without one).
float Alpha(const IEntityActionScope& scope);
void SetAlpha(IEntityActionScope& scope, float alpha);

// Whether the character counts as on screen: no renderer, or its first renderer visible.
bool OnScreen(const IEntityActionScope& character);
// The frame's length in seconds.
float DeltaTime();
// The object of a floor plane (none for the ground).
engine::core::SceneObject* PlaneObject(const TerrainComponent* plane);

}  // namespace routine_support
}  // namespace tamrows::client
