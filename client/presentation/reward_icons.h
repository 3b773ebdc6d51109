#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/presentation/item_drop_view.h"
#include "client/kernel/reward_spawn_plan.h"
#include "engine/core/scene_object.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

// Puts planned reward icons on screen (RewardSpawner plans them): each icon is a copy of the
// global content's item drop template, spawned as a screen overlay at its start point and given
// its stack or sprite, reservation, delay, animation, category and fly target, and then activated
// (templates are kept inactive); each planned sound
// plays as a UI sound (a category's own clip, or one clip of the generic item-drop collection).
// The object and component forms start at the object's screen position. Main thread.
class RewardIcons {
public:
    // Shows the plan. With `fixedTarget` every icon flies there; otherwise each icon's target is
    // ItemDropView::GetFlyTarget of its stack, a missing one keeping the previous icon's. Returns
    // the views spawned (none without a template or a screen controller).
    static std::vector<ItemDropView*> Show(const RewardSpawnPlan& plan, ItemDropViewFlyTarget* fixedTarget = nullptr);

    // The core form from an object's screen position over the given reservation (or a new one);
    // the final delay of the plan.
    static float SpawnRewards(const std::vector<configs::ItemStack>& stacks, const engine::core::SceneObject& from,
                              std::shared_ptr<ResourceFake> fake, RewardSpawnAnimation animation);
    static float SpawnRewards(const Inventory::RewardsResponse& response, const engine::core::SceneObject& from,
                              RewardSpawnAnimation animation);
    // From a component's object, or the screen-centre spread (appearing, returning 0) without one.
    static float SpawnRewards(const std::vector<configs::ItemStack>& stacks, const engine::core::Component* from,
                              RewardSpawnAnimation animation);
    // One stack from an object, flying to `target` for every icon when given.
    static void SpawnReward(const configs::ItemStack& stack, const engine::core::SceneObject& from,
                            ItemDropViewFlyTarget* target, RewardSpawnAnimation animation);
    // One stack appearing at the screen centre, flying to `target`.
    static void SpawnReward(const configs::ItemStack& stack, ItemDropViewFlyTarget* target);
    // The list form: each used element view of an item-stack list (`Elements()`, each with its
    // `stack()`) spawns its stack as instant icons from its screen position over the given
    // reservation, and is hidden once its icons are out.
    template <class TList>
    static void SpawnRewards(const TList& list, const std::shared_ptr<ResourceFake>& fake) {
        for (auto* view : list.Elements()) {
            if (view != nullptr) SpawnFromListView(view->stack(), view->Owner(), fake);
        }
    }
    // One element of the list form: its stack from its position, then the view hidden.
    static void SpawnFromListView(const configs::ItemStack& stack, engine::core::SceneObject& view,
                                  const std::shared_ptr<ResourceFake>& fake);
    // `count` icons of one sprite from an object to `target`; the final delay.
    static float SpawnGenericRewardIcons(const engine::core::SceneObject& from, const SpriteReference& icon,
                                         std::int32_t count, ItemDropViewFlyTarget* target, RewardSpawnAnimation animation,
                                         float delay, std::shared_ptr<ResourceFake> fake);
};

}  // namespace tamrows::client
