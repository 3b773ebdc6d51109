/*
 * Checks the loading bar's arithmetic with a clock the test sets by hand, so that no test waits in
 * real time. Most cases use one ten-second sequence, where a bar value is simply the marker time
 * divided by ten. The bar is driven by the clock, by a source with a fixed value or by a nested
 * bar, and the warnings are read from the fixture's logger.
 */
#include "client/startup/timed_loading_progress.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "client/startup/tests/support/startup_fixture.h"

namespace tamrows::client::testing {
namespace {

// Hands its value on unchecked, so the tests can feed the bar values below 0, above 1 or not a
// number.
class FixedSource final : public ILoadingProgressSource {
public:
    explicit FixedSource(float value) : value_(value) {}
    float progress() const override { return value_; }
    bool finished() const override { return false; }

private:
    float value_;
};

LoadingProgressSequence Sequence(std::string name = "startup") {
    // "hash" appears twice to show that the first one is found: it starts at 2 and ends at the
    // next marker, 5. "last" has no marker after it.
    return {std::move(name), 10, {{"hash", 2}, {"list", 5}, {"hash", 7}, {"last", 9}}};
}

class TimedLoadingProgressTest : public StartupTest {
protected:
    void At(float seconds) { clock->realtime = seconds; }
};

TEST_F(TimedLoadingProgressTest, TheBarRunsWithTheClockUpToTheNextMarker) {
    TimedLoadingProgress bar(Sequence());
    bar.SetMarker("hash");
    struct Case {
        float at;
        float expected;
    };
    // From 2 the bar moves one second per second: after 1.5 s it is at 3.5 of 10, or 0.35. At 3 s
    // it reaches the next marker and stays at 0.5, however late it gets.
    for (const Case& c : {Case{0, 0.2f}, Case{1.5f, 0.35f}, Case{3, 0.5f}, Case{60, 0.5f}}) {
        At(c.at);
        EXPECT_NEAR(bar.progress(), c.expected, 1e-5f) << c.at;
    }
    EXPECT_TRUE(logger->Contains("Loading: startup: hash: 0 ms"));
    At(70);
    bar.SetMarker("last");
    At(99);
    // The last marker's step starts and ends at 9, so the 29 seconds since then move nothing.
    EXPECT_NEAR(bar.progress(), 0.9f, 1e-5f);
}

TEST_F(TimedLoadingProgressTest, AChildDrivesTheStepClampedAndNotANumberMeansDone) {
    struct Case {
        float child;
        float expected;
    };
    // The step covers 2 to 5, so a child at 0.5 gives 2 + 0.5 * 3 = 3.5, or 0.35. Values of -1 and
    // 3 are held to the step's two ends.
    for (const Case& c : {Case{0.5f, 0.35f}, Case{-1, 0.2f}, Case{3, 0.5f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.5f}}) {
        TimedLoadingProgress bar(Sequence());
        bar.SetMarker("hash", std::make_shared<FixedSource>(c.child));
        // With a child the clock has no say; without it, this late time would put each bar at the
        // step's end.
        At(100);
        EXPECT_NEAR(bar.progress(), c.expected, 1e-5f) << c.child;
    }
}

TEST_F(TimedLoadingProgressTest, AnUnknownMarkerWarnsAndDropsTheBarButKeepsTheChild) {
    TimedLoadingProgress bar(Sequence());
    bar.SetMarker("list", std::make_shared<FixedSource>(1));
    bar.SetMarker("nowhere");
    EXPECT_TRUE(logger->Contains("Loading marker nowhere does not exist for loading sequence startup"));
    // The failed lookup leaves a step from 0 to 0, so even a child that is done yields 0.
    EXPECT_EQ(bar.progress(), 0);
    bar.Dispose();
    EXPECT_TRUE(bar.finished());
    // The closing marker is looked up like the others, so a sequence without "Finish" logs a
    // warning here and the bar is finished all the same.
    EXPECT_TRUE(logger->Contains("Loading marker Finish does not exist for loading sequence startup"));
}

TEST_F(TimedLoadingProgressTest, AChildSequenceDrivesItsParentsStep) {
    auto parent = TimedLoadingProgress::Create({"first", 10, {{"connect", 4}, {"done", 8}}});
    auto child = TimedLoadingProgress::Create({"connect", 2, {{"a", 0}, {"b", 1}}}, parent.get());
    child->SetMarker("b", std::make_shared<FixedSource>(0));
    // The child stands at 1 of 2 seconds: halfway through the parent's step from 4 to 8.
    EXPECT_NEAR(parent->progress(), 0.6f, 1e-5f);
    EXPECT_TRUE(logger->Contains("Loading: first: connect: "));
}

TEST(LoadingProgressSequenceTest, MarkersAreFoundByTheirFirstOccurrence) {
    const LoadingProgressSequence sequence = Sequence();
    struct Case {
        std::string name;
        bool found;
        float time;
        float next;
    };
    // Names match by exact case. The last marker's next time is its own, and a miss sets both
    // outputs to 0, which the starting values of -1 make visible.
    for (const Case& c : {Case{"hash", true, 2, 5}, Case{"last", true, 9, 9}, Case{"Hash", false, 0, 0}}) {
        float time = -1;
        float next = -1;
        EXPECT_EQ(sequence.TryFindMarker(c.name, time, next), c.found) << c.name;
        EXPECT_EQ(time, c.time) << c.name;
        EXPECT_EQ(next, c.next) << c.name;
    }
}

TEST(LoadingProgressConfigTest, TheLastCreatedIsTheInstanceUntilItGoes) {
    EXPECT_EQ(LoadingProgressConfig::Instance(), nullptr);
    {
        // The inner scope ends the object's life, and with it the instance must go back to null.
        LoadingProgressConfig config;
        EXPECT_EQ(LoadingProgressConfig::Instance(), &config);
    }
    EXPECT_EQ(LoadingProgressConfig::Instance(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
