#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class BattlePassAdvantageProgress;

// A perk granted by a season-pass step: available while a season pass runs and the player has
// taken the step's reward. Configs that an advantage modifies name it and ask AdvantageUtils.
// Each kind has three static text keys (named by the start-up key pass from the class and field
// name): the description, its form while a season pass runs (suffix SP) and the short form
// (suffix ShortSP), declared with their source-language placeholders. The texts and tests read
// the current profile; the profile's thread.
class BattlePassAdvantage : public GameItem {
public:
    // The long text: the season-pass form while the current profile's season pass runs, else the
    // plain one (also without a profile or a season-pass module).
    virtual korv::localization::LStringPtr GetDescription() const = 0;
    // The short text.
    virtual korv::localization::LStringPtr GetShortDescription() const = 0;
    // Whether the player's record allows a use now; true unless a kind limits its uses.
    virtual bool CanUse(const BattlePassAdvantageProgress& progress) const;
    // One use, applied to the player's record; nothing unless a kind has a use. The caller has
    // checked CanUse. Inside a request.
    virtual void Use(BattlePassAdvantageProgress& progress) const;

    // The player's record of this advantage in the current profile's "SeasonPass" module; null
    // when it was not taken, or without a profile or a module that keeps the records.
    const BattlePassAdvantageProgress* GetProgress() const;
    // A season pass runs, the running season's regular pass grants this advantage on some step,
    // and the player has not taken it: the client shows it as a teaser.
    bool IsTeaserActive() const;

    BOOST_DESCRIBE_CLASS(BattlePassAdvantage, (GameItem), (), (), ())
};

// Once per day of the player's time zone: `energy` units of Normal energy.
class BattlePassEnergyAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<std::int32_t> EnergyAdvantageDescription =
        "Даёт возможность раз в сутки получить дополнительно [0] энергии";
    static inline korv::localization::Lkey<std::int32_t> EnergyAdvantageDescriptionSP =
        "Даёт возможность раз в сутки получить дополнительно [0] энергии";
    static inline korv::localization::Lkey<std::int32_t> EnergyAdvantageDescriptionShortSP = "+[0] энергии в сутки";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::int32_t energy = 1;

    // The texts show energy.
    korv::localization::LStringPtr GetDescription() const override;
    korv::localization::LStringPtr GetShortDescription() const override;
    // The record's time has passed (the end of the day of the last use; the moment the advantage
    // was taken before the first use).
    bool CanUse(const BattlePassAdvantageProgress& progress) const override;
    // In the player's time zone: the record's day becomes the later of the next day and today,
    // its time the end of that day; then energy units of Normal energy are awarded (source
    // BattlePassFree, this advantage's id).
    void Use(BattlePassAdvantageProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(BattlePassEnergyAdvantage, (BattlePassAdvantage), (energy), (), ())
};

// Raises the energy maximum by increaseBonus.
class MaxEnergyAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<std::int32_t> MaxEnergyAdvantageDesc = "Шкала энергии увеличина на [0]";
    static inline korv::localization::Lkey<std::int32_t> MaxEnergyAdvantageDescSP = "Шкала энергии увеличина на [0]";
    static inline korv::localization::Lkey<std::int32_t> MaxEnergyAdvantageDescShortSP = " +[0] energy";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::int32_t increaseBonus = 0;

    // The texts show increaseBonus.
    korv::localization::LStringPtr GetDescription() const override;
    korv::localization::LStringPtr GetShortDescription() const override;

    BOOST_DESCRIBE_CLASS(MaxEnergyAdvantage, (BattlePassAdvantage), (increaseBonus), (), ())
};

// Shortens the energy restore interval by decreaseRestoreDuration.
class RestoreEnergyAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<std::int32_t> RestoreEnergyAdvantageDsc =
        "Увеличивает скорость восстановление энергии на [0] быстрее";
    static inline korv::localization::Lkey<std::int32_t> RestoreEnergyAdvantageDscSP =
        "Увеличивает скорость восстановление энергии на [0] быстрее";
    static inline korv::localization::Lkey<std::int32_t> RestoreEnergyAdvantageDscShortSP =
        "Увеличивает скорость восстановление энергии на [0] быстрее";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    korv::Duration decreaseRestoreDuration = korv::Duration::Minutes(15);

    // The texts show decreaseRestoreDuration in whole seconds.
    korv::localization::LStringPtr GetDescription() const override;
    korv::localization::LStringPtr GetShortDescription() const override;

    BOOST_DESCRIBE_CLASS(RestoreEnergyAdvantage, (BattlePassAdvantage), (decreaseRestoreDuration), (), ())
};

