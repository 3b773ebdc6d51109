/*
 * Blends a character's idle clip with two action inputs in one three-input mixer, and drives the
 * shadow, light and props that go with the action. Enabling builds the graph and disabling
 * destroys it; in between, Step moves two stored weights each frame and idle gets what they leave
 * of 1. Routines come in through a slot: they resolve an entry by type, turn its clip text into a
 * clip and attach a player made on the current graph. Attach and FinishCurrent both clear the
 * props and restore the shadow, so props are added and the shadow hidden after attaching.
 */
#include "client/characters_base/motion/character_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_reader.h"
#include "engine/core/object_table.h"
#include "engine/math/global_random.h"

namespace tamrows::client {

namespace {

// A slot kept by a routine or another component: forwards to the component while it lives and
// does nothing once it is gone.
class CharacterAnimationSlotRef final : public ICharacterAnimationSlot {
public:
    explicit CharacterAnimationSlotRef(CharacterAnimation& animation) : animation_(&animation) {}

    std::shared_ptr<const engine::anim::Clip> ResolveClip(configs::CharacterAnimationType type) override {
        CharacterAnimation* a = animation_.Get();
        return a != nullptr ? a->ResolveClip(type) : nullptr;
    }
    AnimationData ResolveAnimation(configs::CharacterAnimationType type) override {
        CharacterAnimation* a = animation_.Get();
        return a != nullptr ? a->ResolveAnimation(type) : AnimationData();
    }
    std::shared_ptr<const engine::anim::Clip> ClipOf(const std::string& clip) override {
        CharacterAnimation* a = animation_.Get();
        return a != nullptr ? a->ClipOf(clip) : nullptr;
    }
    engine::anim::AnimationGraph graph() const override {
        CharacterAnimation* a = animation_.Get();
        return a != nullptr ? a->graph() : engine::anim::AnimationGraph();
    }
    float time() const override {
        CharacterAnimation* a = animation_.Get();
        return a != nullptr ? a->time() : 0.0f;
    }
    void Attach(const engine::anim::ClipPlayer& player, bool instant, bool interruptibleByChatter) override {
        if (CharacterAnimation* a = animation_.Get()) a->Attach(player, instant, interruptibleByChatter);
    }
    engine::core::SceneObject* AddProp(const engine::core::SceneObject& prop, bool root, ObstacleEffectType effect,
                                       std::int32_t propParentIndex) override {
        CharacterAnimation* a = animation_.Get();
        return a != nullptr ? a->AddProp(prop, root, effect, propParentIndex) : nullptr;
    }
    void RemoveAllProps() override {
        if (CharacterAnimation* a = animation_.Get()) a->RemoveAllProps();
    }
    void SuppressEvents(bool suppress) override {
        if (CharacterAnimation* a = animation_.Get()) a->SuppressEvents(suppress);
    }
    void HideShadow() override {
        if (CharacterAnimation* a = animation_.Get()) a->HideShadow();
    }
    void FinishCurrent(bool instant) override {
        if (CharacterAnimation* a = animation_.Get()) a->FinishCurrent(instant);
    }
    void Release() override {
        if (CharacterAnimation* a = animation_.Get()) a->Release();
    }

private:
    // Looked up again in every call, so a kept slot neither owns the component nor holds a bare
    // pointer to it.
    engine::core::ObjectRef<CharacterAnimation> animation_;
};

// Gives null for an empty reference, without a GUI context or while its clip loader is unset.
// OnAfterRead relies on this to leave a clip that is already there in place.
CharacterAnimation::ClipPtr LoadClip(const engine::content::AssetReference& reference) {
    if (reference.guid.empty()) return nullptr;
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->clip) return nullptr;
    return context->clip(reference);
}

}  // namespace

// The runtime members are left at their defaults, so a copy starts in the base state with no graph
// or props. The copied extra states still carry the source's `owner` pointer; SetState overwrites
// it on activation, before ResolveAnimation follows it.
CharacterAnimation::CharacterAnimation(const CharacterAnimation& other)
    : Component(other),
      ICharacterAnimationSlot(),
      IAnimationProvider(),
      idleClip(other.idleClip),
      idle(other.idle),
      propHold(other.propHold),
      propHolds(other.propHolds),
      massCenter(other.massCenter),
      shadow(other.shadow),
      lighting(other.lighting),
      animations(other.animations),
      provider(other.provider),
      enableAnimationSound(other.enableAnimationSound),
      extraStates(other.extraStates) {}

