#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/framework/core/duration.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

// A perk granted by a season-pass step: available while a season pass runs and the player has
// taken the step's reward. Configs that an advantage modifies name it and ask AdvantageUtils.
class BattlePassAdvantage : public GameItem {
public:
    BOOST_DESCRIBE_CLASS(BattlePassAdvantage, (GameItem), (), (), ())
};

// Once per day of the player's time zone: `energy` units of Normal energy.
class BattlePassEnergyAdvantage : public BattlePassAdvantage {
public:
    std::int32_t energy = 1;
    BOOST_DESCRIBE_CLASS(BattlePassEnergyAdvantage, (BattlePassAdvantage), (energy), (), ())
};

// Raises the energy maximum by increaseBonus.
class MaxEnergyAdvantage : public BattlePassAdvantage {
public:
    std::int32_t increaseBonus = 0;
    BOOST_DESCRIBE_CLASS(MaxEnergyAdvantage, (BattlePassAdvantage), (increaseBonus), (), ())
};

// Shortens the energy restore interval by decreaseRestoreDuration.
class RestoreEnergyAdvantage : public BattlePassAdvantage {
public:
    korv::Duration decreaseRestoreDuration = korv::Duration::Minutes(15);
    BOOST_DESCRIBE_CLASS(RestoreEnergyAdvantage, (BattlePassAdvantage), (decreaseRestoreDuration), (), ())
};

// The reward multiplier of the order board, the plane and the trader.
class OrderMultiplierAdvantage : public BattlePassAdvantage {
public:
    float multiplier = 0.0f;
    BOOST_DESCRIBE_CLASS(OrderMultiplierAdvantage, (BattlePassAdvantage), (multiplier), (), ())
};

// Multiplies the crafted output of the recipe collections that name it.
class BattlePassCraftAdvantage : public BattlePassAdvantage {
public:
    std::int32_t multiplier = 2;
    BOOST_DESCRIBE_CLASS(BattlePassCraftAdvantage, (BattlePassAdvantage), (multiplier), (), ())
};

// One additional craft slot in the craft buildings that name it.
class BattlePassCraftQueueAdvantage : public BattlePassAdvantage {
public:
    BOOST_DESCRIBE_CLASS(BattlePassCraftQueueAdvantage, (BattlePassAdvantage), (), (), ())
};

// Extra moves in the party mini-game, once per party.
class BattlePassPartyAdvantage : public BattlePassAdvantage {
public:
    std::int32_t moves = 0;
    BOOST_DESCRIBE_CLASS(BattlePassPartyAdvantage, (BattlePassAdvantage), (moves), (), ())
};

// Quick energy crafting at the hearth.
class BattlePassAutoFuelAdvantage : public BattlePassAdvantage {
public:
    BOOST_DESCRIBE_CLASS(BattlePassAutoFuelAdvantage, (BattlePassAdvantage), (), (), ())
};

// What the advantage test reads of the player's season pass. The "SeasonPass" module implements
// it; readers find it through the profile by the module's name. Read-only; the profile's thread.
class ISeasonPassAdvantages {
public:
    virtual ~ISeasonPassAdvantages() = default;

    // A season pass runs (its end has not passed).
    virtual bool IsActive() const = 0;
    // The player has taken the advantage (a record of it exists).
    virtual bool HasAdvantage(const BattlePassAdvantage& advantage) const = 0;

    // The profile's "SeasonPass" module, taken read-only; null when no module of that name is
    // registered or the registered one does not implement this interface.
    static const ISeasonPassAdvantages* Of(korv::Profile& profile);
};

// The availability test every advantage-modified config applies.
class AdvantageUtils {
public:
    // False for no advantage; otherwise true when the current profile's season pass runs and the
    // player has taken the advantage. Without a current profile or a season-pass module, false.
    static bool IsAvailable(const BattlePassAdvantage* advantage);
};

}  // namespace tamrows::configs
