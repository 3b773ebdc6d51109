#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/bundles/catalog.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/math/curve.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/special_reward.h"

namespace tamrows::client {

// The obstacle-clearing settings.
struct ObstacleClearConfig {
    float distanceToTeleport = 3;
    std::int32_t clearModeQueueSize = 3;
    float clearModeMassClearRadius = 3;
    ObstacleEffectType clearModeMassClearVfx = ObstacleEffectType::None;
    ObjectTemplateReference clearAnyObstacleVfx, clearAnyTapRewardVfx;
    // Negative: the nearby-obstacle hint is off.
    std::int32_t autoShowNearestObstacleRadius = 0;
    engine::math::Curve bounceScaleX, bounceScaleY;

    // False when the radius is negative; else whether the new-player step "GameFeelNearbyObstacles"
    // allows it (`stepAllows`, the profile's requirement check).
    bool ShouldPointOnNearbyObstacle(bool stepAllows) const { return autoShowNearestObstacleRadius >= 0 && stepAllows; }
};

// The tuning of how actions feel: the renderer-group highlights, obstacle clearing and the flying
// reward icons by category. A singleton asset ("tamrows::client::GameFeelParameters"). Main thread.
class GameFeelParameters : public quarnel::bundler::ScriptableSingleton<GameFeelParameters> {
public:
    // The flying-icon animation settings (the kernel's record; its defaults until authored).
    ItemDropViewConfig itemDropConfig;
    ObstacleClearConfig obstacleClearConfig;
    // The drop feel of each category (the kernel's record), indexed by ItemStackCategory.
    std::vector<ItemCategoryParameters> itemDropCategories;
    RendererGroupEffectTemplate obstacleSelected, cantPlace, blinking, editing, inClearQueue;

    // The display category of `stack`.
    static ItemStackCategory GetCategoryType(const configs::ItemStack& stack);
    // The parameters of `stack`'s category; the first entry when the list is shorter (Empty when
    // it is empty).
    const ItemCategoryParameters& GetCategory(const configs::ItemStack& stack) const;

    // Makes the reward spawner read its categories from the loaded parameters (Instance at each
    // call; the empty category while none is loaded).
    static void InstallRewardCategories();

    // The parameters in the JSON text of a "GameFeelParameters" asset. Throws
    // engine::content::ContentError naming the member for a broken one.
    static std::shared_ptr<GameFeelParameters> FromJson(std::string_view text);
};

}  // namespace tamrows::client
