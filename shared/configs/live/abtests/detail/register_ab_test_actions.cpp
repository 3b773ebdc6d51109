#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterAbTestActions(korv::ConfigTypes& configs) {
    configs.Type<ABTestActionModifyOfferCalendar>("ABTestActionModifyOfferCalendar")
        .Abstract();
    configs.Type<ABTestActionCalendarOffer>("ABTestActionCalendarOffer");
    configs.Type<ABTestActionDailyOfferLevel>("ABTestActionDailyOfferLevel");
    configs.Type<ABTestActionDisableOffer>("ABTestActionDisableOffer");
    configs.Type<ABTestActionEnablePopupNoiseSystem>("ABTestActionEnablePopupNoiseSystem");
    configs.Type<ABTestActionEventStartup>("ABTestActionEventStartup");
    configs.Type<ABTestActionGameEventScoringAward>("ABTestActionGameEventScoringAward");
    configs.Type<ABTestActionMonetizationApril2026>("ABTestActionMonetizationApril2026");
    configs.Type<ABTestActionNPEProgressionNode>("ABTestActionNPEProgressionNode");
    configs.Type<ABTestActionNPEProgressionNode::Pair>("Pair", "tamrows::configs::ABTestActionNPEProgressionNode::Pair")
        .NestedIn<ABTestActionNPEProgressionNode>();
    configs.Type<ABTestActionOfferChainMaxLevel>("ABTestActionOfferChainMaxLevel");
    configs.Type<ABTestActionOverridePayGroup>("ABTestActionOverridePayGroup");
    configs.Type<ABTestActionReplaceDailyOffer>("ABTestActionReplaceDailyOffer");
    configs.Type<ABTestActionReplaceEventOffers>("ABTestActionReplaceEventOffers");
    configs.Type<ABTestActionReplaceFlashOffer>("ABTestActionReplaceFlashOffer");
    configs.Type<ABTestActionReplaceLastChance>("ABTestActionReplaceLastChance");
    configs.Type<ABTestActionReplaceLastChance::Replacement>("Replacement",
                                                             "tamrows::configs::ABTestActionReplaceLastChance::Replacement")
        .NestedIn<ABTestActionReplaceLastChance>();
    configs.Type<ABTestActionReplaceOfferChain>("ABTestActionReplaceOfferChain");
    configs.Type<ABTestActionReplaceScreenShowCd>("ABTestActionReplaceScreenShowCd");
    configs.Type<ABTestActionReplaceScreenShowCd::Replacement>("Replacement",
                                                               "tamrows::configs::ABTestActionReplaceScreenShowCd::Replacement")
        .NestedIn<ABTestActionReplaceScreenShowCd>();
    configs.Type<ABTestActionRoulettePlacement>("ABTestActionRoulettePlacement");
    configs.Type<ABTestActionStarterDailyBonus>("ABTestActionStarterDailyBonus");
}

}  // namespace tamrows::configs::detail
