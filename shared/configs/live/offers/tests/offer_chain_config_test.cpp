#include "shared/configs/live/offers/offer_chain_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeChainStep;
using testing::MakeItem;
using testing::OfferWorld;

// A controller that answers a set CheckStart, may shorten the duration, and counts its calls.
class RecordingController : public IOfferChainController {
public:
    OfferChainCheckResult answer = OfferChainCheckResult::StartOffer;
    std::optional<Duration> shortenTo;

    mutable std::int32_t finishes = 0;
    mutable std::int32_t checks = 0;
    mutable std::int32_t saves = 0;
    mutable OfferChainProgress saved;
    mutable std::int32_t lastProgression = -1;

    void Finish(OfferInfo*) const override { ++finishes; }
    OfferChainCheckResult CheckStart(OfferInfo*, Timestamp, Duration& duration, std::int32_t progression) const override {
        ++checks;
        lastProgression = progression;
        if (shortenTo) duration = *shortenTo;
        return answer;
    }
    void Save(const OfferChainProgress& progress) const override {
        ++saves;
        saved = progress;
    }
};

class OfferChainConfigTest : public ::testing::Test {
protected:
    // Steps A (delay 0, after a purchase B, after a skip the empty name) and B (delay 2 hours).
    void SetUp() override {
        graph->states = {MakeChainStep("A", offerA, Duration(), "B", ""), MakeChainStep("B", offerB, Duration::Hours(2))};
        graph->states[0].style = "blue";
        graph->states[0].liveOfferVersion = 3;
        graph->states[0].progression = 2;
        graph->initialStates = {"A"};
        world.Load({graph, offerA, offerB});
    }
    OfferInfo* RecordOf(const OfferBase& offer) { return world.offers().GetRecord(offer); }

    OfferWorld world;
    std::shared_ptr<testing::EmptySaleOffer> offerA = MakeItem<testing::EmptySaleOffer>(0x101, "a");
    std::shared_ptr<testing::EmptySaleOffer> offerB = MakeItem<testing::EmptySaleOffer>(0x102, "b");
    std::shared_ptr<OfferChainConfig> graph = MakeItem<OfferChainConfig>(0x100, "chain");
    std::shared_ptr<OfferPurchaseData> package = testing::MakeComponent<OfferPurchaseData>(1, "package");
    RecordingController controller;
    OfferChainProgress progress;
};

// Buying A's offer schedules B two hours later, and B starts only then; letting A's offer time out
// finishes the chain, keeping the progress whose timer is spent.
TEST_F(OfferChainConfigTest, PurchaseMovesToTheNextStepAndSkipFinishes) {
    struct Case {
        bool bought;
        std::int32_t stateId;
        bool timerSet;
        std::int32_t finishes;
    };
    for (const Case& c : {Case{true, 1, true, 0}, Case{false, 0, false, 1}}) {
        SCOPED_TRACE(c.bought ? "bought" : "timed out");
        world.offers().records.clear();
        world.offers().completions.clear();
        controller = RecordingController();
        progress = OfferChainProgress();
        graph->StartChain(controller, progress);
        EXPECT_EQ(controller.saved.stateId, 0);
        EXPECT_EQ(controller.saved.startTimer, world.now());
        graph->ActivateNextOffer(controller, progress);
        OfferInfo* a = RecordOf(*offerA);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->state, OfferState::Active);
        c.bought ? offerA->OnPurchase(*a, *package) : offerA->OnTimeout(*a);
        ASSERT_EQ(world.offers().completions.size(), 1u);

        bool changed = false;
        graph->OfferCompleteEvent(world.offers().completions.back(), controller, progress, changed);
        EXPECT_TRUE(changed);
        EXPECT_EQ(controller.finishes, c.finishes);
        EXPECT_EQ(controller.saved.stateId, c.stateId);
        EXPECT_EQ(controller.saved.startTimer, c.timerSet ? world.now() + Duration::Hours(2) : Timestamp::Null);
        if (!c.bought) continue;

        graph->ActivateNextOffer(controller, progress);
        EXPECT_EQ(RecordOf(*offerB), nullptr) << "B waits for its delay";
        EXPECT_EQ(controller.saved.startTimer, world.now() + Duration::Hours(2)) << "the wait keeps its start time";
        world.profile->AdvanceTime(Duration::Hours(2));
        graph->ActivateNextOffer(controller, progress);
        ASSERT_NE(RecordOf(*offerB), nullptr);
        EXPECT_EQ(RecordOf(*offerB)->state, OfferState::Active);
    }
}

// The timer is spent by the first start, so a second call starts nothing and asks nothing, even
// once the step's offer has ended.
TEST_F(OfferChainConfigTest, SecondActivationAfterOneStartStartsNothing) {
    graph->StartChain(controller, progress);
    graph->ActivateNextOffer(controller, progress);
    OfferInfo* a = RecordOf(*offerA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->startCount, 1);
    a->state = OfferState::Completed;
    graph->ActivateNextOffer(controller, progress);
    EXPECT_EQ(a->startCount, 1);
    EXPECT_EQ(a->state, OfferState::Completed);
    EXPECT_EQ(controller.checks, 1);
    EXPECT_TRUE(progress.startTimer.IsNull());
}

