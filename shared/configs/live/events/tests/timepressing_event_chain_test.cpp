/*
 * Checks how a chain of start-ups maps time to slots: which start-up may run, for how long, what
 * is announced next, and how names, A/B tests and the player's creation time change the picture.
 * Each slot begins where the one before it ends, counted from the chain's startTime, so a test
 * picks a position by setting startTime in Load or by moving world.now afterwards. Load has to run
 * before the chain is queried, since it loads the configs and then builds the A/B index over them.
 * Later edits to the chain's fields are made directly on the loaded object and take effect without
 * another Load.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/offers/simple_offers.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeEvent;
using Item = TimepressingEventChain::ChainItem;

// Plain integers in seconds, so that they can be multiplied and passed to Duration.
constexpr std::int32_t kHour = 3600;
constexpr std::int32_t kDay = 86400;
// 1000 * 86400 = 86,400,000, which fits in 32 bits and falls exactly on a day boundary; an instant
// even one hour earlier belongs to the previous day.
constexpr Timestamp kNow{1000 * kDay};

// A loaded chain "main" over start-ups A, B and C of one event, the player at position e.
class ChainTest : public testing::EventTest {
protected:
    // The world's clock starts at the same kNow that Load subtracts from, which is what puts the
    // player at position e without touching the clock.
    ChainTest() : EventTest(kNow) {}
    std::shared_ptr<ChainGameEventStartup> a = MakeComponent<ChainGameEventStartup>(1, "a");
    std::shared_ptr<ChainGameEventStartup> b = MakeComponent<ChainGameEventStartup>(2, "b");
    std::shared_ptr<ChainGameEventStartup> c = MakeComponent<ChainGameEventStartup>(3, "c");
    // Must be declared after a, b and c: members are initialized in declaration order, and this
    // one copies their pointers.
    std::shared_ptr<GameEventData> event = MakeEvent(0x100, {a, b, c});
    std::shared_ptr<TimepressingEventChain> chain = testing::MakeItem<TimepressingEventChain>(0x200, "chain");

    // Loads the chain with these default items and the player at position e (seconds).
    void Load(std::vector<Item> items, std::int32_t e, std::vector<std::shared_ptr<korv::GameItemBase>> extra = {}) {
        chain->defaultChain.name = "main";
        chain->defaultChain.items = std::move(items);
        // The start is moved back instead of the clock forward: e = 21 hours makes the chain begin
        // 21 hours before kNow. A clock already moved by a test is not reset here.
        chain->startTime = kNow - Duration(e);
        chain->endDate = Timestamp::Null;
        extra.push_back(event);
        extra.push_back(chain);
        configs.Reload(extra);
        // Comes after Reload because the index is built over the loaded configs; built earlier, it
        // would miss an A/B test passed in `extra`.
        System<ABTestsData>::CreateSystem();
    }
    // Counts from the chain's startTime, so Load has to come first; only the clock changes.
    void MoveTo(std::int32_t e) { world.now = chain->startTime + Duration(e); }
};

TEST_F(ChainTest, ARunLastsWhatIsLeftOfItsSlot) {
    // Slot a covers hours 0 to 24 and slot b hours 24 to 48, so hour 21 lies in a.
    Load({{a, Duration::Days(1)}, {b, Duration::Days(1)}}, 21 * kHour);
    EXPECT_TRUE(chain->IsPlayerOnChain());
    EXPECT_TRUE(a->startable());
    EXPECT_FALSE(b->startable());
    GameEventProgress& record = world.events.Start(*a);
    EXPECT_EQ(record.timeStart, kNow);
    // The launch id follows the day of the actual start, not of the slot: the slot opened 21 hours
    // earlier, which is the day before kNow.
    EXPECT_EQ(record.relaunchId, kNow.Day(Duration::Zero));
    EXPECT_EQ(record.startup.get(), a.get());
    // 24 - 21 = 3 hours remain, so a late start does not push the end of the run into b's slot.
    EXPECT_EQ(record.timeEnd(), kNow + Duration(3 * kHour));
    // Both times count from startTime, not from now: the two slots add up to 2 days, and b begins
    // after a's one day.
    EXPECT_EQ(chain->GetEndTime(), chain->startTime + Duration::Days(2));
    EXPECT_EQ(chain->GetStartTime(*b), chain->startTime + Duration::Days(1));
    EXPECT_EQ(chain->GetIndex(b.get()), 1);
}

TEST_F(ChainTest, AChainStartResetsItsOwnOffers) {
    struct Case {
        OfferState state;
        bool listed;
        OfferState after;
        std::int32_t startCountAfter;
    };
    // Each offer begins with a startCount of 3, so a 0 afterwards shows a reset and a 3 shows that
    // the record was left alone.
    const Case cases[] = {
        {OfferState::Ended, true, OfferState::None, 0},
        {OfferState::Completed, true, OfferState::None, 0},
        {OfferState::Active, true, OfferState::Active, 3},  // running offers are left alone
        {OfferState::Hidden, true, OfferState::Hidden, 3},
        {OfferState::Ended, false, OfferState::Ended, 3},  // only the start-up's own offers
    };
    std::vector<std::shared_ptr<SimpleOffer>> offers;
    a->overrideOffers.emplace();
    a->overrideOffers->emplace_back();  // an entry without an offer is passed over
    for (const Case& k : cases) {
        // The id is computed before the push, so the offers get 0x400, 0x401 and so on, each a
        // distinct config.
        offers.push_back(testing::MakeItem<SimpleOffer>(0x400 + static_cast<std::int32_t>(offers.size()), "offer"));
        OfferInfo& record = world.offers().RecordOf(*offers.back());
        record.state = k.state;
        record.startCount = 3;
        // An unlisted offer still has its record by now, which lets the last case show that the
        // reset goes by the list and not by the state alone.
        if (!k.listed) continue;
        a->overrideOffers->emplace_back();
        a->overrideOffers->back().offer = offers.back();
    }
    Load({{a, Duration::Days(1)}}, kHour);
    world.events.Start(*a);
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const OfferInfo& record = world.offers().RecordOf(*offers[i]);
        EXPECT_EQ(record.state, cases[i].after) << i;
        EXPECT_EQ(record.startCount, cases[i].startCountAfter) << i;
    }
    // Five records were made in the setup loop and five are expected now, so neither the start nor
    // the entry without an offer added one.
    EXPECT_EQ(world.offers().records.size(), offers.size()) << "no record is made for an offer";
}

TEST_F(ChainTest, ARunningReplacementBlocksEveryOtherChainStartup) {
    Load({{a, Duration::Days(1)}, {b, Duration::Days(1)}}, 2 * kHour);
    // c has no slot in the chain, so this replacement is its only way to start. It runs from an
    // hour ago until 5 hours from now.
    chain->replaceEvents = {{c, kNow - Duration(kHour), kNow + Duration(5 * kHour)}};
    EXPECT_TRUE(chain->CanStartEvent(*c));
    EXPECT_FALSE(chain->CanStartEvent(*a)) << "even though a's slot runs";
    // The whole replacement lasts 6 hours, but 1 has passed: the duration is what is left from
    // now, while the start time below stays the real one.
    EXPECT_EQ(chain->GetEventDuration(*c), Duration(5 * kHour));
    EXPECT_EQ(chain->GetStartTime(*c), kNow - Duration(kHour));
    // Once it has ended the slots count again.
    world.now = kNow + Duration(5 * kHour);
    // The clock stands exactly on the replacement's end, which no longer counts as inside it. The
    // position is 2 + 5 = 7 hours, still in a's first day.
    EXPECT_TRUE(chain->CanStartEvent(*a));
    EXPECT_FALSE(chain->CanStartEvent(*c));
}

TEST_F(ChainTest, AStartupInTwoSlotsStartsOnlyInTheFirst) {
    Load({{a, Duration::Days(1)}, {b, Duration::Days(1)}, {a, Duration::Days(1)}}, 0);
    struct Case {
        std::int32_t e;
        bool a, b;
    };
    // Slots run a 0 to 24, b 24 to 48, a 48 to 72. Hour 60 falls in the second a, but a start-up
    // is tied to its first slot, so nothing can start there.
    for (const Case& k : {Case{12 * kHour, true, false}, Case{36 * kHour, false, true}, Case{60 * kHour, false, false}}) {
        MoveTo(k.e);
        EXPECT_EQ(chain->CanStartEvent(*a), k.a) << k.e;
        EXPECT_EQ(chain->CanStartEvent(*b), k.b) << k.e;
    }
    // Keeps the order of first appearance and lists a once, although it fills two slots.
    EXPECT_EQ(chain->DistinctStartups(), (std::vector<std::shared_ptr<ChainGameEventStartup>>{a, b}));
}

TEST_F(ChainTest, TeaserAnnouncesTheNextSlotWithinItsTime) {
    Load({{a, Duration::Days(1)}, {b, Duration::Days(1)}}, 20 * kHour);
    struct Case {
        std::int32_t teaser;
        std::int32_t e;
        ChainGameEventStartup* expected;
        std::int32_t before;
    };
    // b begins at hour 24. From hour 20 that is 4 hours away: inside a one-day teaser, outside a
    // 2-hour one. At hour 23 only 1 hour is left, but a teaser of zero announces nothing.
    const Case cases[] = {
        {kDay, 20 * kHour, b.get(), 4 * kHour},
        {2 * kHour, 20 * kHour, nullptr, 0},  // too far ahead
        {0, 23 * kHour, nullptr, 0},          // announcements off
        {kDay, 30 * kHour, nullptr, 0},       // no slot after the last one begins
    };
    for (const Case& k : cases) {
        chain->teaserDuration = Duration(k.teaser);
        MoveTo(k.e);
        // Starts at -1 so that an expected 0 proves the call wrote the value even when it found
        // nothing to announce.
        Duration before(-1);
        EXPECT_EQ(chain->GetNextChainStartup(before).get(), k.expected) << k.teaser << " " << k.e;
        EXPECT_EQ(before, Duration(k.before)) << k.teaser << " " << k.e;
        // The start-up's own countdown has to agree with the chain's answer, including 0 when b is
        // not announced.
        EXPECT_EQ(b->timeLeftTeaser(), Duration(k.before));
    }
    // A replacement run starting sooner than the next slot is announced instead.
    chain->teaserDuration = Duration::Days(1);
    MoveTo(20 * kHour);
    // The replacement begins in 1 hour and b in 4, so c wins, and the time reported is the
    // distance to the replacement's start.
    chain->replaceEvents = {{c, world.now + Duration(kHour), world.now + Duration(2 * kHour)}};
    Duration before;
    EXPECT_EQ(chain->GetNextChainStartup(before), c);
    EXPECT_EQ(before, Duration(kHour));
}

TEST_F(ChainTest, ChainNamesSelectTheItems) {
    Load({{a, Duration::Days(1)}}, kHour);
    TimepressingEventChain::EventChain open;
    open.name = "open";
    open.items = {{b, Duration::Days(1)}};
    open.startDate = kNow - Duration::Days(1);
    open.endDate = kNow + Duration::Days(1);
    TimepressingEventChain::EventChain endless = open;
    endless.name = "endless";
    endless.endDate = Timestamp::Null;
    // The chain without an end is listed first, so getting "open" below shows that it is passed
    // over and not merely beaten by the order.
    chain->alternativeChains = {endless, open};
    EXPECT_EQ(chain->GetEventChainName(), "open") << "an alternative chain without an end is never handed out";

    struct Case {
        std::optional<std::string> name;
        ChainGameEventStartup* first;
        bool onChain;
        std::int32_t indexOfA;
    };
    // No stored name and the default chain's name both select the default items. A name that
    // matches no chain gives an empty list and does not fall back to the default.
    const Case cases[] = {
        {std::nullopt, a.get(), true, 0},
        {"main", a.get(), true, 0},
        {"open", b.get(), true, -1},
        {"gone", nullptr, false, -1},
    };
    for (const Case& k : cases) {
        world.events.chain = k.name;
        const std::vector<Item> items = chain->GetChainItems();
        EXPECT_EQ(items.empty() ? nullptr : items.front().startup.get(), k.first) << k.name.value_or("null");
        EXPECT_EQ(chain->IsPlayerOnChain(), k.onChain) << k.name.value_or("null");
        EXPECT_EQ(chain->GetIndex(a.get()), k.indexOfA) << k.name.value_or("null");
    }
    // Relies on the loop having left "gone" as the stored name; reordering the cases would change
    // what this checks.
    EXPECT_FALSE(a->startable()) << "nothing starts off the chain";
    EXPECT_EQ(chain->GetIndex(nullptr), -1);
}

TEST_F(ChainTest, ABTestSwapsStartupsForListedChains) {
    auto swap = testing::MakeItem<ABTestEventChainStartup>(0x300, "swap");
    // This algorithm lets the test choose the group through fixedGroup: the cases below expect the
    // swap in group 1 and not in group 0.
    swap->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
    swap->chainName = {"main"};
    swap->substitutions = {{a, c}};
    // The A/B test goes in as an extra config so that it is already loaded when Load builds the
    // index.
    Load({{a, Duration::Days(1)}, {b, Duration::Days(2)}, {a, Duration::Days(3)}}, 0, {swap});
    world.events.chain = "main";
    struct Case {
        std::int32_t group;
        std::string chainListed;
        ChainGameEventStartup* first;
    };
    // The swap needs both conditions: group 1 with "main" gives c, while the wrong group or a list
    // naming another chain leaves a in place.
    for (const Case& k : {Case{1, "main", c.get()}, Case{0, "main", a.get()}, Case{1, "other", a.get()}}) {
        swap->selector.fixedGroup = k.group;
        swap->chainName = {k.chainListed};
        const std::vector<Item> items = chain->GetChainItems();
        // An ASSERT, because the lines after it index the items and must not run on a shorter
        // list.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].startup.get(), k.first) << k.group << k.chainListed;
        EXPECT_EQ(items[2].startup.get(), k.first) << k.group << k.chainListed;
        // Only the start-up is exchanged; the slot keeps its own length, so the timeline does not
        // move. Both slots that held a are swapped, and b, which has no substitution, stays.
        EXPECT_EQ(items[2].duration, Duration::Days(3));
        EXPECT_EQ(items[1].startup, b);
    }
    EXPECT_EQ(chain->defaultChain.items[0].startup, a) << "the config keeps its items";
}

TEST_F(ChainTest, ShiftPlacesThePlayerOnTheTimeline) {
    Load({{a, Duration::Days(3)}, {b, Duration::Days(3)}, {c, Duration::Days(3)}}, 0);
    const std::vector<Item> items = chain->defaultChain.items;
    struct Case {
        std::int32_t createdAfterStart;  // days; negative: an account older than the chain
        std::int32_t shift;              // days
    };
    // With slots of 3 days, day 7 lies in the slot that opened on day 6, so the shift is -6 and
    // the player stands 1 day into the first slot. Day 20 is past the 9-day chain; repeating the
    // last item opens a slot on day 18, hence -18. An account 4 days older than the chain moves
    // forward to day 3, where the second slot begins, while exactly 3 days still counts as the
    // first slot.
    const Case cases[] = {
        {7, -6},    // new player: begins in the first slot
        {1, 0},
        {0, 0},
        {20, -18},  // the last item repeats
        {-4, 3},    // older: at the start of the slot its age falls in
        {-3, 0},
        {-10, 10},  // older than the whole chain: past its end
    };
    for (const Case& k : cases) {
        const Timestamp created = chain->startTime + Duration::Days(k.createdAfterStart);
        const Duration shift = chain->ComputeChainShift(created, items);
        EXPECT_EQ(shift, Duration::Days(k.shift)) << k.createdAfterStart;
        if (k.createdAfterStart > 0) {
            // The positions come to 7 - 6 = 1, 1 + 0 = 1 and 20 - 18 = 2 days, each within the
            // 3-day first slot.
            const Duration e = created - chain->startTime + shift;
            EXPECT_LT(e, Duration::Days(3)) << "the new player stands in the slot reached";
        }
    }
    // With no items there is no slot to line up with, so the shift is zero whatever the creation
    // time.
    EXPECT_EQ(chain->ComputeChainShift(chain->startTime + Duration::Days(5), {}), Duration::Zero);
}

TEST_F(ChainTest, AChainEndingInAnItemOfNoLengthIsRefused) {
    chain->defaultChain.name = "main";
    chain->defaultChain.items = {{a, Duration::Days(1)}, {b, Duration::Zero}};
    // Init is called directly, without Load, so the name set above is the one the message carries.
    EXPECT_EQ(testing::FailureOf([&] { chain->Init(); }), "Event chain main ends with an item whose duration is not positive");
    // The zero length moves to the front, where it is no longer the last item; the next failure
    // therefore has to come from the alternative chain.
    chain->defaultChain.items = {{a, Duration::Zero}, {b, Duration::Days(1)}};
    TimepressingEventChain::EventChain alternative;
    alternative.name = "late";
    // A negative length is refused like a zero one, and the message names the alternative, so each
    // chain is checked under its own name.
    alternative.items = {{c, Duration(-5)}};
    chain->alternativeChains = {alternative};
    EXPECT_EQ(testing::FailureOf([&] { chain->Init(); }), "Event chain late ends with an item whose duration is not positive");
    chain->alternativeChains.clear();
    EXPECT_EQ(testing::FailureOf([&] { chain->Init(); }), "");
    EXPECT_TRUE(chain->requirement().met()) << "without a running experience";
}

}  // namespace
}  // namespace tamrows::configs
