#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/gui/core/bundler_image_utils.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client {

enum class AnimationFlags : std::int32_t { None = 0, SpawnPropInRoot = 1, HideShadow = 2 };
BOOST_DESCRIBE_ENUM(AnimationFlags, None, SpawnPropInRoot, HideShadow)

// One animation of a body type: its clip, length, prop and flags.
struct AnimationData {
    configs::CharacterAnimationType type = configs::CharacterAnimationType::None;
    // The clip asset's name.
    std::string clip;
    float duration = 0;
    std::int32_t propHoldIndex = 0;
    ObjectTemplateReference prop;
    float propAppear = 0, propDisappear = 0;
    AnimationFlags flags = AnimationFlags::None;

    // Whether any of `mask` is set.
    bool HasFlag(AnimationFlags mask) const {
        return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(mask)) != 0;
    }
};
BOOST_DESCRIBE_STRUCT(AnimationData, (), (type, clip, duration, propHoldIndex, prop, propAppear, propDisappear, flags))

// The animations of one body type, with a provider to fall back on. Its file form (a character's
// `provider`, a body type's `animations`) is the object {"gender", "fallback", "allAnimations"},
// `fallback` again such an object or null.
struct AnimationProvider {
    configs::AvatarBody::Gender gender = configs::AvatarBody::Gender::Any;
    std::shared_ptr<const AnimationProvider> fallback;
    std::vector<AnimationData> allAnimations;

    // An entry of `type`, chosen uniformly among the provider's (the k-th match replaces the
    // choice with probability 1/k, drawn from the engine's global random generator); without one
    // the fallback chain is asked in turn. Null when none has one, and when the chain comes back to
    // a provider already asked. Main thread.
    static const AnimationData* ResolveAnimation(configs::CharacterAnimationType type, const AnimationProvider* provider);
    // One of the entries of `type` in `entries`, chosen the same way; null when there is none.
    static const AnimationData* Choose(configs::CharacterAnimationType type, const std::vector<AnimationData>& entries);
};
BOOST_DESCRIBE_STRUCT(AnimationProvider, (), (gender, fallback, allAnimations))

}  // namespace tamrows::client

namespace engine::content {
// A shared entry set written out in place: an object of its fields (null: none). Defined with the
// character animation, whose readers it serves (its entries' props are object templates).
template <>
struct FieldCodec<std::shared_ptr<const tamrows::client::AnimationProvider>> {
    static void Read(const boost::json::value& json, std::shared_ptr<const tamrows::client::AnimationProvider>& out,
                     ReadContext& context);
};
}  // namespace engine::content