void CharacterAnimation::OnAfterRead() {
    if (ClipPtr loaded = LoadClip(idleClip)) idle = std::move(loaded);
    for (State& state : extraStates) {
        if (ClipPtr loaded = LoadClip(state.idleClip)) state.idle = std::move(loaded);
    }
}

// Taken at creation and not at each enabling, because Step writes the faded product back into
// color.a. With a full alpha of 0.6 and a fade of 0.5 it writes 0.3, which a later reading would
// take for the full value.
void CharacterAnimation::OnCreated() {
    if (const engine::render::SpriteDisplay* s = shadow.Get()) fullShadowAlpha_ = s->color.a;
}

void CharacterAnimation::OnEnabled() {
    randomOffset_ = engine::math::GlobalRandom::Value() * 100.0f;
    animator_ = Owner().FindInChildren<engine::anim::AnimationPlayer>(true);
    if (engine::anim::AnimationPlayer* player = animator_.Get()) {
        AnimationEventHandler* handler = player->Owner().Get<AnimationEventHandler>();
        // Reuses the handler on the player's object if there is one, so enabling again or Refresh
        // does not stack a second one.
        animatorEmitter_ = handler != nullptr ? handler : &player->Owner().Add<AnimationEventHandler>();
    }
    if (const engine::render::SpriteDisplay* s = shadow.Get()) {
        // A shadow with equal x and y scale needs no turning; an uneven one, such as 1.5 by 1,
        // follows the heading in Step. The scale is read only here, so a later change counts from
        // the next enabling.
        isShadowDirectional_ = s->Owner().localScale.x != s->Owner().localScale.y;
    }
    BuildGraph();
}

// Works without an animation player too: the graph and mixer are still made, under the owner's
// name, and only the output is left out.
void CharacterAnimation::BuildGraph() {
    engine::anim::AnimationPlayer* player = animator_.Get();
    graph_ = engine::anim::AnimationGraph::Create(player != nullptr ? player->Owner().name : Owner().name,
                                                  engine::anim::TimeMode::Scaled);
    mixer_ = engine::anim::MixerNode::Create(graph_, 3);
    if (player != nullptr) engine::anim::GraphOutput::Create(graph_, "Output", *player).SetSource(mixer_);
    graph_.Play();
    // Handles from an earlier graph are dropped before ConnectIdle, which would otherwise test and
    // destroy the old idle player.
    anim0_ = anim1_ = anim2Idle_ = {};
    ConnectIdle();
    activeAnim_ = 2;
    weight0_ = weight1_ = 0;
    // ConnectIdle weighted the idle input with whatever weights were left from before. This step
    // of zero length applies the zeroed ones, so idle stands at 1, and places the shadow before
    // the next frame.
    Step(0);
}

// Also runs in the middle of a blend, from SetState, so the input gets its share from the present
// action weights: with 0.7 and 0 the new idle enters at 0.3. Without an idle clip an empty player
// is connected.
void CharacterAnimation::ConnectIdle() {
    if (anim2Idle_.IsValid()) anim2Idle_.Destroy();
    anim2Idle_ = {};
    if (const ClipPtr& clip = CurrentIdle()) {
        anim2Idle_ = engine::anim::ClipPlayer::Create(graph_, clip);
        anim2Idle_.SetFootPlacement(true);
    }
    mixer_.Connect(2, anim2Idle_, 1.0f - weight0_ - weight1_);
}

// An extra state that has no idle clip of its own keeps the base one.
const CharacterAnimation::ClipPtr& CharacterAnimation::CurrentIdle() const {
    if (currentState_ >= 0 && extraStates[static_cast<std::size_t>(currentState_)].idle) {
        return extraStates[static_cast<std::size_t>(currentState_)].idle;
    }
    return idle;
}

