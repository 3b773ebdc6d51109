#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterAbTestKinds(korv::ConfigTypes& configs) {
    configs.Type<ABTestBankBundles>("ABTestBankBundles", "tamrows::configs::ABTestBankBundles");
    configs.Type<ABTestBiggerEItemDrop>("ABTestBiggerEItemDrop", "tamrows::configs::ABTestBiggerEItemDrop");
    configs.Type<ABTestChangeAllPricepoints>("ABTestChangeAllPricepoints", "tamrows::configs::ABTestChangeAllPricepoints");
    configs.Type<ABTestChangeAllPricepoints::PricepointReplacement>(
        "PricepointReplacement", "tamrows::configs::ABTestChangeAllPricepoints::PricepointReplacement")
        .NestedIn<ABTestChangeAllPricepoints>();
    configs.Type<ABTestComeBackTomorrowActive>("ABTestComeBackTomorrowActive", "tamrows::configs::ABTestComeBackTomorrowActive");
    configs.Type<ABTestDisableBonusRewardLine>("ABTestDisableBonusRewardLine", "tamrows::configs::ABTestDisableBonusRewardLine");
    configs.Type<ABTestDisableParallel>("ABTestDisableParallel", "tamrows::configs::ABTestDisableParallel");
    configs.Type<ABTestENodeNeedResourcesContent>("ABTestENodeNeedResourcesContent",
                                                  "tamrows::configs::ABTestENodeNeedResourcesContent");
    configs.Type<ABTestENodeNeedResourcesContent::NeedResourcesUpdate>(
        "NeedResourcesUpdate", "tamrows::configs::ABTestENodeNeedResourcesContent::NeedResourcesUpdate")
        .NestedIn<ABTestENodeNeedResourcesContent>();
    configs.Type<ABTestENodeOfferExists>("ABTestENodeOfferExists", "tamrows::configs::ABTestENodeOfferExists");
    configs.Type<ReplaceOffer>("ReplaceOffer", "tamrows::configs::ReplaceOffer");
    configs.Type<ABTestENodeOfferReplace>("ABTestENodeOfferReplace", "tamrows::configs::ABTestENodeOfferReplace");
    configs.Type<ABTestEnergyCashback>("ABTestEnergyCashback", "tamrows::configs::ABTestEnergyCashback");
    configs.Type<ABTestEventChainStartup>("ABTestEventChainStartup", "tamrows::configs::ABTestEventChainStartup");
    configs.Type<ABTestEventChainStartup::Substitution>("Substitution", "tamrows::configs::ABTestEventChainStartup::Substitution")
        .NestedIn<ABTestEventChainStartup>();
    configs.Type<ABTestGameEventBattlePass>("ABTestGameEventBattlePass", "tamrows::configs::ABTestGameEventBattlePass");
    configs.Type<ABTestIncreasingSegmentation>("ABTestIncreasingSegmentation", "tamrows::configs::ABTestIncreasingSegmentation");
    configs.Type<ABTestInterstitial>("ABTestInterstitial", "tamrows::configs::ABTestInterstitial");
    configs.Type<ABTestMountainOfGifts>("ABTestMountainOfGifts", "tamrows::configs::ABTestMountainOfGifts");
    configs.Type<ABTestNewPlayerExperience>("ABTestNewPlayerExperience", "tamrows::configs::ABTestNewPlayerExperience");
    configs.Type<ABTestNewPlayerExperienceNHLE>("ABTestNewPlayerExperienceNHLE", "tamrows::configs::ABTestNewPlayerExperienceNHLE");
    configs.Type<ABTestOfferPurchaseReplacement>("ABTestOfferPurchaseReplacement",
                                                 "tamrows::configs::ABTestOfferPurchaseReplacement");
    configs.Type<ABTestOfferPurchaseReplacement::PurchaseReplacement>(
        "PurchaseReplacement", "tamrows::configs::ABTestOfferPurchaseReplacement::PurchaseReplacement")
        .NestedIn<ABTestOfferPurchaseReplacement>();
    using Segments = ABTestOfferSegments;
    configs.Type<Segments>("ABTestOfferSegments", "tamrows::configs::ABTestOfferSegments");
    configs.Type<Segments::SimpleOfferUpdate>("SimpleOfferUpdate", "tamrows::configs::ABTestOfferSegments::SimpleOfferUpdate")
        .NestedIn<Segments>();
    configs.Type<Segments::PiggyBankOfferUpdate>("PiggyBankOfferUpdate",
                                                 "tamrows::configs::ABTestOfferSegments::PiggyBankOfferUpdate")
        .NestedIn<Segments>();
    configs.Type<Segments::ThreeInOneOfferUpdate>("ThreeInOneOfferUpdate",
                                                  "tamrows::configs::ABTestOfferSegments::ThreeInOneOfferUpdate")
        .NestedIn<Segments>();
    configs.Type<ABTestOfferSkin>("ABTestOfferSkin", "tamrows::configs::ABTestOfferSkin");
    configs.Type<ABTestOfferSkin::SkinChangeParams>("SkinChangeParams", "tamrows::configs::ABTestOfferSkin::SkinChangeParams")
        .NestedIn<ABTestOfferSkin>();
    configs.Type<ABTestRoomClouds>("ABTestRoomClouds", "tamrows::configs::ABTestRoomClouds");
}

}  // namespace tamrows::configs::detail
