#pragma once

// Two older battle-pass configs the configuration still carries: the exercise container and the
// purchase kind. No rule reads the exercises; the purchase can never be bought.

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// A container of exercise definitions.
class BattlePassExercisesData : public GameItemContainer<DailyQuestExerciseData> {
public:
    // The one of the loaded configuration (the last one loaded); null when it has none. Read after
    // initialisation.
    static std::shared_ptr<BattlePassExercisesData> Instance();

    BOOST_DESCRIBE_CLASS(BattlePassExercisesData, (GameItemContainer<DailyQuestExerciseData>), (), (), ())
};

// A battle-pass ticket definition that is never sold: preparing and completing a payment both
// refuse it.
class BattlePassPurchaseData : public PurchaseData {
public:
    bool isGolden = true;
    bool isPremium = false;
    std::int32_t premiumSteps = 10;
    std::int32_t discount = 0;

    // The base purchase name followed by " Golden" or " Silver" (editor).
    std::string displayName() const override;
    // False: it cannot be bought.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo&) const override { return false; }
    float GetCurrencyValue(CurrencyType) const override { return 0.0f; }
    // False, with no effect.
    bool Purchase(const TransactionInfo&, PaymentPreProcessInfo&) const override { return false; }

    BOOST_DESCRIBE_CLASS(BattlePassPurchaseData, (PurchaseData), (isGolden, isPremium, premiumSteps, discount), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassExercisesData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassPurchaseData)