// The reward multiplier of the order board, the plane and the trader.
class OrderMultiplierAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<> OrderMultiplierAdvantageDsc = "Увеличивает кол-во награды за заказы";
    static inline korv::localization::Lkey<> OrderMultiplierAdvantageDscSP = "Увеличивает кол-во награды за заказы";
    static inline korv::localization::Lkey<float> OrderMultiplierAdvantageDscShortSP = "+ [0] за заказ";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    float multiplier = 0.0f;

    // The plain texts.
    korv::localization::LStringPtr GetDescription() const override;
    // Shows the percentage added: multiplier x 100 - 100 (single precision).
    korv::localization::LStringPtr GetShortDescription() const override;

    BOOST_DESCRIBE_CLASS(OrderMultiplierAdvantage, (BattlePassAdvantage), (multiplier), (), ())
};

// Multiplies the crafted output of the recipe collections that name it.
class BattlePassCraftAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<std::int32_t> CraftAdvantageDescriprion = "Уевличивает крафт корма в [0] раз";
    static inline korv::localization::Lkey<std::int32_t> CraftAdvantageDescriprionSP = "Уевличивает крафт корма в [0] раз";
    static inline korv::localization::Lkey<std::int32_t> CraftAdvantageDescriprionShortSP =
        "Уевличивает крафт корма в [0] раз";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::int32_t multiplier = 2;

    // The texts show multiplier.
    korv::localization::LStringPtr GetDescription() const override;
    korv::localization::LStringPtr GetShortDescription() const override;

    BOOST_DESCRIBE_CLASS(BattlePassCraftAdvantage, (BattlePassAdvantage), (multiplier), (), ())
};

// One additional craft slot in the craft buildings that name it.
class BattlePassCraftQueueAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<> Desciption = "Даёт дополнительный слот в крафте!";
    static inline korv::localization::Lkey<> DesciptionSP = "Даёт дополнительный слот в крафте!";
    static inline korv::localization::Lkey<> DesciptionShortSP = "Даёт дополнительный слот в крафте!";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    korv::localization::LStringPtr GetDescription() const override;
    korv::localization::LStringPtr GetShortDescription() const override;

    BOOST_DESCRIBE_CLASS(BattlePassCraftQueueAdvantage, (BattlePassAdvantage), (), (), ())
};

// Extra moves in the party mini-game, once per party.
class BattlePassPartyAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<> PartyAdvantageDescription = "Получите дополнительные ходы на вечеринке";
    static inline korv::localization::Lkey<> PartyAdvantageDescriptionSP = "Получите дополнительные ходы на вечеринке";
    static inline korv::localization::Lkey<std::int32_t> PartyAdvantageDescriptionShortSP = "-[0] ходов";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::int32_t moves = 0;

    // The plain texts.
    korv::localization::LStringPtr GetDescription() const override;
    // Shows moves.
    korv::localization::LStringPtr GetShortDescription() const override;

    BOOST_DESCRIBE_CLASS(BattlePassPartyAdvantage, (BattlePassAdvantage), (moves), (), ())
};

// Quick energy crafting at the hearth.
class BattlePassAutoFuelAdvantage : public BattlePassAdvantage {
public:
    static inline korv::localization::Lkey<> FuelAdvantage = "Даёт возможность быстро крафтить энергию в очаге";
    static inline korv::localization::Lkey<> FuelAdvantageSP = "Даёт возможность быстро крафтить энергию в очаге";
    static inline korv::localization::Lkey<> FuelAdvantageShortSP = "Даёт возможность быстро крафтить энергию в очаге";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    korv::localization::LStringPtr GetDescription() const override;
    korv::localization::LStringPtr GetShortDescription() const override;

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
    virtual bool HasTakenAdvantage(const BattlePassAdvantage& advantage) const = 0;
    // The player holds the advantage at present: the season runs and the advantage was taken.
    virtual bool IsAdvantageAvailable(const BattlePassAdvantage& advantage) const {
        return IsActive() && HasTakenAdvantage(advantage);
    }

    // The profile's "SeasonPass" module, taken read-only; null when no module of that name is
    // registered or the registered one does not implement this interface.
    static const ISeasonPassAdvantages* Of(korv::Profile& profile);
};

// The availability test every advantage-modified config applies.
class AdvantageUtils {
public:
    // False for no advantage; otherwise the current profile's season pass answers
    // (IsAdvantageAvailable: the season runs and the player has taken the advantage). Without a
    // current profile or a season-pass module, false.
    static bool IsAvailable(const BattlePassAdvantage* advantage);
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassAutoFuelAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassCraftAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassCraftQueueAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassEnergyAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassPartyAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MaxEnergyAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderMultiplierAdvantage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RestoreEnergyAdvantage)
