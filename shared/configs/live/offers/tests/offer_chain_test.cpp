#include "shared/configs/live/offers/offer_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::EmptySaleOffer;
using testing::MakeChainStep;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;

class OfferChainTest : public ::testing::Test {
protected:
    // The chain A (delay 0) -> B (delay 2 hours) after a purchase; A's skip and B's ends finish it.
    void SetUp() override {
        graph->states = {MakeChainStep("A", offerA, Duration(), "B"), MakeChainStep("B", offerB, Duration::Hours(2))};
        graph->initialStates = {"A"};
        chain->config = graph;
        world.profile->inventory.level = 10;
    }
    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> extra = {}) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items{chain, graph, offerA, offerB};
        items.insert(items.end(), extra.begin(), extra.end());
        world.Load(items);
    }
    // The client's automatic start of the chain offer.
    OfferInfo& StartChainOffer() {
        OfferStartParameters parameters;
        parameters.offer = chain;
        world.offers().DoStartOffer(parameters);
        return *world.offers().GetRecord(*chain);
    }
    OfferInfo* RecordOf(const OfferBase& offer) { return world.offers().GetRecord(offer); }

    OfferWorld world;
    std::shared_ptr<OfferChain> chain = MakeItem<OfferChain>(0x100, "chain");
    std::shared_ptr<OfferChainConfig> graph = MakeItem<OfferChainConfig>(0x101, "graph");
    std::shared_ptr<EmptySaleOffer> offerA = MakeItem<EmptySaleOffer>(0x102, "a");
    std::shared_ptr<EmptySaleOffer> offerB = MakeItem<EmptySaleOffer>(0x103, "b");
    std::shared_ptr<OfferPurchaseData> package = MakeComponent<OfferPurchaseData>(1, "package");
};

// The chain offer keeps the progress in its record (t, variant) while it runs for maxDuration; the
// completion of a step's offer reaches it through the Offers module and moves it on; a step name
// that does not exist ends it.
TEST_F(OfferChainTest, ChainOfferRunsItsStepsFromItsRecord) {
    Load();
    OfferInfo& record = StartChainOffer();
    EXPECT_EQ(record.state, OfferState::Active);
    EXPECT_EQ(record.ends, world.now() + Duration::Days(7));
    EXPECT_EQ(record.t, world.now());
    EXPECT_EQ(record.variant, 0);
    ASSERT_TRUE(record.purchases);
    EXPECT_TRUE(record.purchases->empty());

    chain->OnInteract(record, InteractWithOffer{chain, 0});
    ASSERT_NE(RecordOf(*offerA), nullptr);
    EXPECT_EQ(RecordOf(*offerA)->starter, graph);
    EXPECT_TRUE(record.t.IsNull());

    offerA->OnPurchase(*RecordOf(*offerA), *package);
    EXPECT_EQ(record.variant, 1);
    EXPECT_EQ(record.t, world.now() + Duration::Hours(2));
    chain->OnInteract(record, InteractWithOffer{chain, 0});
    EXPECT_EQ(RecordOf(*offerB), nullptr);
    world.profile->AdvanceTime(Duration::Hours(2));
    chain->OnInteract(record, InteractWithOffer{chain, 0});
    ASSERT_NE(RecordOf(*offerB), nullptr);

    offerB->OnTimeout(*RecordOf(*offerB));
    EXPECT_EQ(record.state, OfferState::Ended);
    EXPECT_EQ(record.ends, world.now());
}

// stopAtLevel 0 never stops the chain; from stopAtLevel up the chain finishes instead of starting
// the step.
TEST_F(OfferChainTest, StopAtLevelFinishesTheChainOnlyWhenSet) {
    struct Case {
        std::int32_t stopAtLevel;
        std::int32_t level;
        OfferChainCheckResult result;
    };
    using R = OfferChainCheckResult;
    const Case cases[] = {{0, 1, R::StartOffer}, {0, 1000, R::StartOffer}, {5, 4, R::StartOffer}, {5, 5, R::StopChain},
                          {5, 9, R::StopChain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stop at " << c.stopAtLevel << " level " << c.level);
        chain->stopAtLevel = c.stopAtLevel;
        Load();
        world.profile->inventory.level = c.level;
        Duration duration = Duration::Hours(1);
        EXPECT_EQ(chain->CheckStart(nullptr, world.now(), duration, 0), c.result);
        EXPECT_EQ(duration, Duration::Hours(1));

        world.offers().records.clear();
        OfferInfo& record = StartChainOffer();
        chain->OnInteract(record, InteractWithOffer{chain, 0});
        const bool stopped = c.result == R::StopChain;
        EXPECT_EQ(record.state, stopped ? OfferState::Ended : OfferState::Active);
        EXPECT_EQ(RecordOf(*offerA) != nullptr, !stopped);
    }
}

// The graph of the replacement A/B action without a target replaces the chain's own; a chain that
// has no initial step to enter ends at once instead of running empty for maxDuration.
TEST_F(OfferChainTest, ReplacedGraphAndChainWithoutInitialStep) {
    auto other = MakeItem<OfferChainConfig>(0x104, "other");
    other->states = {MakeChainStep("B", offerB, Duration::Hours(1))};
    other->initialStates = {"B"};
    struct Case {
        const char* what;
        bool replaced;
        std::vector<std::string> initial;
        OfferState state;
        std::int32_t variant;
        std::optional<Duration> timer;
    };
    const Case cases[] = {
        {"own graph", false, {"A"}, OfferState::Active, 0, Duration()},
        {"replaced graph", true, {"A"}, OfferState::Active, 0, Duration::Hours(1)},
        {"no initial step", false, {"missing"}, OfferState::Ended, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph->initialStates = c.initial;
        std::vector<std::shared_ptr<korv::GameItemBase>> extra{other};
        if (c.replaced) {
            auto action = MakeComponent<ABTestActionReplaceOfferChain>(1, "replace");
            action->config = other;
            extra.push_back(MakeFixedTest<ABTestDummy>(0x300, 1, {action}));
        }
        Load(extra);
        world.offers().records.clear();
        OfferInfo& record = StartChainOffer();
        EXPECT_EQ(chain->GetConfig(), c.replaced ? other.get() : graph.get());
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(record.variant, c.variant);
        EXPECT_EQ(record.t, c.timer ? world.now() + *c.timer : Timestamp::Null);
    }
}

// The chain may start up to its maximum level (0: no limit), or the level of the applying
// maximum-level A/B action.
TEST_F(OfferChainTest, RequirementHonoursTheMaximumLevel) {
    struct Case {
        std::int32_t maxLevel;
        std::optional<std::int32_t> testLevel;
        std::int32_t level;
        bool met;
    };
    const Case cases[] = {{0, std::nullopt, 99, true},  {10, std::nullopt, 10, true}, {10, std::nullopt, 11, false},
                          {10, 20, 11, true},            {30, 5, 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "max " << c.maxLevel << " level " << c.level);
        chain->maxLevel = c.maxLevel;
        std::vector<std::shared_ptr<korv::GameItemBase>> extra;
        if (c.testLevel) {
            auto action = MakeComponent<ABTestActionOfferChainMaxLevel>(1, "max");
            action->maxLevel = *c.testLevel;
            extra.push_back(MakeFixedTest<ABTestDummy>(0x300, 1, {action}));
        }
        Load(extra);
        world.profile->inventory.level = c.level;
        EXPECT_EQ(chain->requirement().met(), c.met);
    }
}

}  // namespace
}  // namespace tamrows::configs
