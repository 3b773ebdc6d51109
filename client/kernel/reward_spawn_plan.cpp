/*
 * Turns stacks into a list of icons and sounds without drawing or playing them. The stack
 * overloads fill in missing arguments, such as a reservation or the screen centre, and end in the
 * SpawnReward that takes RewardAnimationParams, which appends to the plan and moves the delay on
 * for the next stack. Generic icons bypass it. Calls within one frame share lastRewardSpawnFrame,
 * so their order decides which drop gets its category's sound.
 */
#include "client/kernel/reward_spawn_plan.h"

#include <algorithm>

#include "client/kernel/engine_seams.h"

namespace tamrows::client {

using configs::ItemStack;

const ItemCategoryParameters ItemCategoryParameters::Empty{};

namespace {

// Whether this is the first drop sound decision of the engine frame; remembers the frame.
bool FirstDropSoundOfFrame() {
    // Asking uses up the frame's one chance: at frame 120 the first call answers true and a second
    // false, whichever method asks.
    const std::int32_t frame = Engine::Clock().frameCount();
    const bool first = RewardSpawner::lastRewardSpawnFrame != frame;
    RewardSpawner::lastRewardSpawnFrame = frame;
    return first;
}

}  // namespace

// Handed out by reference so that assigning to it installs another lookup. What a lookup returns
// must outlive the plans, because icons keep a pointer to it.
std::function<const ItemCategoryParameters&(const ItemStack&)>& RewardSpawner::GetCategory() {
    static std::function<const ItemCategoryParameters&(const ItemStack&)> lookup =
        [](const ItemStack&) -> const ItemCategoryParameters& { return ItemCategoryParameters::Empty; };
    return lookup;
}

std::function<engine::math::Vector2()>& RewardSpawner::ScreenCentre() {
    static std::function<engine::math::Vector2()> centre = [] { return engine::math::Vector2{}; };
    return centre;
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
    // With two stacks of two drop icons each, cooldownGroup 0.5 and cooldownItem 0.1, the icons
    // start at 0, 0.1, 0.6 and 0.7, and 0.7 is returned.
    return parameters.delay;
}

void RewardSpawner::SpawnRewards(const std::vector<ItemStack>& stacks, engine::math::Vector2 screenCentre,
                                 std::shared_ptr<ResourceFake> fake, RewardSpawnPlan& plan) {
    if (!fake) fake = std::make_shared<ResourceFake>(stacks);
    const auto n = static_cast<float>(fake->resources()->size());
    const float w = screenCentre.x / 6;
    // For a centre x of 960 and three entries, w is 160 and the icons stand at 800, 960 and 1120.
    // Appear leaves the delay alone, so these icons all carry -1.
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
        plan.icons.push_back(RewardIconPlan{carried, nullptr, parameters.screenPos, parameters.delay,
                                            parameters.animation, parameters.fake, &category});
    };
    if (parameters.animation != RewardSpawnAnimation::Drop && parameters.animation != RewardSpawnAnimation::DropCasbhackChest) {
        spawn(stack);
        return;
    }
    // Only the first drop of a frame may play the category's own sound; the others play a generic clip.
    plan.sounds.push_back(FirstDropSoundOfFrame() ? category.customDropSound : std::nullopt);
    const auto thresholds = category.iconAmountByResourceAmount;
    // The comparison is strict: with thresholds 10 and 50, an amount of 50 gives two icons and 51
    // gives three.
    const std::int64_t n = 1 + std::count_if(thresholds.begin(), thresholds.end(), [&](std::int32_t t) { return t < stack.amount; });
    for (std::int64_t i = 1; i <= n; ++i) {
        // A negative delay marks the start of the sequence, so the very first icon starts at 0
        // without cooldownGroup.
        if (parameters.delay < 0) {
            parameters.delay = 0;
        } else {
            parameters.delay += i == 1 ? category.cooldownGroup : category.cooldownItem;
        }
        // Each icon takes the difference of two running totals, so rounding loses nothing: 10 over
        // three icons gives 3, 3 and 4. The products are 64-bit because i times a large amount can
        // overflow 32 bits.
        const std::int64_t amount = static_cast<std::int64_t>(stack.amount);
        spawn(stack.WithAmount(static_cast<std::int32_t>(i * amount / n - (i - 1) * amount / n)));
    }
}

float RewardSpawner::SpawnRewards(const Inventory::RewardsResponse& response, engine::math::Vector2 screenPoint,
                                  RewardSpawnAnimation animation, RewardSpawnPlan& plan) {
    return SpawnRewards(response.rewards, screenPoint, nullptr, animation, plan);
}

void RewardSpawner::SpawnRewards(const Inventory::RewardsResponse& response, RewardSpawnPlan& plan) {
    SpawnRewards(response.rewards, nullptr, plan);
}

void RewardSpawner::SpawnRewards(const std::vector<ItemStack>& stacks, std::shared_ptr<ResourceFake> fake,
                                 RewardSpawnPlan& plan) {
    SpawnRewards(stacks, ScreenCentre()(), std::move(fake), plan);
}

float RewardSpawner::SpawnRewards(const std::vector<ItemStack>& stacks, std::optional<engine::math::Vector2> sourcePoint,
                                  RewardSpawnAnimation animation, RewardSpawnPlan& plan) {
    if (!sourcePoint) {
        SpawnRewards(stacks, nullptr, plan);
        return 0;
    }
    return SpawnRewards(stacks, *sourcePoint, nullptr, animation, plan);
}

void RewardSpawner::SpawnReward(const ItemStack& stack, engine::math::Vector2 screenPoint, RewardSpawnAnimation animation,
                                RewardSpawnPlan& plan) {
    // Fresh parameters mean that separate calls do not queue behind one another; the first drop
    // icon of each starts at 0.
    RewardAnimationParams parameters{screenPoint, -1, false, animation, std::make_shared<ResourceFake>(stack)};
    SpawnReward(stack, parameters, plan);
}

void RewardSpawner::SpawnReward(const ItemStack& stack, RewardSpawnAnimation animation, RewardSpawnPlan& plan) {
    SpawnReward(stack, ScreenCentre()(), animation, plan);
}

float RewardSpawner::SpawnGenericRewardIcons(engine::math::Vector2 screenPoint, std::shared_ptr<const AssetReference<Sprite>> icon,
                                             std::int32_t count, RewardSpawnAnimation animation, float delay,
                                             std::shared_ptr<ResourceFake> fake, RewardSpawnPlan& plan) {
    if (FirstDropSoundOfFrame()) plan.sounds.push_back(std::nullopt);
    for (std::int32_t i = 0; i < count; ++i) {
        plan.icons.push_back(RewardIconPlan{ItemStack::None, icon, screenPoint, delay, animation, fake, &ItemCategoryParameters::Empty});
        delay += 0.2f;
    }
    // This is the start for a following icon, not that of the last one: from 0.5, three icons
    // start at 0.5, 0.7 and 0.9, and 1.1 is returned.
    return delay;
}

}  // namespace tamrows::client
