#include "client/kernel/reward_spawn_plan.h"

#include <algorithm>

#include "client/kernel/engine_seams.h"

namespace tamrows::client {

using configs::ItemStack;

const ItemCategoryParameters ItemCategoryParameters::Empty{};

std::function<const ItemCategoryParameters&(const ItemStack&)>& RewardSpawner::GetCategory() {
    static std::function<const ItemCategoryParameters&(const ItemStack&)> lookup =
        [](const ItemStack&) -> const ItemCategoryParameters& { return ItemCategoryParameters::Empty; };
    return lookup;
}

float RewardSpawner::SpawnRewards(const std::vector<ItemStack>& stacks, engine::math::Vector2 screenPoint,
                                  std::shared_ptr<ResourceFake> fake, RewardSpawnAnimation animation, RewardSpawnPlan& plan) {
    if (!fake) fake = std::make_shared<ResourceFake>(stacks);
    RewardAnimationParams parameters{screenPoint, -1, false, animation, fake};
    std::vector<ItemStack> ordered = stacks;
    std::stable_sort(ordered.begin(), ordered.end(), [](const ItemStack& a, const ItemStack& b) {
        return GetCategory()(a).order < GetCategory()(b).order;
    });
    for (const ItemStack& stack : ordered) SpawnReward(stack, parameters, plan);
    return parameters.delay;
}

void RewardSpawner::SpawnRewards(const std::vector<ItemStack>& stacks, engine::math::Vector2 screenCentre,
                                 std::shared_ptr<ResourceFake> fake, RewardSpawnPlan& plan) {
    if (!fake) fake = std::make_shared<ResourceFake>(stacks);
    const auto n = static_cast<float>(fake->resources()->size());
    const float w = screenCentre.x / 6;
    RewardAnimationParams parameters{{screenCentre.x - w * (n - 1) / 2, screenCentre.y}, -1, true,
                                     RewardSpawnAnimation::Appear, fake};
    for (const ItemStack& stack : stacks) {
        SpawnReward(stack, parameters, plan);
        parameters.screenPos.x += w;
    }
}

void RewardSpawner::SpawnReward(const ItemStack& stack, RewardAnimationParams& parameters, RewardSpawnPlan& plan) {
    const ItemCategoryParameters& category = GetCategory()(stack);
    const auto spawn = [&](const ItemStack& carried) {
        plan.icons.push_back(RewardIconPlan{carried, parameters.screenPos, parameters.delay, parameters.animation,
                                            parameters.fake, &category});
    };
    if (parameters.animation != RewardSpawnAnimation::Drop && parameters.animation != RewardSpawnAnimation::DropCasbhackChest) {
        spawn(stack);
        return;
    }
    const std::int32_t frame = Engine::Clock().frameCount();
    if (lastRewardSpawnFrame != frame && category.customDropSound) {
        lastRewardSpawnFrame = frame;
        plan.sounds.push_back(category.customDropSound);
    } else {
        lastRewardSpawnFrame = frame;
        plan.sounds.push_back(std::nullopt);
    }
    const auto thresholds = category.iconAmountByResourceAmount;
    const std::int64_t n = 1 + std::count_if(thresholds.begin(), thresholds.end(), [&](std::int32_t t) { return t < stack.amount; });
    for (std::int64_t i = 1; i <= n; ++i) {
        if (parameters.delay < 0) {
            parameters.delay = 0;
        } else {
            parameters.delay += i == 1 ? category.cooldownGroup : category.cooldownItem;
        }
        const std::int64_t amount = static_cast<std::int64_t>(stack.amount);
        spawn(stack.WithAmount(static_cast<std::int32_t>(i * amount / n - (i - 1) * amount / n)));
    }
}

}  // namespace tamrows::client
