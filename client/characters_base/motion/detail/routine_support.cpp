/*
 * Stateless helpers that character routines use to reach the animation slot, the display group and
 * the frame clock. Those that need a display group accept a character without one and fall back to
 * a neutral answer.
 */
#include "client/characters_base/motion/detail/routine_support.h"

#include "client/kernel/engine_seams.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/terrain/terrain_component.h"
#include "client/world/world_services.h"
#include "engine/render/display.h"

namespace tamrows::client::routine_support {

std::shared_ptr<ICharacterAnimationSlot> SlotOf(IEntityActionScope& character) {
    // The service has to be installed before the first call; InstallCharacterAnimationServices
    // does so.
    return WorldServices::Current().characterAnimation(character.entity().Owner());
}

engine::anim::ClipPlayer AttachClip(ICharacterAnimationSlot& slot, std::shared_ptr<const engine::anim::Clip> clip, bool instant,
                                    bool interruptibleByChatter) {
    // The player is made on the slot's own graph because the slot connects it to a mixer there.
    // The slot destroys it once its input is reused, so the returned handle can outlive the
    // player.
    const engine::anim::ClipPlayer player = engine::anim::ClipPlayer::Create(slot.graph(), std::move(clip));
    player.SetFootPlacement(true);
    slot.Attach(player, instant, interruptibleByChatter);
    return player;
}

float Alpha(const IEntityActionScope& scope) {
    const RendererGroup* group = scope.rendererGroup();
    return group != nullptr ? group->alpha() : 1.0f;
}

bool TornDown(IEntityActionScope& scope) { return !scope.entity().Owner().IsAlive(); }

void SetAlpha(IEntityActionScope& scope, float alpha) {
    if (RendererGroup* group = scope.rendererGroup()) group->setAlpha(alpha);
}

bool OnScreen(const IEntityActionScope& character) {
    const RendererGroup* group = character.rendererGroup();
    const engine::render::Display* renderer = group != nullptr ? group->GetRenderer(false) : nullptr;
    // A character with nothing to ask about counts as visible.
    return renderer == nullptr || renderer->IsVisible();
}

// The same length CharacterAnimation::OnFrame passes to Step, so routines and blend advance
// together.
float DeltaTime() { return Engine::Clock().frameDuration(); }

engine::core::SceneObject* PlaneObject(const TerrainComponent* plane) { return plane != nullptr ? &plane->Owner() : nullptr; }

}  // namespace tamrows::client::routine_support
