#include <gtest/gtest.h>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"

namespace tamrows::configs {
namespace {

using Replacement = ABTestChangeAllPricepoints::PricepointReplacement;

TEST(ABTestKindsTest, PricepointReplacementTakesTheLaterEntryForAFrom) {
    auto a = std::make_shared<Pricepoint>();
    auto b = std::make_shared<Pricepoint>();
    auto c = std::make_shared<Pricepoint>();
    auto d = std::make_shared<Pricepoint>();
    ABTestChangeAllPricepoints test;
    test.replacements = {Replacement{a, b}, Replacement{c, d}, Replacement{nullptr, a}, Replacement{a, d}};
    test.Init();
    struct Case {
        const Pricepoint* from;
        bool found;
        const Pricepoint* to;
    };
    const Case cases[] = {{a.get(), true, d.get()}, {c.get(), true, d.get()}, {b.get(), false, nullptr},
                          {nullptr, false, nullptr}};
    for (const Case& testCase : cases) {
        std::shared_ptr<Pricepoint> to;
        EXPECT_EQ(test.TryGetReplacement(testCase.from, to), testCase.found);
        EXPECT_EQ(to.get(), testCase.to);
    }
    // A later initialisation over another configuration keeps nothing of the first.
    test.replacements = {Replacement{b, c}};
    test.Init();
    std::shared_ptr<Pricepoint> to;
    EXPECT_FALSE(test.TryGetReplacement(a.get(), to));
    EXPECT_TRUE(test.TryGetReplacement(b.get(), to));
    EXPECT_EQ(to, c);
}

TEST(ABTestKindsTest, InitCachesFollowTheCurrentLists) {
    auto first = std::make_shared<SimpleOffer>();
    auto second = std::make_shared<SimpleOffer>();
    ABTestActionDisableOffer disable;
    disable.toDisable = {first, nullptr};
    disable.Init();
    EXPECT_TRUE(disable.Lists(first.get()));
    EXPECT_FALSE(disable.Lists(second.get()));
    EXPECT_FALSE(disable.Lists(nullptr));
    disable.toDisable = {second};
    disable.Init();
    EXPECT_FALSE(disable.Lists(first.get()));
    EXPECT_TRUE(disable.Lists(second.get()));

    ABTestOfferSegments segments;
    segments.simpleOffers.resize(3);
    segments.simpleOffers[0].offer = first;
    segments.simpleOffers[2].offer = first;
    segments.Init();
    EXPECT_EQ(segments.SimpleOfferUpdateOf(first.get()), &segments.simpleOffers[2]);
    EXPECT_EQ(segments.SimpleOfferUpdateOf(second.get()), nullptr);
    EXPECT_EQ(segments.SimpleOfferUpdateOf(nullptr), nullptr);
}

TEST(ABTestKindsTest, TargetedKindsNameTheirTargetOthersNone) {
    ABTestActionGameEventScoringAward scoring;
    scoring.target = std::make_shared<GameEventTokenScoringSystem>();
    ABTestActionReplaceEventOffers eventOffers;
    eventOffers.startup = std::make_shared<CalendarGameEventStartup>();
    ABTestActionReplaceOfferChain offerChain;
    offerChain.gameEvent = std::make_shared<GameEventOfferChain>();
    ABTestENodeNeedResourcesContent needResources;
    needResources.expedition = std::make_shared<ExpeditionData>();
    ABTestGameEventBattlePass battlePass;
    battlePass.gameEvent = std::make_shared<GameEventData>();
    const struct {
        const korv::GameItemOrComponent* actual;
        const korv::GameItemOrComponent* expected;
    } cases[] = {
        {scoring.targetObject(), scoring.target.get()},
        {eventOffers.targetObject(), eventOffers.startup.get()},
        {offerChain.targetObject(), offerChain.gameEvent.get()},
        {needResources.targetObject(), needResources.expedition.get()},
        {battlePass.targetObject(), battlePass.gameEvent.get()},
        {ABTestActionReplaceOfferChain().targetObject(), nullptr},
        {ABTestActionEventStartup().targetObject(), nullptr},
        {ABTestChangeAllPricepoints().targetObject(), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
}  // namespace tamrows::configs