void CharacterAnimation::OnDisabled() {
    if (graph_.IsValid()) graph_.Destroy();
    // With the handle cleared, SetState only records the new state, and BuildGraph picks up its
    // idle clip at the next enabling.
    graph_ = {};
}

void CharacterAnimation::OnFrame() { Step(Engine::Clock().frameDuration()); }

void CharacterAnimation::Step(float dt) {
    // A full fade takes 0.2 s: a frame of 0.02 s moves a weight by 0.1, so ten such frames go from
    // 0 to 1.
    const float s = 5.0f * dt;
    switch (activeAnim_) {
    case 0:
        weight0_ += s;
        weight1_ -= s;
        break;
    case 1:
        weight0_ -= s;
        weight1_ += s;
        break;
    default:
        // Back to idle both actions fall together: 0.6 and 0.4 become 0.5 and 0.3 after a step of
        // 0.1, which leaves 0.2 for idle.
        weight0_ -= s;
        weight1_ -= s;
        break;
    }
    // The clamps also keep the two weights from adding up to more than 1, so idle's remainder does
    // not go negative beyond rounding. With input 0 active, 0.95 and 0.02 become 1.05 and -0.08
    // after a step of 0.1, then 1 and 0.
    weight0_ = std::clamp(weight0_, 0.0f, 1.0f);
    weight1_ = std::clamp(weight1_, 0.0f, 1.0f);
    ApplyWeights();

    engine::render::SpriteDisplay* sprite = shadow.Get();
    if (sprite != nullptr) {
        const float target = shadowTarget_ ? 1.0f : 0.0f;
        // The min and max stop the fade exactly on its target instead of stepping past it and
        // back.
        shadowAlpha_ = shadowAlpha_ < target ? std::min(target, shadowAlpha_ + s) : std::max(target, shadowAlpha_ - s);
        sprite->color.a = shadowAlpha_ * fullShadowAlpha_;
    }
    engine::core::SceneObject* centre = massCenter.Get();
    engine::core::SceneObject* light = lighting.Get();
    if (centre != nullptr && sprite != nullptr) {
        engine::core::SceneObject& shadowObject = sprite->Owner();
        // Follows the mass centre across the ground but keeps height 0, so the shadow stays down
        // when the body rises. Local positions are copied, so both objects need parents with the
        // same frame to line up.
        shadowObject.localPosition = {centre->localPosition.x, 0, centre->localPosition.z};
        if (light != nullptr) light->localPosition = centre->localPosition;
        if (isShadowDirectional_) {
            const engine::math::Vector3 right = centre->Rotation() * engine::math::Vector3{1, 0, 0};
            // The angle of the centre's x axis in the ground plane: an axis pointing along z, (0,
            // 0, 1), gives 90 degrees. The 90 about x in the rotation below lays the sprite flat.
            const float heading = std::atan2(right.z, right.x) * 180.0f / std::numbers::pi_v<float>;
            shadowObject.localRotation = engine::math::Quaternion::FromEuler(90, 0, heading);
        }
    }
    if (light != nullptr) light->SetRotation(WorldUtils::RotationFacingCamera());
}

void CharacterAnimation::ApplyWeights() {
    // Attach and FinishCurrent may come before the first graph is built; the stored weights then
    // change without a mixer to receive them.
    if (!mixer_.IsValid()) return;
    mixer_.SetWeight(0, weight0_);
    mixer_.SetWeight(1, weight1_);
    mixer_.SetWeight(2, 1.0f - weight0_ - weight1_);
}

float CharacterAnimation::time() const { return Engine::Clock().time() + randomOffset_; }

void CharacterAnimation::Attach(const engine::anim::ClipPlayer& player, bool instant, bool interruptibleByChatter) {
    RemoveAllProps();
    shadowTarget_ = true;
    canInterruptByChatter_ = interruptibleByChatter;
    // The weaker input gives way, so the newer clip always fades in over whichever is fading out.
    const int input = weight0_ <= weight1_ ? 0 : 1;
    engine::anim::ClipPlayer& replaced = input == 0 ? anim0_ : anim1_;
    // The old player is destroyed while its handle is still held. The comparison covers attaching
    // the player this input already has, which would otherwise be destroyed just before it is
    // connected.
    if (replaced.IsValid() && replaced != player) replaced.Destroy();
    float& weight = input == 0 ? weight0_ : weight1_;
    float& other = input == 0 ? weight1_ : weight0_;
    if (instant) {
        weight = 1;
        other = 0;
    } else {
        weight = 0;
    }
    replaced = player;
    if (mixer_.IsValid()) mixer_.Connect(input, player, weight);
    activeAnim_ = input;
    ApplyWeights();
}

