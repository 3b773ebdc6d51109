/*
 * Runs obstacle effects from start to self-removal, and lets a character's prop trigger one. Play
 * sets a flag that OnFrame watches until the particles are gone, while PlayEffect asks the global
 * content for a copy at the prop's place.
 */
#include "client/visuals/content/obstacle_effect.h"

#include <cmath>

#include "client/visuals/content/global_content.h"

namespace tamrows::client {

void ObstacleEffect::OnCreated() {
    particles.clear();
    for (auto* emitter : Owner().FindAllInChildren<engine::particles::ParticleEmitter>(true)) particles.emplace_back(emitter);
}

void ObstacleEffect::Play() {
    for (const auto& held : particles) {
        if (auto* emitter = held.Get()) emitter->Play();
    }
    playing_ = true;
}

// Leaves playing_ set, so after a Play the object still goes away once its remaining particles
// have died.
void ObstacleEffect::Stop() {
    for (const auto& held : particles) {
        if (auto* emitter = held.Get()) emitter->Stop();
    }
}

void ObstacleEffect::OnFrame() {
    if (!playing_) return;
    // One living emitter keeps the object. Emitters already destroyed count as finished, and with
    // none at all the object goes at the first frame after Play.
    for (const auto& held : particles) {
        if (auto* emitter = held.Get(); emitter != nullptr && emitter->Alive(true)) return;
    }
    playing_ = false;
    Owner().Table().Destroy(&Owner());
}

void CharacterProp::Init(ObstacleEffectType effect, engine::core::SceneObject* newOwner) {
    if (effect != ObstacleEffectType::None) defaultEffect = effect;
    owner = newOwner;
}

// Works in 45° sectors: 30 falls in sector 0 and gives 45, 200 falls in sector 4 and gives -135,
// while 100 falls in sector 2 and stays 100.
float CharacterProp::EffectYaw(float yaw) {
    switch (static_cast<int>(std::floor(yaw / 45))) {
        case 0: return 45;
        case 3: return 135;
        case 4: return -135;
        case 7: return -45;
        default: return yaw;
    }
}

void CharacterProp::PlayEffect() {
    const engine::core::SceneObject* point = interactPoint.Get();
    const engine::math::Vector3 position = point != nullptr ? point->Position() : Owner().Position();
    const engine::core::SceneObject* character = owner.Get();
    const float yaw = character != nullptr ? character->Rotation().ToEuler().y : 0;
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return;
    content->effects.PlayEffect(defaultEffect, position, engine::math::Quaternion::FromEuler(0, EffectYaw(yaw), 0));
}

}  // namespace tamrows::client
