#include <exception>
#include <span>
#include <string>
#include <utility>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters_base/body/avatar_icon_cache.h"
#include "client/characters_base/body/body_builder_mesh.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/visuals/content/global_content.h"
#include "engine/anim/animation_player.h"
#include "engine/render/no_device_error.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

korv::Task<void> PlayerAvatar::BuildAvatar(std::shared_ptr<const configs::AvatarBody> config, bool resetAnimations,
                                           std::shared_ptr<const engine::anim::Clip> idleAnim) {
    // The scene may be unloaded while the builder loads the clothing: nothing is touched then.
    const engine::core::ObjectRef<PlayerAvatar> self = this;
    const std::shared_ptr<PlayerAvatarBuilder::AvatarBuilderOutput> output = body;
    bool built = false;
    try {
        built = co_await PlayerAvatarBuilder::BuildAvatar(std::move(config), output, externalModifiers, false);
    } catch (const engine::render::NoDeviceError& error) {
        // The body texture is drawn on the graphics device: where nothing draws (a headless run)
        // the avatar keeps its template's look. Said once a run, as information: nothing failed.
        static bool told = false;
        if (!told) korv::Logger::Current().Log(std::string("[PlayerAvatar] The avatar's body is not drawn here: ") + error.what());
        told = true;
        co_return;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PlayerAvatar] The avatar cannot be built: ") + error.what());
        co_return;
    }
    PlayerAvatar* avatar = self.Get();
    if (!built || avatar == nullptr || avatar->body != output) co_return;
    try {
        avatar->ApplyBuild(resetAnimations, idleAnim);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PlayerAvatar] The built avatar cannot be shown: ") + error.what());
    }
}

void PlayerAvatar::TakeBodyAnimations(CharacterAnimation& animation, const BodyType& bodyType,
                                      const std::shared_ptr<const engine::anim::Clip>& idleAnim) {
    // A body type without an animation set or idle clip keeps what the avatar's template gave, so
    // the avatar still stands in its idle pose after its first build.
    if (bodyType.animations) animation.provider = bodyType.animations;
    if (std::shared_ptr<const engine::anim::Clip> idle = idleAnim ? idleAnim : bodyType.IdleClip()) animation.idle = std::move(idle);
}

void PlayerAvatar::ApplyBuild(bool resetAnimations, const std::shared_ptr<const engine::anim::Clip>& idleAnim) {
    const std::shared_ptr<const BodyType>& bodyType = body->bodyType;
    if (!bodyType || !body->mesh) return;
    const std::shared_ptr<const engine::render::Rig>& rig = bodyType->avatar;
    if (engine::anim::AnimationPlayer* animator = Owner().FindInChildren<engine::anim::AnimationPlayer>(true); animator != nullptr && rig) {
        animator->loadedRig = rig;
        animator->Rebind();
    }

    CharacterAnimation* animation = Owner().FindInChildren<CharacterAnimation>(true);
    if (resetAnimations && animation != nullptr) {
        animation->SetEnabled(false);
        TakeBodyAnimations(*animation, *bodyType, idleAnim);
        animation->SetEnabled(true);
    }

    const GlobalContent* content = GlobalContent::Loaded();
    std::vector<std::unique_ptr<engine::render::Material>> made;
    made.reserve(body->textures.size());
    for (const auto& [texture, scheme] : body->textures) {
        const std::shared_ptr<engine::render::Material> source =
            content == nullptr ? nullptr : scheme != nullptr ? content->CharacterMaterialColor : content->CharacterMaterial;
        auto material = source ? std::make_unique<engine::render::Material>(*source) : std::make_unique<engine::render::Material>();
        BodyBuilderMesh::SetMaterialParameters(*material, texture.get(), scheme.get());
        // The later submeshes (clothing over the body) draw in front of the first.
        if (!made.empty()) material->SetFloat("_ZOffset", -2.0f);
        made.push_back(std::move(material));
    }
    std::vector<const engine::render::Material*> shown;
    shown.reserve(made.size());
    for (const auto& material : made) shown.push_back(material.get());

    if (spawned()) {
        // The portrait is a side view of the body: one that cannot be drawn (no pixels to read
        // back) keeps the last portrait, and the body is still shown.
        try {
            AvatarIconCache::Player::UpdatePlayerAvatar(*body->mesh, std::span<const engine::render::Material* const>(shown));
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning(std::string("[PlayerAvatar] The portrait cannot be drawn: ") + error.what());
        }
    }

    if (engine::render::SkinnedMeshDisplay* display = generatedTarget.Get()) {
        display->materials = shown;
        if (rig) display->rig = rig;
        display->sharedMesh = body->mesh.get();
        display->localBounds = body->mesh->Bounds();
        display->Rebind();
    }
    materials_ = std::move(made);
    shownMesh_ = body->mesh;

    if (resetAnimations && animation != nullptr) animation->Refresh();
}

}  // namespace tamrows::client