// The started offer ends at now + the duration as the controller left it, with the step's style,
// version and the graph as starter.
TEST_F(OfferChainConfigTest, StartedOfferEndsAfterTheControllersDuration) {
    struct Case {
        std::optional<Duration> shortenTo;
        Duration lasts;
    };
    for (const Case& c : {Case{std::nullopt, Duration::Hours(12)}, Case{Duration::Minutes(30), Duration::Minutes(30)}}) {
        SCOPED_TRACE(c.lasts.value);
        world.offers().records.clear();
        controller = RecordingController();
        controller.shortenTo = c.shortenTo;
        progress = OfferChainProgress();
        graph->StartChain(controller, progress);
        world.profile->AdvanceTime(Duration::Minutes(5));
        graph->ActivateNextOffer(controller, progress);
        const OfferInfo* a = RecordOf(*offerA);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->ends, world.now() + c.lasts);
        EXPECT_EQ(a->style, "blue");
        EXPECT_EQ(a->version, 3);
        EXPECT_EQ(a->starter, graph);
        EXPECT_EQ(controller.lastProgression, 2);
    }
}

// Every controller answer but StopChain saves; only StartOffer with a passed timer starts, and
// StopChain finishes without saving. A position outside the steps starts nothing.
TEST_F(OfferChainConfigTest, ControllerAnswersDecideStartSaveAndFinish) {
    struct Case {
        OfferChainCheckResult answer;
        std::int32_t timerFromNow;  // seconds
        std::int32_t stateId;
        bool started;
        std::int32_t saves;
        std::int32_t finishes;
        std::int32_t checks;
    };
    using R = OfferChainCheckResult;
    const Case cases[] = {
        {R::StartOffer, 0, 0, true, 1, 0, 1},   {R::StartOffer, 60, 0, false, 1, 0, 1},
        {R::DelayOffer, 0, 0, false, 1, 0, 1},  {R::StopChain, 0, 0, false, 0, 1, 1},
        {R::StartOffer, 0, 2, false, 0, 0, 0},  {R::StartOffer, 0, -1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.answer) << " timer " << c.timerFromNow << " state "
                                          << c.stateId);
        world.offers().records.clear();
        controller = RecordingController();
        controller.answer = c.answer;
        progress = OfferChainProgress{world.now() + Duration(c.timerFromNow), c.stateId, nullptr};
        graph->ActivateNextOffer(controller, progress);
        EXPECT_EQ(RecordOf(*offerA) != nullptr, c.started);
        EXPECT_EQ(controller.saves, c.saves);
        EXPECT_EQ(controller.finishes, c.finishes);
        EXPECT_EQ(controller.checks, c.checks);
        if (c.answer == R::DelayOffer) {
            EXPECT_EQ(controller.saved.startTimer, world.now()) << "the delay keeps its start time";
        }
    }
}

// A completion event reads the nearest valid step for a position outside the steps; events of
// other offers change nothing; a missing step name finishes the chain.
TEST_F(OfferChainConfigTest, CompletionEventsOfTheCurrentStepOnlyMoveTheChain) {
    struct Case {
        std::int32_t stateId;
        bool ofA;
        OfferState newState;
        bool changed;
        std::int32_t stateAfter;
        std::int32_t finishes;
    };
    const Case cases[] = {
        {0, true, OfferState::Completed, true, 1, 0}, {-5, true, OfferState::Completed, true, 1, 0},
        {0, false, OfferState::Completed, false, 0, 0}, {7, true, OfferState::Completed, false, 7, 0},
        {1, false, OfferState::Ended, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.stateId << (c.ofA ? " a" : " b"));
        controller = RecordingController();
        progress = OfferChainProgress{Timestamp::Null, c.stateId, nullptr};
        bool changed = false;
        graph->OfferCompleteEvent(OfferCompletionEvent{c.newState, c.ofA ? offerA : offerB}, controller, progress, changed);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(progress.stateId, c.stateAfter);
        EXPECT_EQ(controller.finishes, c.finishes);
        EXPECT_EQ(controller.saves, c.changed ? 1 : 0);
    }
}

// The initial step: with segmentation, the segment number (0 when none matches) indexes the
// initial states; without, the cached payment group; both clamped to the list.
TEST_F(OfferChainConfigTest, InitialStateBySegmentOrPaymentGroupClamped) {
    const auto segmentation = testing::MakeSegmentation({{Country::DE}, {Country::RU}});
    struct Case {
        const char* what;
        bool segmented;
        Country country;
        std::int32_t paymentGroup;
        std::string initial;
    };
    const Case cases[] = {
        {"no segment matches", true, Country::US, 2, "s0"},
        {"second segment", true, Country::RU, 0, "s2"},
        {"payment group 7 of three states", false, Country::US, 7, "s2"},
        {"payment group 1", false, Country::US, 1, "s1"},
        // The payments module's group is the cached one's absolute value.
        {"negative group", false, Country::US, -1, "s1"},
    };
    graph->initialStates = {"s0", "s1", "s2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph->segmentation = c.segmented ? segmentation : nullptr;
        world.profile->Module<Status>().loginCountry = c.country;
        world.payments().cached = c.paymentGroup;
        EXPECT_EQ(graph->GetInitialState(), c.initial);
    }
    graph->initialStates.clear();
    EXPECT_EQ(graph->GetInitialState(), "");
    graph->StartChain(controller, progress);
    EXPECT_EQ(controller.finishes, 1) << "no initial step finishes the chain";
    EXPECT_EQ(controller.saves, 1);
}

}  // namespace
}  // namespace tamrows::configs
