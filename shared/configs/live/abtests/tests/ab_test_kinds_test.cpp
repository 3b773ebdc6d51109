/*
 * Checks the A/B test kinds and actions as plain objects, without loading configs or creating a
 * player. The tests fill the lists by hand, call Init where a kind builds a lookup from them, and
 * then query. They settle which of several entries for one object wins, what null entries and null
 * queries do, and that a second Init forgets the first.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"

namespace tamrows::configs {
namespace {

using Replacement = ABTestChangeAllPricepoints::PricepointReplacement;

// The lookup keeps one target per source, so a repeated source takes the target of its last entry.
TEST(ABTestKindsTest, PricepointReplacementTakesTheLaterEntryForAFrom) {
    auto a = std::make_shared<Pricepoint>();
    auto b = std::make_shared<Pricepoint>();
    auto c = std::make_shared<Pricepoint>();
    auto d = std::make_shared<Pricepoint>();
    ABTestChangeAllPricepoints test;
    // Source `a` appears twice: first to `b`, then to `d`, and `d` wins. The entry with a null
    // source is dropped, so looking up null finds nothing.
    test.replacements = {Replacement{a, b}, Replacement{c, d}, Replacement{nullptr, a}, Replacement{a, d}};
    test.Init();
    struct Case {
        const Pricepoint* from;
        bool found;
        const Pricepoint* to;
    };
    // `b` is only ever a target, so it is not found: the lookup works in one direction.
    const Case cases[] = {{a.get(), true, d.get()}, {c.get(), true, d.get()}, {b.get(), false, nullptr},
                          {nullptr, false, nullptr}};
    for (const Case& testCase : cases) {
        std::shared_ptr<Pricepoint> to;
        EXPECT_EQ(test.TryGetReplacement(testCase.from, to), testCase.found);
        EXPECT_EQ(to.get(), testCase.to);
    }
    // A later initialisation over another configuration keeps nothing of the first.
    test.replacements = {Replacement{b, c}};
    // The list alone does not change the answers; the lookup is rebuilt here.
    test.Init();
    std::shared_ptr<Pricepoint> to;
    EXPECT_FALSE(test.TryGetReplacement(a.get(), to));
    EXPECT_TRUE(test.TryGetReplacement(b.get(), to));
    EXPECT_EQ(to, c);
}

// Offers map a purchase forward, the passport maps a replaced one back; entries whose other side is
// missing are passed over, and the first matching entry wins.
TEST(ABTestKindsTest, PurchaseReplacementMapsBothWays) {
    auto a = std::make_shared<OfferPurchaseData>();
    auto b = std::make_shared<OfferPurchaseData>();
    auto c = std::make_shared<OfferPurchaseData>();
    using Entry = ABTestOfferPurchaseReplacement::PurchaseReplacement;
    ABTestOfferPurchaseReplacement test;
    // Forward, `a` passes over the first entry, which has no target, and becomes `b`; `c` becomes
    // `b` too. Backward, `b` matches both the third and the fourth entry and the third wins,
    // giving `a`. `c` has no way back, as the only entry leading to it has no source.
    test.replacements = {Entry{a, nullptr}, Entry{nullptr, c}, Entry{a, b}, Entry{c, b}};
    struct Case {
        const IPurchaseData* purchase;
        bool reverse;
        bool replaced;
        const IPurchaseData* result;
    };
    const Case cases[] = {
        {a.get(), false, true, b.get()},  {b.get(), false, false, b.get()}, {c.get(), false, true, b.get()},
        {b.get(), true, true, a.get()},   {a.get(), true, false, a.get()},  {c.get(), true, false, c.get()},
        {nullptr, true, false, nullptr},
    };
    for (const Case& testCase : cases) {
        // A local copy, because both calls take the pointer by reference and overwrite it when
        // they find a replacement. Without a match it must keep its value, which the unreplaced
        // rows check.
        const IPurchaseData* purchase = testCase.purchase;
        const bool replaced = testCase.reverse ? test.GetReverseReplacement(purchase) : test.GetReplacement(purchase);
        EXPECT_EQ(replaced, testCase.replaced);
        EXPECT_EQ(purchase, testCase.result);
    }
}

TEST(ABTestKindsTest, InitCachesFollowTheCurrentLists) {
    auto first = std::make_shared<SimpleOffer>();
    auto second = std::make_shared<SimpleOffer>();
    ABTestActionDisableOffer disable;
    // The null entry must neither break Init nor make a null offer count as listed; the query for
    // null below still answers false.
    disable.toDisable = {first, nullptr};
    disable.Init();
    EXPECT_TRUE(disable.Lists(first.get()));
    EXPECT_FALSE(disable.Lists(second.get()));
    EXPECT_FALSE(disable.Lists(nullptr));
    // Swaps the list under the same object, so that an entry kept from the first Init would show.
    disable.toDisable = {second};
    disable.Init();
    EXPECT_FALSE(disable.Lists(first.get()));
    EXPECT_TRUE(disable.Lists(second.get()));

    ABTestOfferSegments segments;
    segments.simpleOffers.resize(3);
    segments.simpleOffers[0].offer = first;
    // Entries 0 and 2 name the same offer and entry 1 names none. The expected result is the
    // address of entry 2, so here the last entry wins, and the entry without an offer does not
    // answer a null query.
    segments.simpleOffers[2].offer = first;
    segments.Init();
    EXPECT_EQ(segments.SimpleOfferUpdateOf(first.get()), &segments.simpleOffers[2]);
    EXPECT_EQ(segments.SimpleOfferUpdateOf(second.get()), nullptr);
    EXPECT_EQ(segments.SimpleOfferUpdateOf(nullptr), nullptr);
}

// The target may be null for two reasons, both covered: a targeted kind whose field was not set,
// as with the default ABTestActionReplaceOfferChain, and kinds that target nothing.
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
    // Both pointers are converted to the common base, so objects of different classes can share
    // one table and be compared by address.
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
