#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/presentation/animation_event_handler.h"
#include "client/visuals/content/animation_provider.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "client/world/entity/idle_action_player.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip_events.h"
#include "engine/content/asset_reference.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/display.h"

namespace tamrows::client {

// A set of animation entries with a set to fall back on when it has none of a type.
class IAnimationProvider {
public:
    virtual ~IAnimationProvider() = default;
    // The set's own entries.
    virtual const std::vector<AnimationData>& providedAnimations() const = 0;
    // The set asked next, or null at the end of the chain.
    virtual const IAnimationProvider* fallback() const = 0;
};

// The animation of a walking character: one idle clip always playing underneath and two action
// inputs that cross-fade over it (a new action fades in over the previous one in 0.2 s), in a graph
// of its own in game time driving the first animation player under the object. It resolves entries
// by type (a named extra state, its own list, then the shared provider), holds the props of the
// current action, fades the ground shadow and can mute its clips' sounds. It is the character's
// animation slot, which the character routines attach clips to. Main thread; the blend moves in
// the frame phase.
//
// Its file form (content type "CharacterAnimation"): {"idleClip": asset reference of an
// "anim.clip", "propHold", "propHolds", "massCenter", "shadow", "lighting" (object references),
// "animations": [entries], "provider": a shared entry set (AnimationProvider), "enableAnimationSound", "extraStates": [{"name", "idleClip",
// "animations"}]}; the clips are taken from the open bundles after read (GuiContext::clip). An
// entry's `clip` is the GUID text of its clip asset.
class CharacterAnimation final : public engine::core::Component, public ICharacterAnimationSlot, public IAnimationProvider {
public:
    using ClipPtr = std::shared_ptr<const engine::anim::Clip>;

    // A named alternative idle clip and entry set; falls back on the character's own.
    class State final : public IAnimationProvider {
    public:
        std::string name;
        engine::content::AssetReference idleClip;
        ClipPtr idle;
        std::vector<AnimationData> animations;
        // Set to the character's component when the state is activated.
        const IAnimationProvider* owner = nullptr;

        const std::vector<AnimationData>& providedAnimations() const override { return animations; }
        const IAnimationProvider* fallback() const override { return owner; }
    };

    // Authored.
    engine::content::AssetReference idleClip;
    ClipPtr idle;
    engine::core::ObjectRef<engine::core::SceneObject> propHold;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> propHolds;
    engine::core::ObjectRef<engine::core::SceneObject> massCenter;
    engine::core::ObjectRef<engine::render::SpriteDisplay> shadow;
    engine::core::ObjectRef<engine::core::SceneObject> lighting;
    std::vector<AnimationData> animations;
    // The shared entry set consulted after `animations` (written out in place; the body's builder
    // sets its body type's set over it).
    std::shared_ptr<const AnimationProvider> provider;
    // False: the clip-event handler plays no sound events of this character's clips.
    bool enableAnimationSound = true;
    std::vector<State> extraStates;

    CharacterAnimation() = default;
    // A copy keeps the authored fields; its graph is made when it is enabled.
    CharacterAnimation(const CharacterAnimation& other);
    CharacterAnimation& operator=(const CharacterAnimation&) = delete;

    // --- The slot ---
    std::shared_ptr<const engine::anim::Clip> ResolveClip(configs::CharacterAnimationType type) override;
    AnimationData ResolveAnimation(configs::CharacterAnimationType type) override;
    std::shared_ptr<const engine::anim::Clip> ClipOf(const std::string& clip) override;
    engine::anim::AnimationGraph graph() const override { return graph_; }
    float time() const override;
    // Removes the props, shows the shadow again and replaces the weaker action input with `player`
    // (destroying the player it had); instant: full weight now and the other input silent.
    void Attach(const engine::anim::ClipPlayer& player, bool instant, bool interruptibleByChatter) override;
    engine::core::SceneObject* AddProp(const engine::core::SceneObject& prop, bool root, ObstacleEffectType effect,
                                       std::int32_t propParentIndex) override;
    void RemoveAllProps() override;
    void SuppressEvents(bool suppress) override;
    void HideShadow() override;
    // Removes the props, shows the shadow and fades back to idle; instant: idle at full weight now.
    void FinishCurrent(bool instant) override;
    void Release() override { FinishCurrent(false); }

