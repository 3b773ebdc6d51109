#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/kernel/reward_spawn_plan.h"
#include "engine/loop/routine.h"
#include "engine/math/curve.h"
#include "shared/profile/value_range.h"

namespace tamrows::client {

class ItemDropView;

// How a flying reward icon appears before its flight: a routine that animates the icon's local
// position and scale, stepped once per frame. Neither animation sets a final value at the end of
// its time: the last frame shown is the last one inside it.
class ItemAppearAnimationBase {
public:
    virtual ~ItemAppearAnimationBase() = default;
    // The routine for `icon` with the icon scale `scale`; `icon` must outlive it.
    virtual std::shared_ptr<engine::loop::Routine> Animate(ItemDropView& icon, float scale) const = 0;
};

// The sideways drop: the icon travels `distance` along a direction within angleRandomization
// degrees of straight right (Right) or of a random side (LeftOrRight), at half height, while
// dropGravity × gravityDistance moves it vertically and the scale curves squash it.
struct ItemDropAnimationConfig final : ItemAppearAnimationBase {
    enum class Direction : std::int32_t { LeftOrRight = 0, Right = 1 };

    Direction direction = Direction::LeftOrRight;
    engine::math::Curve dropForward{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
    engine::math::Curve dropGravity = engine::math::Curve::Constant(0);
    engine::math::Curve dropScaleX = engine::math::Curve::Constant(1);
    engine::math::Curve dropScaleY = engine::math::Curve::Constant(1);
    FloatRange distance{100, 150};
    FloatRange gravityDistance{50, 100};
    float angleRandomization = 10;
    float dropTime = 0.5f;

    std::shared_ptr<engine::loop::Routine> Animate(ItemDropView& icon, float scale) const override;

    BOOST_DESCRIBE_NESTED_ENUM(Direction, LeftOrRight, Right)
};

// The pop-up in place: the icon shows its amount and scales by appearScale over appearTime.
struct ItemAppearAnimationConfig final : ItemAppearAnimationBase {
    engine::math::Curve appearScale = engine::math::Curve::Constant(1);
    float appearTime = 0.5f;

    std::shared_ptr<engine::loop::Routine> Animate(ItemDropView& icon, float scale) const override;
};

// The drop configuration of the flying reward icons: the spawn animations, the flight curves
// over normalised time (progress along x and y, scale, opacity) and its duration, and the scale
// pulse of a target an icon lands on (over seconds).
struct ItemDropViewConfig {
    ItemDropAnimationConfig defaultDrop;
    ItemDropAnimationConfig cashbackChestDrop;
    ItemAppearAnimationConfig appear;
    engine::math::Curve collectX{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
    engine::math::Curve collectY{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
    engine::math::Curve collectScale = engine::math::Curve::Constant(1);
    engine::math::Curve collectOpacity = engine::math::Curve::Constant(1);
    float collectTime = 0.5f;
    engine::math::Curve targetScale{{{0, 1, 0, 0}, {0.1f, 1.2f, 0, 0}, {0.25f, 1, 0, 0}}};

    // The spawn animation of an appearance: Appear the pop-up, Instant none, DropCasbhackChest
    // the cashback drop, any other the default drop; showText only for InstantDrop.
    const ItemAppearAnimationBase* GetRewardSpawnAnimation(RewardSpawnAnimation animation, bool& showText) const;
};

}  // namespace tamrows::client
