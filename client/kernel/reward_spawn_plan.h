#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/resource_fake_system.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/asset_reference.h"
#include "shared/economy/inventory.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {
class ExpeditionItem;
class ExpeditionNode;
}  // namespace tamrows::configs

namespace tamrows::client {

// How reward icons appear.
enum class RewardSpawnAnimation : std::int32_t { Drop = 0, Appear = 1, Instant = 2, InstantDrop = 3, DropCasbhackChest = 4 };

// The drop feel of one category of rewards: its sort order, the amounts above which a stack
// drops one more icon (ascending), the icons' scale range, the delays before the first icon of a
// stack and between its icons, its own drop sound (a clip asset's GUID text), and its particles:
// a type (0: none), a burst after the spawn animation and the seconds between trail particles.
struct ItemCategoryParameters {
    std::int32_t order = 0;
    std::vector<std::int32_t> iconAmountByResourceAmount;
    FloatRange scale{1, 1};
    float cooldownGroup = 0;
    float cooldownItem = 0;
    std::optional<std::string> customDropSound;
    std::int32_t particleType = 0;
    std::int32_t particleInitialCount = 0;
    float particlePeriod = 0;

    // The category of icons without a stack.
    static const ItemCategoryParameters Empty;
};

// One icon to spawn: what it carries (a stack, or for a generic icon only a sprite), where it
// starts, its start delay, how it appears, the reservation it holds and its drop category. An item
// drop view turns it into an icon and finds the HUD element it flies to.
struct RewardIconPlan {
    configs::ItemStack stack;
    std::shared_ptr<const AssetReference<Sprite>> sprite;
    engine::math::Vector2 screenPos;
    float delay = 0;
    RewardSpawnAnimation animation = RewardSpawnAnimation::Drop;
    std::shared_ptr<ResourceFake> fake;
    const ItemCategoryParameters* category = nullptr;
};

// The icons and sounds of one spawn call, in order. A sound is a category's custom clip, or none
// for one clip of the generic item-drop collection.
struct RewardSpawnPlan {
    std::vector<RewardIconPlan> icons;
    std::vector<std::optional<std::string>> sounds;
};

// The state a spawn sequence passes from stack to stack.
struct RewardAnimationParams {
    engine::math::Vector2 screenPos;
    // The start delay of the next icon; -1 before the first icon.
    float delay = -1;
    bool instant = false;
    RewardSpawnAnimation animation = RewardSpawnAnimation::Drop;
    std::shared_ptr<ResourceFake> fake;
};

// Plans the flying reward icons of a reward: where each starts, when, with how much of the stack
// and which reservation, and which drop sound plays. Main thread only; the frame counter is the
// engine clock's.
class RewardSpawner {
public:
    // The drop category of a stack (by default the empty category); installed by the content layer.
    static std::function<const ItemCategoryParameters&(const configs::ItemStack&)>& GetCategory();
    // The centre of the screen in pixels; installed by the engine layer ((0, 0) until then).
    static std::function<engine::math::Vector2()>& ScreenCentre();

    // The core form: without a reservation one is made over the stacks; the stacks go in the order
    // of their categories (stable) from the point. Returns the start delay of the last drop icon
    // (-1 when only appearing icons were planned).
    static float SpawnRewards(const std::vector<configs::ItemStack>& stacks, engine::math::Vector2 screenPoint,
                              std::shared_ptr<ResourceFake> fake, RewardSpawnAnimation animation, RewardSpawnPlan& plan);
    // The screen-centre spread: the stacks, in the given order, appear side by side around the
    // centre, w = centre.x / 6 apart, over the given reservation or a new one.
    static void SpawnRewards(const std::vector<configs::ItemStack>& stacks, engine::math::Vector2 screenCentre,
                             std::shared_ptr<ResourceFake> fake, RewardSpawnPlan& plan);
    // One stack of a sequence: one icon for the appearing animations; for the drop animations the
    // drop sound and 1 + (thresholds below the amount) icons whose amounts add up to the stack's,
    // each later by cooldownGroup (first of a stack) or cooldownItem (the others).
    static void SpawnReward(const configs::ItemStack& stack, RewardAnimationParams& parameters, RewardSpawnPlan& plan);

    // The core form over a reward response's stacks, with a new reservation.
    static float SpawnRewards(const Inventory::RewardsResponse& response, engine::math::Vector2 screenPoint,
                              RewardSpawnAnimation animation, RewardSpawnPlan& plan);
    // The screen-centre spread of a reward response's stacks, with a new reservation.
    static void SpawnRewards(const Inventory::RewardsResponse& response, RewardSpawnPlan& plan);
    // The screen-centre spread around ScreenCentre, over the given reservation or a new one.
    static void SpawnRewards(const std::vector<configs::ItemStack>& stacks, std::shared_ptr<ResourceFake> fake,
                             RewardSpawnPlan& plan);
    // The form for a source object that may be missing (a component's object): from its point with
    // the animation over a new reservation, returning the core form's delay; without one the
    // screen-centre spread (appearing), returning 0.
    static float SpawnRewards(const std::vector<configs::ItemStack>& stacks, std::optional<engine::math::Vector2> sourcePoint,
                              RewardSpawnAnimation animation, RewardSpawnPlan& plan);
    // One stack from a point, over a new reservation of that stack.
    static void SpawnReward(const configs::ItemStack& stack, engine::math::Vector2 screenPoint,
                            RewardSpawnAnimation animation, RewardSpawnPlan& plan);
    // One stack from the screen centre, over a new reservation of that stack.
    static void SpawnReward(const configs::ItemStack& stack, RewardSpawnAnimation animation, RewardSpawnPlan& plan);

    // The expedition items a node hands out, from a point; nothing for a count below 1. The node's
    // own non-empty item drops `count` (always Drop); then, in the expedition's node order, every
    // wrapper node that produces a non-empty item, wraps this node and has a progress of at least
    // `count` gives `count` of its item with the animation. Each stack has a reservation of its own.
    static void SpawnRewards(const configs::ExpeditionNode& node, engine::math::Vector2 screenPoint, std::int32_t count,
                             RewardSpawnAnimation animation, RewardSpawnPlan& plan);
    // The node's own non-empty expedition item; else that of the first wrapper of its expedition
    // that produces a non-empty item and wraps it; else null.
    static const configs::ExpeditionItem* GetExpeditionItemOrGroup(const configs::ExpeditionNode& node);

    // `count` icons of one sprite without a stack, from a point, holding the given reservation (or
    // none) with the empty category: the first at `delay`, each next 0.2 s later; one generic drop
    // sound unless a drop sound was already decided this frame. Returns delay + 0.2 * count.
    static float SpawnGenericRewardIcons(engine::math::Vector2 screenPoint, std::shared_ptr<const AssetReference<Sprite>> icon,
                                         std::int32_t count, RewardSpawnAnimation animation, float delay,
                                         std::shared_ptr<ResourceFake> fake, RewardSpawnPlan& plan);

    // The engine frame of the last drop sound decision.
    static inline std::int32_t lastRewardSpawnFrame = -1;
};

}  // namespace tamrows::client
