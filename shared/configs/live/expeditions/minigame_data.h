#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// One playable variant of a stand-alone mini-game: its scene and its awards.
class MinigameVariant : public GameItemComponent {
public:
    // The variant played instead of this one; null: this one.
    std::shared_ptr<MinigameVariant> replacement;
    // The variant's name, also its display name.
    std::string variantName;
    // The variant's scene in the mini-game content catalogue.
    std::string sceneName;
    // Awarded for a finished game.
    std::vector<ItemStack> completionAwards;
    // Awards the game may grant on top, position by position, each up to its amount.
    std::vector<ItemStack> optionalCompletionAwards;

    // How many variants the replacement walk examines at most (cycles end there too).
    static constexpr std::int32_t kMaxReplacementWalk = 10;

    std::string displayName() const override { return variantName; }
    // The variant played when `requested` is asked for: the first variant along the replacement
    // links, starting with `requested`, that has a scene name, no replacement and a scene that
    // `sceneExists` finds in the mini-game catalogue; null when none is found among the first
    // kMaxReplacementWalk variants (the mini-game cannot be played). The client's main thread.
    static const MinigameVariant* GetPlayableVariant(const MinigameVariant* requested,
                                                     const std::function<bool(const std::string&)>& sceneExists);

    BOOST_DESCRIBE_CLASS(MinigameVariant, (GameItemComponent),
                         (replacement, variantName, sceneName, completionAwards, optionalCompletionAwards), (), ())
};

// A stand-alone mini-game: the variants of one game.
class MinigameData : public GameItemContainer<MinigameVariant> {
public:
    // Read by no shared rule.
    std::int32_t analyticsEventLimit = 10;

    BOOST_DESCRIBE_CLASS(MinigameData, (GameItemContainer<MinigameVariant>), (analyticsEventLimit), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::MinigameVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MinigameData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MinigameVariant)
