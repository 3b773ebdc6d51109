#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <optional>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/kernel/resource_fake_system.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/profile/special_reward.h"

namespace tamrows::client {

// One flying reward icon, a component on a screen overlay: after its delay it appears (drops
// sideways, pops up, or not at all), optionally trails particles, then flies along the drop
// configuration's curves to its fly target (or straight up off the screen), releases its
// reference on the reservation, pokes the target and destroys itself. It releases that reference
// exactly once, on landing or when it is destroyed before. Main thread, stepped once per frame.
class ItemDropView final : public engine::core::Component {
public:
    // Authored: the icon graphic and the amount label.
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> text;

    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;
    std::shared_ptr<ResourceFake> fake;
    configs::ItemStack stack;
    float delay = 0;
    std::int32_t count = 0;
    RewardSpawnAnimation dropAnimation = RewardSpawnAnimation::Drop;
    // Completed with true when the view is disposed, when present.
    std::optional<korv::TaskCompletionSource<bool>> arrivedTcs;
    const ItemCategoryParameters* categoryParameters = &ItemCategoryParameters::Empty;

    // A stack's icon: the count is its amount, the sprite its icon; then the stack is kept.
    void SetData(const configs::ItemStack& stack, std::shared_ptr<ResourceFake> fake, float delay,
                 RewardSpawnAnimation animation, ItemDropViewFlyTarget* target, const ItemCategoryParameters* category);
    // A sprite's icon: one reference is added to the reservation when given, the sprite loads into
    // the icon; the empty stack; no category gives the empty one.
    void SetData(const SpriteReference& sprite, std::shared_ptr<ResourceFake> fake, float delay,
                 RewardSpawnAnimation animation, ItemDropViewFlyTarget* target, const ItemCategoryParameters* category);

    // Where an icon of the stack flies: the top screen's own target when it offers one, else, with
    // the main screen on the stack, its counter for the stack's type (a package is expanded
    // first); none otherwise.
    static ItemDropViewFlyTarget* GetFlyTarget(const configs::ItemStack& stack);
    // The target of a special reward by its type (none without the main screen).
    static ItemDropViewFlyTarget* GetSpecialFlyTarget(SpecialRewardType type, const ISpecialReward* reward,
                                                      const configs::ItemStack& stack);

    // Once: releases the reservation reference (when still held), completes arrivedTcs, destroys
    // the icon's object.
    void Dispose();
    bool disposed() const { return disposed_; }
    // Shows the amount label with the carried amount (empty below 1).
    void ShowAmountText();
    // The end of the flight: releases the reservation reference, pokes the target when it still
    // exists, then disposes.
    void Land();

    // Finds the icon graphic and the amount label among its children when they are not set or
    // are not its own (a copy made in code keeps its template's references).
    void OnCreated() override;
    void OnStart() override;
    void OnDestroying() override;

private:
    void FindOwnParts();
    engine::loop::RoutineTask Life();
    void Release();

    engine::loop::RoutineHandle life_;
    bool disposed_ = false;
};

BOOST_DESCRIBE_STRUCT(ItemDropView, (), (icon, text))

}  // namespace tamrows::client