// The action players stay connected so that there is something to fade out from; Attach destroys
// them when it reuses their input.
void CharacterAnimation::FinishCurrent(bool instant) {
    RemoveAllProps();
    shadowTarget_ = true;
    canInterruptByChatter_ = true;
    activeAnim_ = 2;
    if (instant) {
        weight0_ = weight1_ = 0;
        ApplyWeights();
    }
}

// A prop goes to the character's own object when `root` is set or when the chosen hold is gone. A
// filled `propHolds` takes precedence over `propHold`.
engine::core::SceneObject* CharacterAnimation::AddProp(const engine::core::SceneObject& prop, bool root,
                                                       ObstacleEffectType effect, std::int32_t propParentIndex) {
    engine::core::SceneObject* parent = &Owner();
    if (!root) {
        if (propHolds.empty()) {
            if (engine::core::SceneObject* hold = propHold.Get()) parent = hold;
        } else {
            // Out-of-range indices go to the nearest hold: with two holds, 5 picks the second and
            // -1 the first.
            const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(propParentIndex, 0,
                                                                                 static_cast<std::int32_t>(propHolds.size()) - 1));
            if (engine::core::SceneObject* hold = propHolds[index].Get()) parent = hold;
        }
    }
    engine::core::SceneObject& instance = Owner().Table().Instantiate(prop, parent, false);
    // A skinned prop brings its own bones under a player that is already bound, so the player has
    // to look up its targets again.
    if (!instance.FindAllInChildren<engine::render::SkinnedMeshDisplay>(true).empty()) {
        if (engine::anim::AnimationPlayer* player = animator_.Get()) player->Rebind();
    }
    if (CharacterProp* part = instance.Get<CharacterProp>()) part->Init(effect, &Owner());
    props_.emplace_back(&instance);
    // The pointer is good at most until the next Attach, FinishCurrent or RemoveAllProps, which
    // destroy the instance.
    return &instance;
}

void CharacterAnimation::RemoveAllProps() {
    for (const auto& prop : props_) {
        if (engine::core::SceneObject* object = prop.Get()) engine::core::Destroy(object);
    }
    props_.clear();
}

void CharacterAnimation::PlayPropsEffect() {
    for (const auto& prop : props_) {
        engine::core::SceneObject* object = prop.Get();
        if (object == nullptr) continue;
        if (CharacterProp* part = object->Get<CharacterProp>()) part->PlayEffect();
    }
}

void CharacterAnimation::SuppressEvents(bool suppress) {
    // The flag stays on the player: neither Attach nor FinishCurrent clears it, so whoever sets it
    // has to reset it.
    if (engine::anim::AnimationPlayer* player = animator_.Get()) player->suppressEvents = suppress;
}

void CharacterAnimation::HideShadow() {
    // Only the target changes; Step does the fading. The next Attach or FinishCurrent brings the
    // shadow back.
    if (shadow) shadowTarget_ = false;
}

void CharacterAnimation::SetMuted(bool muted) {
    if (AnimationEventHandler* handler = animatorEmitter_.Get()) handler->IsMuted = muted;
}

// Going through disabling and enabling finds the player under the object afresh, and cuts off a
// running action: the weights return to 0 and idle to 1. Clip players made before it belong to the
// destroyed graph.
void CharacterAnimation::Refresh() {
    if (engine::anim::AnimationPlayer* player = animator_.Get()) player->Rebind();
    if (!ActiveAndEnabled()) return;
    OnDisabled();
    OnEnabled();
}

