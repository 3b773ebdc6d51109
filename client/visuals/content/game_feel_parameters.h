#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/bundles/catalog.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/math/curve.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/special_reward.h"

namespace tamrows::client {

// How flying reward icons of one item category behave.
struct ItemCategoryParameters {
    std::vector<std::int32_t> iconAmountByResourceAmount;
    std::int32_t order = 0;
    // The scale range (minimum, maximum).
    float scaleMin = 1, scaleMax = 1;
    std::string customDropSound;
    float cooldownGroup = 0.2f;
    float cooldownItem = 0.2f;
    std::int32_t particleType = 0;
    std::int32_t particleInitialCount = 0;
    float particlePeriod = 0;

    // One instance with the defaults.
    static const ItemCategoryParameters Empty;
};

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
    ObstacleClearConfig obstacleClearConfig;
    // Indexed by ItemStackCategory.
    std::vector<ItemCategoryParameters> itemDropCategories;
    RendererGroupEffectTemplate obstacleSelected, cantPlace, blinking, editing, inClearQueue;

    // The display category of `stack`.
    static ItemStackCategory GetCategoryType(const configs::ItemStack& stack);
    // The parameters of `stack`'s category; the first entry when the list is shorter (Empty when
    // it is empty).
    const ItemCategoryParameters& GetCategory(const configs::ItemStack& stack) const;

    // The parameters in the JSON text of a "GameFeelParameters" asset. Throws
    // engine::content::ContentError naming the member for a broken one.
    static std::shared_ptr<GameFeelParameters> FromJson(std::string_view text);
};

}  // namespace tamrows::client
