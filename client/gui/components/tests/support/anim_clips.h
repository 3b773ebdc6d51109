#pragma once

#include <memory>
#include <string>

#include "client/gui/components/ui_animations.h"
#include "engine/anim/clip.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::testing {

// A one-shot clip of `length` seconds that poses nothing.
inline std::shared_ptr<const engine::anim::Clip> OneShot(std::string name, float length) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = std::move(name);
    clip->length = length;
    return clip;
}

// A reference to `clip` played by the UIAnimations on `object` (added when missing).
inline UIAnimationReference ClipOn(engine::core::SceneObject& object, const std::shared_ptr<const engine::anim::Clip>& clip) {
    UIAnimations* animations = object.Get<UIAnimations>();
    if (animations == nullptr) animations = &object.Add<UIAnimations>();
    return animations->AddClip(clip);
}

}  // namespace tamrows::client::testing
