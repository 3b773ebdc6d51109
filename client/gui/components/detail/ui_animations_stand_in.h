#pragma once

// A stand-in for the UI animation component until it is part of the library: the same names and
// the members the lists use (a clip reference played as a one-shot, and the playback that
// completes when the clip's length has passed in scaled time, when a newer one-shot starts or when
// the component stops being active and enabled). It poses nothing.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "engine/anim/clip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

class UIAnimations;

// The handle of one one-shot play; the default value stands for a play that never started.
class AnimationPlayback {
public:
    AnimationPlayback() = default;
    AnimationPlayback(UIAnimations* owner, int clipIndex, std::int64_t request)
        : animations(owner), index(clipIndex), requestTime(request) {}

    engine::core::ObjectRef<UIAnimations> animations;
    int index = 0;
    std::int64_t requestTime = 0;

    inline bool IsCompleted() const;
    inline void Stop();
};

// Plays one-shot clips of its object, addressed by index in `animations`.
class UIAnimations final : public engine::core::Component {
public:
    std::vector<std::shared_ptr<const engine::anim::Clip>> animations;

    AnimationPlayback PlayTrigger(const std::shared_ptr<const engine::anim::Clip>& clip, float speed = 1) {
        const auto it = std::find(animations.begin(), animations.end(), clip);
        if (clip == nullptr || clip->loop || it == animations.end()) return {};
        const GuiContext* context = GuiContext::Existing();
        playingIndex_ = static_cast<int>(it - animations.begin());
        playRequestTime_ = context != nullptr ? static_cast<std::int64_t>(context->clock().frameCounter) : 0;
        const double now = context != nullptr ? context->clock().frameTimeDouble : 0;
        endTime_ = now + clip->length / std::max(speed, 1e-6f);
        return AnimationPlayback(this, playingIndex_, playRequestTime_);
    }
    void StopPlayTrigger() { playingIndex_ = -1; }
    bool IsPlaying(int animationIndex, std::int64_t requestTime) const {
        if (animationIndex != playingIndex_ || requestTime != playRequestTime_ || !ActiveAndEnabled()) return false;
        const GuiContext* context = GuiContext::Existing();
        return context != nullptr && context->clock().frameTimeDouble < endTime_;
    }
    void OnDisabled() override { playingIndex_ = -1; }

private:
    int playingIndex_ = -1;
    std::int64_t playRequestTime_ = -1;
    double endTime_ = 0;
};

bool AnimationPlayback::IsCompleted() const {
    const UIAnimations* owner = animations.Get();
    return owner == nullptr || !owner->IsPlaying(index, requestTime);
}

void AnimationPlayback::Stop() {
    if (UIAnimations* owner = animations.Get(); owner != nullptr && !IsCompleted()) owner->StopPlayTrigger();
}

// One clip of one UIAnimations component.
struct UIAnimationReference {
    engine::core::ObjectRef<UIAnimations> animations;
    std::shared_ptr<const engine::anim::Clip> clip;

    float length() const { return clip ? clip->length : 0; }
    bool IsValid() const { return animations.Get() != nullptr && clip != nullptr; }
    // The default playback when the component or clip is missing or the component is not active
    // and enabled.
    AnimationPlayback Play(bool /*stopLooping*/ = false, float speed = 1) {
        UIAnimations* owner = animations.Get();
        if (owner == nullptr || clip == nullptr || !owner->ActiveAndEnabled()) return {};
        return owner->PlayTrigger(clip, speed);
    }
};

}  // namespace tamrows::client
