/*
 * Enters the A/B test kinds, and the structs their replacement and update lists are made of, into
 * the shared table of config types. The kinds come from two headers, the general one and the one
 * for offers, but are declared in a single pass. A struct nested in a kind follows its owner at
 * once and is tied to it with NestedIn. The macro uses after the namespace create type
 * descriptions that the headers declare extern; they stand at global scope and therefore take
 * fully qualified names.
 */
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Only declares types on the table it is given; it reads no config and picks no group. The
// registered strings do not follow a renamed class by themselves.
void RegisterAbTestKinds(korv::ConfigTypes& configs) {
    configs.Type<ABTestBankBundles>("ABTestBankBundles");
    configs.Type<ABTestBiggerEItemDrop>("ABTestBiggerEItemDrop");
    configs.Type<ABTestChangeAllPricepoints>("ABTestChangeAllPricepoints");
    // One from/to pair of a price point swap. The owner's Init turns the list of these into its
    // lookup, where the later entry for the same source wins.
    configs.Type<ABTestChangeAllPricepoints::PricepointReplacement>(
        "PricepointReplacement", "tamrows::configs::ABTestChangeAllPricepoints::PricepointReplacement")
        .NestedIn<ABTestChangeAllPricepoints>();
    configs.Type<ABTestComeBackTomorrowActive>("ABTestComeBackTomorrowActive");
    configs.Type<ABTestDisableBonusRewardLine>("ABTestDisableBonusRewardLine");
    configs.Type<ABTestDisableParallel>("ABTestDisableParallel");
    configs.Type<ABTestENodeNeedResourcesContent>("ABTestENodeNeedResourcesContent");
    // The full name must include the owner, as the short name alone does not say which kind the
    // struct belongs to.
    configs.Type<ABTestENodeNeedResourcesContent::NeedResourcesUpdate>(
        "NeedResourcesUpdate", "tamrows::configs::ABTestENodeNeedResourcesContent::NeedResourcesUpdate")
        .NestedIn<ABTestENodeNeedResourcesContent>();
    configs.Type<ABTestENodeOfferExists>("ABTestENodeOfferExists");
    // Declared without NestedIn and with a single name because this struct sits directly in the
    // namespace. The `offers` list of ABTestENodeOfferReplace, declared next, is made of it.
    configs.Type<ReplaceOffer>("ReplaceOffer");
    configs.Type<ABTestENodeOfferReplace>("ABTestENodeOfferReplace");
    configs.Type<ABTestEnergyCashback>("ABTestEnergyCashback");
    configs.Type<ABTestEventChainStartup>("ABTestEventChainStartup");
    configs.Type<ABTestEventChainStartup::Substitution>("Substitution", "tamrows::configs::ABTestEventChainStartup::Substitution")
        .NestedIn<ABTestEventChainStartup>();
    configs.Type<ABTestGameEventBattlePass>("ABTestGameEventBattlePass");
    configs.Type<ABTestIncreasingSegmentation>("ABTestIncreasingSegmentation");
    configs.Type<ABTestInterstitial>("ABTestInterstitial");
    configs.Type<ABTestMountainOfGifts>("ABTestMountainOfGifts");
    configs.Type<ABTestNewPlayerExperience>("ABTestNewPlayerExperience");
    configs.Type<ABTestNewPlayerExperienceNHLE>("ABTestNewPlayerExperienceNHLE");
    configs.Type<ABTestOfferPurchaseReplacement>("ABTestOfferPurchaseReplacement");
    configs.Type<ABTestOfferPurchaseReplacement::PurchaseReplacement>(
        "PurchaseReplacement", "tamrows::configs::ABTestOfferPurchaseReplacement::PurchaseReplacement")
        .NestedIn<ABTestOfferPurchaseReplacement>();
    using Segments = ABTestOfferSegments;
    // The alias only shortens the C++ side of the lines below; the registered strings still carry
    // the real class name, so it never shows up in a registered name.
    configs.Type<Segments>("ABTestOfferSegments");
    // Each offer kind has its own update struct because the payload differs: simple offers list
    // purchase pairs, piggy banks list purchase group variants.
    configs.Type<Segments::SimpleOfferUpdate>("SimpleOfferUpdate", "tamrows::configs::ABTestOfferSegments::SimpleOfferUpdate")
        .NestedIn<Segments>();
    configs.Type<Segments::PiggyBankOfferUpdate>("PiggyBankOfferUpdate",
                                                 "tamrows::configs::ABTestOfferSegments::PiggyBankOfferUpdate")
        .NestedIn<Segments>();
    configs.Type<Segments::ThreeInOneOfferUpdate>("ThreeInOneOfferUpdate",
                                                  "tamrows::configs::ABTestOfferSegments::ThreeInOneOfferUpdate")
        .NestedIn<Segments>();
    configs.Type<ABTestOfferSkin>("ABTestOfferSkin");
    // Pairs an offer with the scene that replaces its look; the owner searches these in order and
    // the first entry for the offer wins.
    configs.Type<ABTestOfferSkin::SkinChangeParams>("SkinChangeParams", "tamrows::configs::ABTestOfferSkin::SkinChangeParams")
        .NestedIn<ABTestOfferSkin>();
    configs.Type<ABTestRoomClouds>("ABTestRoomClouds");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestBankBundles)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestBiggerEItemDrop)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestChangeAllPricepoints)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestChangeAllPricepoints::PricepointReplacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestComeBackTomorrowActive)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestDisableBonusRewardLine)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestDisableParallel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestENodeNeedResourcesContent)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestENodeNeedResourcesContent::NeedResourcesUpdate)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestENodeOfferExists)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestENodeOfferReplace)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestEnergyCashback)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestEventChainStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestEventChainStartup::Substitution)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestGameEventBattlePass)
