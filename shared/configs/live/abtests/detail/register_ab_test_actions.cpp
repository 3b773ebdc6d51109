/*
 * Enters the A/B test action types into the shared table of config types and creates their type
 * descriptions. RegisterAbTestActions makes one declaration per type on the table it is given,
 * chaining Abstract or NestedIn where a type needs it. The macro uses after the namespace then
 * instantiate what the headers only declare extern, which is why they spell out full names. A new
 * action needs both parts, a declaration and an instance; the two lists name the same types,
 * though in a different order.
 */
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The name strings are written by hand and repeat the class names, so renaming a class does not
// change its registered name until the string is edited too. An owner is declared before the type
// nested in it.
void RegisterAbTestActions(korv::ConfigTypes& configs) {
    // Marked abstract, so it stands as a base and not as an action to create by itself; the other
    // declarations here carry no such mark.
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
    // A nested type passes two names, the short one and the full C++ name with namespace and
    // owner, and NestedIn ties it to the owner declared just before.
    configs.Type<ABTestActionNPEProgressionNode::Pair>("Pair", "tamrows::configs::ABTestActionNPEProgressionNode::Pair")
        .NestedIn<ABTestActionNPEProgressionNode>();
    configs.Type<ABTestActionOfferChainMaxLevel>("ABTestActionOfferChainMaxLevel");
    configs.Type<ABTestActionOverridePayGroup>("ABTestActionOverridePayGroup");
    configs.Type<ABTestActionReplaceDailyOffer>("ABTestActionReplaceDailyOffer");
    configs.Type<ABTestActionReplaceEventOffers>("ABTestActionReplaceEventOffers");
    configs.Type<ABTestActionReplaceFlashOffer>("ABTestActionReplaceFlashOffer");
    configs.Type<ABTestActionReplaceLastChance>("ABTestActionReplaceLastChance");
    // The short name "Replacement" is used again below for ABTestActionReplaceScreenShowCd, so it
    // does not identify the type alone; the full name and the owner tell the two apart.
    configs.Type<ABTestActionReplaceLastChance::Replacement>("Replacement",
                                                             "tamrows::configs::ABTestActionReplaceLastChance::Replacement")
        .NestedIn<ABTestActionReplaceLastChance>();
    configs.Type<ABTestActionReplaceOfferChain>("ABTestActionReplaceOfferChain");
    configs.Type<ABTestActionReplaceScreenShowCd>("ABTestActionReplaceScreenShowCd");
    // A different struct from the one of the same short name above: its entries pair an offer with
    // a cooldown duration, the others pair an offer with a flag.
    configs.Type<ABTestActionReplaceScreenShowCd::Replacement>("Replacement",
                                                               "tamrows::configs::ABTestActionReplaceScreenShowCd::Replacement")
        .NestedIn<ABTestActionReplaceScreenShowCd>();
    configs.Type<ABTestActionRoulettePlacement>("ABTestActionRoulettePlacement");
    configs.Type<ABTestActionStarterDailyBonus>("ABTestActionStarterDailyBonus");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionCalendarOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionDailyOfferLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionDisableOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionEnablePopupNoiseSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionEventStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionGameEventScoringAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionModifyOfferCalendar)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionMonetizationApril2026)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionNPEProgressionNode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionNPEProgressionNode::Pair)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionOfferChainMaxLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionOverridePayGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceDailyOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceEventOffers)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceFlashOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceLastChance)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceLastChance::Replacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceOfferChain)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceScreenShowCd)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionReplaceScreenShowCd::Replacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionRoulettePlacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestActionStarterDailyBonus)
