#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// The settings of the party mini-game played with a character (one loaded; Instance once
// initialised). The shared rules read the cooldown and the results; the board settings drive the
// game on the client.
class PartyData : public GameItemSingleton<PartyData> {
public:
    // What one result of a party pays.
    struct PartyCompletionParams {
        std::vector<ItemStack> rewards;
        // Relation points with the party's character.
        std::int32_t relationPoints = 0;
        BOOST_DESCRIBE_CLASS(PartyCompletionParams, (), (rewards, relationPoints), (), ())
    };

    // From one party start to the next.
    korv::Duration coolDown = korv::Duration::Hours(6);
    // The side of the square board in cells.
    std::int32_t fieldSize = 6;
    std::int32_t colorCount = 5;
    std::int32_t scorePerDot = 10;
    std::int32_t turnsLimit = 15;
    // The share of the board given to the common and to the rare colour.
    FloatRange commonColorProbability;
    FloatRange rareColorProbability;
    // Indexed by the party's result (PartyCompleteResult: None, Poor, Medium, Good).
    std::vector<PartyCompletionParams> results;
    // The lowest scores of a Medium and of a Good result.
    std::int32_t scoreForMediumResult = 0;
    std::int32_t scoreForGoodResult = 0;

    BOOST_DESCRIBE_CLASS(PartyData, (GameItemSingleton<PartyData>),
                         (coolDown, fieldSize, colorCount, scorePerDot, turnsLimit, commonColorProbability, rareColorProbability,
                          results, scoreForMediumResult, scoreForGoodResult),
                         (), ())
};

// The settings of one party mini-game board as a plain record (no config holds one; the party
// settings in force are those of the loaded PartyData).
class PartyConfiguration {
public:
    // The side of the square board in cells.
    std::int32_t fieldSize = 6;
    std::int32_t colorCount = 5;
    std::int32_t scorePerDot = 10;
    std::int32_t turnsLimit = 15;
    // The share of the board given to the common and to the rare colour.
    FloatRange commonColorProbability;
    FloatRange rareColorProbability;
    // Indexed by the party's result.
    std::vector<PartyData::PartyCompletionParams> results;
    // The lowest scores of a Medium and of a Good result.
    std::int32_t scoreForMediumResult = 0;
    std::int32_t scoreForGoodResult = 0;

    BOOST_DESCRIBE_CLASS(PartyConfiguration, (),
                         (fieldSize, colorCount, scorePerDot, turnsLimit, commonColorProbability, rareColorProbability, results,
                          scoreForMediumResult, scoreForGoodResult),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::PartyData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PartyData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PartyData::PartyCompletionParams)
