/*
 * Builds the animated character the motion tests run on. CharacterAnimations puts its own clip
 * lookup into the shared GUI context and restores the old one when it goes; CharacterWorld creates
 * the entity and leaves it unattached, so that a test can still change it before Spawn.
 */
#include "client/characters_base/motion/tests/support/character_world.h"

#include "client/characters_base/motion/character_animation_services.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/presentation_services.h"
#include "client/world/world_services.h"

namespace tamrows::client::testing {

CharacterAnimations::CharacterAnimations() {
    InstallCharacterAnimationServices(WorldServices::Current(), PresentationServices::Current());
    GuiContext& gui = GuiContext::Current();
    previousClip_ = gui.clip;
    // The lookup captures this object and must not outlive it, hence the restore in the
    // destructor. In tests a reference's guid is simply the clip's name; an unknown name gives
    // null.
    gui.clip = [this](const engine::content::AssetReference& reference) -> std::shared_ptr<const engine::anim::Clip> {
        const auto found = clips.find(reference.guid);
        return found != clips.end() ? found->second : nullptr;
    };
}

CharacterAnimations::~CharacterAnimations() {
    GuiContext::Current().clip = previousClip_;
    WorldServices::Reset();
    PresentationServices::Reset();
}

std::shared_ptr<const engine::anim::Clip> CharacterAnimations::Clip(const std::string& name, float value, float length, bool loop) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    // Two keys of equal value keep x constant over the whole clip, so a pose depends on weights
    // and not on time: a clip of value 3 at weight 0.5 over the idle (0) gives 1.5.
    clip->curves.push_back({"Bone", engine::anim::ClipProperty::PositionX,
                            engine::math::Curve({{0, value, 0, 0}, {length, value, 0, 0}})});
    // A second clip of the same name replaces the first in the lookup; whoever already holds the
    // first keeps it.
    clips[name] = clip;
    return clip;
}

AnimationData CharacterAnimations::Entry(configs::CharacterAnimationType type, const std::string& clip, float duration) {
    AnimationData entry;
    entry.type = type;
    entry.clip = clip;
    entry.duration = duration;
    return entry;
}

CharacterAnimation& CharacterAnimations::Animate(engine::core::SceneObject& object) {
    // The bone and the player are in place before the CharacterAnimation is added, since on a live
    // object it builds its graph at once.
    object.Table().Create("Bone", &object);
    object.Add<engine::anim::AnimationPlayer>();
    CharacterAnimation& animation = object.Add<CharacterAnimation>();
    animation.idle = Clip("idle", 0, 1, true);
    // Added to a live object: the graph was built before the idle clip was set.
    if (animation.ActiveAndEnabled()) animation.Refresh();
    return animation;
}

CharacterWorld::CharacterWorld() {
    entity = &w.Entity("Helper", SceneId{7});
    engine::core::SceneObject& object = entity->Owner();
    animation = &animations.Animate(object);
    player = object.Get<engine::anim::AnimationPlayer>();
    for (engine::core::SceneObject* child : object.Children()) {
        if (child->name == "Bone") bone = child;
    }
}

void CharacterWorld::Spawn(bool skipMode) {
    w.Attach(*entity);
    if (!skipMode) entity->setBehaviourSkipMode(false);
}

float CharacterWorld::PoseNow() {
    // A step of zero applies the current weights to the bone without moving any clip forward, so a
    // test can read the pose in the middle of a fade.
    player->Update(0);
    return bone->localPosition.x;
}

}  // namespace tamrows::client::testing