    // --- Entries ---
    const std::vector<AnimationData>& providedAnimations() const override { return animations; }
    // The component's chain ends here; its shared provider is asked after it (ResolveAnimation).
    const IAnimationProvider* fallback() const override { return nullptr; }

    // Switches to the extra state named `name` (none, or a name no state has: the base state);
    // nothing when it is already current. The idle clip changes at once.
    void SetState(const std::optional<std::string>& name);
    // The active state's name, or none.
    std::optional<std::string> currentStateName() const;
    // Plays the effect of every prop with a CharacterProp part (called by clip events).
    void PlayPropsEffect();
    // Mutes or unmutes the clip-event handler's sounds.
    void SetMuted(bool muted);
    // Rebinds the animation player after the body was rebuilt and, when enabled, builds the graph anew.
    void Refresh();

    bool isIdle() const { return activeAnim_ == 2; }
    bool IsPlayingIdleAnimation() const { return weight0_ == 0 && weight1_ == 0; }
    bool canInterruptByChatter() const { return canInterruptByChatter_; }
    float weight0() const { return weight0_; }
    float weight1() const { return weight1_; }
    int activeAnim() const { return activeAnim_; }
    engine::anim::ClipPlayer anim0() const { return anim0_; }
    engine::anim::ClipPlayer anim1() const { return anim1_; }
    engine::anim::ClipPlayer idlePlayer() const { return anim2Idle_; }
    engine::anim::MixerNode mixer() const { return mixer_; }
    const std::vector<engine::core::ObjectRef<engine::core::SceneObject>>& props() const { return props_; }
    float shadowAlpha() const { return shadowAlpha_; }

    // Advances the blend and the shadow by `dt` seconds (OnFrame does with the frame's length).
    void Step(float dt);

    void OnAfterRead() override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    // The character animation of `object` or below it as a slot that is safe to keep: once the
    // component is destroyed it plays nothing (null when there is none).
    static std::shared_ptr<ICharacterAnimationSlot> SlotOf(engine::core::SceneObject& object);
    // The clip-event handler "PlayPropsEffect"; start-up, once per process.
    static void RegisterClipEvents();

    BOOST_DESCRIBE_CLASS(CharacterAnimation, (), (idleClip, propHold, propHolds, massCenter, shadow, lighting, animations,
                                                  provider, enableAnimationSound, extraStates),
                         (), ())

private:
    void BuildGraph();
    void ConnectIdle();
    void ApplyWeights();
    const ClipPtr& CurrentIdle() const;
    void PlayPropsEffectEvent(const engine::anim::ClipEvent&) { PlayPropsEffect(); }

    engine::anim::AnimationGraph graph_;
    engine::anim::MixerNode mixer_;
    engine::anim::ClipPlayer anim0_, anim1_, anim2Idle_;
    float weight0_ = 0, weight1_ = 0;
    int activeAnim_ = 2;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> props_;
    engine::core::ObjectRef<engine::anim::AnimationPlayer> animator_;
    engine::core::ObjectRef<AnimationEventHandler> animatorEmitter_;
    bool isShadowDirectional_ = false;
    // Index into extraStates, -1: the base state.
    int currentState_ = -1;
    float randomOffset_ = 0;
    float shadowAlpha_ = 1, fullShadowAlpha_ = 1;
    bool shadowTarget_ = true;
    bool canInterruptByChatter_ = true;
};

BOOST_DESCRIBE_STRUCT(CharacterAnimation::State, (), (name, idleClip, animations))

}  // namespace tamrows::client
