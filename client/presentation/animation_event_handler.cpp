/*
 * Handles the named events that animation clips fire on an object. RegisterClipEvents binds the
 * event names to the methods, and OnEnabled caches the emitters and groups that the two particle
 * events later walk. The two sound events look their collection up through PresentationServices
 * and play it through MainAudio, so a missing manager means silence.
 */
#include "client/presentation/animation_event_handler.h"

#include "client/kernel/engine_seams.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/detail/frame_values.h"
#include "client/presentation/presentation_services.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {

void AnimationEventHandler::RegisterClipEvents() {
    engine::anim::ClipEvents::Handler("EmitFootstep", &AnimationEventHandler::EmitFootstep);
    engine::anim::ClipEvents::Handler("EmitSound", &AnimationEventHandler::EmitSound);
    engine::anim::ClipEvents::Handler("EmitParticles", &AnimationEventHandler::EmitParticles);
    engine::anim::ClipEvents::Handler("EmitParticlesGroup", &AnimationEventHandler::EmitParticlesGroup);
}

// Both lists are rebuilt from empty, so enabling again leaves no duplicates; effects attached
// below the object later are found at the next enabling.
void AnimationEventHandler::OnEnabled() {
    particles_.clear();
    for (auto* emitter : FindAllInChildren<engine::particles::ParticleEmitter>(true)) particles_.emplace_back(emitter);
    groups_.clear();
    for (auto* component : FindAllInChildren<engine::core::Component>(true)) {
        // IParticlesGroup is not a Component, so groups are kept as component references, and
        // EmitParticlesGroup repeats the cast after checking that they still live.
        if (dynamic_cast<IParticlesGroup*>(component) != nullptr) groups_.emplace_back(component);
    }
}

// Only the topmost ancestor decides; a UI rectangle on a parent in between does not count.
bool AnimationEventHandler::ForUi() const {
    const engine::core::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    return root->Get<engine::ui::UiRect>() != nullptr;
}

void AnimationEventHandler::EmitFootstep(const engine::anim::ClipEvent& animationEvent) {
    const PresentationServices& services = PresentationServices::Current();
    const configs::SoundCollectionFootstep* collection = services.footstepCollection(animationEvent.object);
    if (collection == nullptr) collection = PresentationServices::Content().defaultFootsteps.get();
    ISceneTerrain* terrain = services.sceneTerrain(Owner());
    if (terrain == nullptr || collection == nullptr) return;
    const engine::math::Vector3 forward = Owner().Rotation() * engine::math::Vector3{0, 0, 1};
    // The probe point moves ahead with the clip's blend weight: 0.4 units at weight 1, 0.2 at 0.5.
    // The volume below scales with the same weight, so a drawn volume of 0.8 plays at 0.4 there.
    const engine::math::Vector3 point = Owner().Position() + forward * (0.4f * animationEvent.clipWeight);
    const TerrainMaterial material = terrain->GetMainMaterialAtPos(point);
    const auto variant = collection->GetVariantFromTag(material.tag);
    if (MainAudio* audio = MainAudio::Instance(); audio != nullptr && variant.collection != nullptr) {
        const float volume = detail::RandomIn(collection->randomVolume) * animationEvent.clipWeight;
        audio->PlayWorld(point, variant.collection->GetClip(), volume, detail::RandomIn(collection->randomPitch), collection->audible,
                         false);
    }
    // Outside the audio check, so a footprint appears even when no sound could be played.
    if (variant.footprint) {
        // Just the yaw is kept, so a tilted object does not tilt its print.
        const float yaw = Owner().Rotation().ToEuler().y;
        terrain->EmitFootprint(point, engine::math::Quaternion::FromEuler(0, yaw, 0), material.strength);
    }
}

void AnimationEventHandler::EmitSound(const engine::anim::ClipEvent& sound) {
    if (IsMuted) return;
    const bool ui = ForUi();
    const PresentationServices& services = PresentationServices::Current();
    const std::optional<CharacterSoundInfo> character = services.character(Owner());
    // An object without a character passes this check and plays its sound.
    if (character && !character->enableAnimationSound) return;
    MainAudio* audio = MainAudio::Instance();
    if (audio == nullptr) return;
    if (const configs::SoundCollection* collection = services.soundCollection(sound.object)) {
        // Without a character the gender is -1, and both branches hand that on.
        const std::int32_t gender = character ? character->gender : -1;
        if (ui) {
            (void)audio->PlayUi(collection->GetClip(static_cast<configs::AvatarBody::Gender>(gender)), false, false);
        } else {
            audio->PlayWorld(Owner().Position(), collection, gender);
        }
        return;
    }
    // Reached only when the event names no known collection; the same object's GUID is then read
    // as a plain clip, and a malformed one gives an unset reference that ends here.
    const AssetReference<AudioClip> clip = AudioClipByGuid(sound.object.guid);
    if (!clip.IsSet()) return;
    if (ui) {
        (void)audio->PlayUi(clip, false, false);
    } else {
        audio->PlayWorld(Owner().Position(), clip, 1, 1, false, false);
    }
}

void AnimationEventHandler::EmitParticles(const engine::anim::ClipEvent&) {
    for (const auto& emitter : particles_) {
        // An emitter destroyed since OnEnabled reads as null and is skipped.
        if (auto* e = emitter.Get()) e->Play();
    }
}

void AnimationEventHandler::EmitParticlesGroup(const std::string& groupName) {
    for (const auto& component : groups_) {
        auto* group = dynamic_cast<IParticlesGroup*>(component.Get());
        if (group != nullptr && group->groupName() == groupName) group->Emit();
    }
}

}  // namespace tamrows::client