void CharacterAnimation::SetState(const std::optional<std::string>& name) {
    int found = -1;
    if (name) {
        for (std::size_t i = 0; i < extraStates.size(); ++i) {
            // The first match wins when two states share a name.
            if (extraStates[i].name == *name) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    if (found == currentState_) return;
    currentState_ = found;
    // Lets entries the state lacks be looked up in the component's own list, so it has to be set
    // before the next ResolveAnimation.
    if (found >= 0) extraStates[static_cast<std::size_t>(found)].owner = this;
    if (!graph_.IsValid()) return;
    // Compares the clips themselves, so a state with the same idle clip, or with none, lets the
    // running idle go on without a restart.
    if (CurrentIdle().get() != anim2Idle_.GetClip()) ConnectIdle();
}

std::optional<std::string> CharacterAnimation::currentStateName() const {
    if (currentState_ < 0) return std::nullopt;
    return extraStates[static_cast<std::size_t>(currentState_)].name;
}

// The first set with an entry wins: the active state, then the component's list (the state's
// fallback), then the shared provider.
AnimationData CharacterAnimation::ResolveAnimation(configs::CharacterAnimationType type) {
    const IAnimationProvider* chain = this;
    if (currentState_ >= 0) chain = &extraStates[static_cast<std::size_t>(currentState_)];
    for (; chain != nullptr; chain = chain->fallback()) {
        if (const AnimationData* entry = AnimationProvider::Choose(type, chain->providedAnimations())) return *entry;
    }
    if (const AnimationData* entry = AnimationProvider::ResolveAnimation(type, provider.get())) return *entry;
    // The last resort is the base idle clip, even while an extra state with its own idle is
    // active.
    AnimationData fallbackEntry;
    // The entry names the idle clip the way ClipOf finds it again.
    if (const ClipPtr& clip = idle) fallbackEntry.clip = idleClip.guid.empty() ? clip->name : idleClip.guid;
    return fallbackEntry;
}

std::shared_ptr<const engine::anim::Clip> CharacterAnimation::ClipOf(const std::string& clip) {
    // Has to come first: an idle clip without an asset reference has an empty GUID, which an empty
    // text would match below.
    if (clip.empty()) return nullptr;
    if (idle && (clip == idleClip.guid || clip == idle->name)) return idle;
    for (const State& state : extraStates) {
        if (state.idle && (clip == state.idleClip.guid || clip == state.idle->name)) return state.idle;
    }
    // Any other text is taken as a GUID; a name is recognised only for the idle clips above.
    return LoadClip({clip, ""});
}

std::shared_ptr<const engine::anim::Clip> CharacterAnimation::ResolveClip(configs::CharacterAnimationType type) {
    return ClipOf(ResolveAnimation(type).clip);
}

std::shared_ptr<ICharacterAnimationSlot> CharacterAnimation::SlotOf(engine::core::SceneObject& object) {
    CharacterAnimation* animation = object.FindInChildren<CharacterAnimation>(true);
    if (animation == nullptr) return nullptr;
    return std::make_shared<CharacterAnimationSlotRef>(*animation);
}

void CharacterAnimation::RegisterClipEvents() {
    // Registers the private overload-like wrapper that accepts the event argument, since
    // PlayPropsEffect itself takes none.
    engine::anim::ClipEvents::Handler("PlayPropsEffect", &CharacterAnimation::PlayPropsEffectEvent);
}

}  // namespace tamrows::client

namespace engine::content {

// Null clears the provider, any other non-object warns and keeps what was there, and an object
// replaces it whole.
void FieldCodec<std::shared_ptr<const tamrows::client::AnimationProvider>>::Read(
    const boost::json::value& json, std::shared_ptr<const tamrows::client::AnimationProvider>& out, ReadContext& context) {
    if (json.is_null()) {
        out = nullptr;
        return;
    }
    if (!json.is_object()) {
        context.Warn("expected an object of animation entries or null; keeping the default");
        return;
    }
    // Reads into a new object and hands it over afterwards: the field points to a const set that
    // others may share, so it is not changed in place.
    auto provider = std::make_shared<tamrows::client::AnimationProvider>();
    ReadValue(json, *provider, context);
    out = std::move(provider);
}

}  // namespace engine::content
