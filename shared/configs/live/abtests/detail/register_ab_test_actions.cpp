#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterAbTestActions(korv::ConfigTypes& configs) {
    configs.Type<ABTestActionModifyOfferCalendar>("ABTestActionModifyOfferCalendar",
                                                  "tamrows::configs::ABTestActionModifyOfferCalendar")
        .Abstract();
    configs.Type<ABTestActionCalendarOffer>("ABTestActionCalendarOffer", "tamrows::configs::ABTestActionCalendarOffer");
    configs.Type<ABTestActionDailyOfferLevel>("ABTestActionDailyOfferLevel", "tamrows::configs::ABTestActionDailyOfferLevel");
    configs.Type<ABTestActionDisableOffer>("ABTestActionDisableOffer", "tamrows::configs::ABTestActionDisableOffer");
    configs.Type<ABTestActionEnablePopupNoiseSystem>("ABTestActionEnablePopupNoiseSystem",
                                                     "tamrows::configs::ABTestActionEnablePopupNoiseSystem");
    configs.Type<ABTestActionEventStartup>("ABTestActionEventStartup", "tamrows::configs::ABTestActionEventStartup");
    configs.Type<ABTestActionGameEventScoringAward>("ABTestActionGameEventScoringAward",
                                                    "tamrows::configs::ABTestActionGameEventScoringAward");
    configs.Type<ABTestActionMonetizationApril2026>("ABTestActionMonetizationApril2026",
                                                    "tamrows::configs::ABTestActionMonetizationApril2026");
    configs.Type<ABTestActionNPEProgressionNode>("ABTestActionNPEProgressionNode",
                                                 "tamrows::configs::ABTestActionNPEProgressionNode");
    configs.Type<ABTestActionNPEProgressionNode::Pair>("Pair", "tamrows::configs::ABTestActionNPEProgressionNode::Pair")
        .NestedIn<ABTestActionNPEProgressionNode>();
    configs.Type<ABTestActionOfferChainMaxLevel>("ABTestActionOfferChainMaxLevel",
                                                 "tamrows::configs::ABTestActionOfferChainMaxLevel");
    configs.Type<ABTestActionOverridePayGroup>("ABTestActionOverridePayGroup", "tamrows::configs::ABTestActionOverridePayGroup");
    configs.Type<ABTestActionReplaceDailyOffer>("ABTestActionReplaceDailyOffer", "tamrows::configs::ABTestActionReplaceDailyOffer");
    configs.Type<ABTestActionReplaceEventOffers>("ABTestActionReplaceEventOffers",
                                                 "tamrows::configs::ABTestActionReplaceEventOffers");
    configs.Type<ABTestActionReplaceFlashOffer>("ABTestActionReplaceFlashOffer", "tamrows::configs::ABTestActionReplaceFlashOffer");
    configs.Type<ABTestActionReplaceLastChance>("ABTestActionReplaceLastChance", "tamrows::configs::ABTestActionReplaceLastChance");
    configs.Type<ABTestActionReplaceLastChance::Replacement>("Replacement",
                                                             "tamrows::configs::ABTestActionReplaceLastChance::Replacement")
        .NestedIn<ABTestActionReplaceLastChance>();
    configs.Type<ABTestActionReplaceOfferChain>("ABTestActionReplaceOfferChain", "tamrows::configs::ABTestActionReplaceOfferChain");
    configs.Type<ABTestActionReplaceScreenShowCd>("ABTestActionReplaceScreenShowCd",
                                                  "tamrows::configs::ABTestActionReplaceScreenShowCd");
    configs.Type<ABTestActionReplaceScreenShowCd::Replacement>("Replacement",
                                                               "tamrows::configs::ABTestActionReplaceScreenShowCd::Replacement")
        .NestedIn<ABTestActionReplaceScreenShowCd>();
    configs.Type<ABTestActionRoulettePlacement>("ABTestActionRoulettePlacement", "tamrows::configs::ABTestActionRoulettePlacement");
    configs.Type<ABTestActionStarterDailyBonus>("ABTestActionStarterDailyBonus", "tamrows::configs::ABTestActionStarterDailyBonus");
}

}  // namespace tamrows::configs::detail
