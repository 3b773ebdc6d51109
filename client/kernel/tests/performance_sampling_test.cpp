/*
 * Steps a hand-driven clock frame by frame and checks what the frame counter, the collector and
 * the load sample make of it. Time, memory and loaded bytes are plain values set by the tests, so
 * the expected buckets, averages and durations are exact. A sample or counter reads these values
 * when it starts and again at frames, pauses or its end, so the order of setting the clock and
 * calling matters.
 */
#include "client/kernel/light_fps_counter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/kernel/performance_collector.h"
#include "client/kernel/statistics_profiling_sample.h"
#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

class PerformanceSamplingTest : public testing::KernelTest {
protected:
    void TearDown() override {
        // The byte counter is static and may still hold a lambda that refers to a local of a
        // finished test, so it must be cleared here.
        StatisticsProfilingSample::SetLoadedBytesCounter(nullptr);
        KernelTest::TearDown();
    }
};

TEST_F(PerformanceSamplingTest, SixtyFramesASecondForAnHourOfFramesAreAllFiftyPlus) {
    std::optional<std::string> report;
    // At 1/60 s a frame, 3599 frames make 59.983 s and 3600 make 60 s, so the limit of 59.99 is
    // first passed on frame 3600.
    LightFpsCounter counter(59.99, [&](const std::string& text) { report = text; });
    int frames = 0;
    while (!report && frames < 4000) {
        Frame(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 3600);
    EXPECT_EQ(report, R"("{\"50+fps\": 1.000, \"40-49fps\": 0.000, \"30-39fps\": 0.000, \"20-29fps\": 0.000, )"
                      R"(\"10-19fps\": 0.000, \"0-9fps\": 0.000}")");
    Frame();
    EXPECT_EQ(counter.frameTimeBuckets[0], 3600) << "stopped after its report";
}

TEST_F(PerformanceSamplingTest, FrameLengthsFallIntoTheirBands) {
    struct Case {
        double length;
        std::size_t band;
    };
    // A boundary belongs to the faster band: 0.02 s is exactly 50 fps and lands in band 0, while
    // 0.0200001 s drops to band 1.
    for (const Case& c : {Case{0.02, 0}, Case{0.0200001, 1}, Case{0.025, 1}, Case{1.0 / 30, 2}, Case{0.05, 3},
                          Case{0.1, 4}, Case{0.1000001, 5}, Case{3.0, 5}}) {
        LightFpsCounter counter;
        clock->unscaled += c.length;
        schedule().Update();
        EXPECT_EQ(counter.frameTimeBuckets[c.band], 1) << c.length;
    }
}

TEST_F(PerformanceSamplingTest, NoFramesGiveTheEmptyReportAndAStoppedCounterReportsNothing) {
    bool reported = false;
    LightFpsCounter counter(0.0, [&](const std::string&) { reported = true; });
    EXPECT_EQ(counter.GetReportNormalized(), "\"{}\"");
    counter.Stop();
    Frame();
    EXPECT_FALSE(reported);
    EXPECT_EQ(counter.GetReportNormalized(), "\"{}\"");
}

TEST_F(PerformanceSamplingTest, CollectorReportsFramesAndMemory) {
    PerformanceCollector collector;
    clock->memory = 700;
    collector.Start();
    const PerformanceReport empty = collector.StopAndGetReport();
    EXPECT_EQ(empty.time, 0.0f);
    EXPECT_EQ(empty.avgFps, -1.0f);
    EXPECT_EQ(empty.avgMemory, 700);

    // A second Start begins afresh: the 700 still on the clock does not enter the average, which
    // is (100 + 300 + 200) / 3 = 200.
    collector.Start();
    for (const std::int64_t memory : {100, 300, 200}) {
        clock->memory = memory;
        Frame(0.25f);
    }
    const PerformanceReport report = collector.StopAndGetReport();
    EXPECT_FLOAT_EQ(report.time, 0.75f);
    EXPECT_EQ(report.maxMemory, 300);
    EXPECT_EQ(report.avgMemory, 200);
    EXPECT_FLOAT_EQ(report.maxFrameTime, 0.25f);
    EXPECT_FLOAT_EQ(report.avgFps, 4.0f);
}

TEST_F(PerformanceSamplingTest, LoadSampleCountsBytesAndPauses) {
    struct Case {
        std::uint64_t start, end;
        float pauseAt;
        double bytes;
        bool paused;
    };
    // Bytes are end less start (350 - 100 = 250), but a counter that fell below its start, 100 to
    // 40, counts as 40. A pause stamped 1 precedes the start at 5 and is ignored; one stamped
    // exactly 5 counts.
    for (const Case& c : {Case{100, 350, 1.0f, 250, false}, Case{100, 40, 10.0f, 40, true}, Case{0, 0, 5.0f, 0, true}}) {
        std::uint64_t counter = c.start;
        StatisticsProfilingSample::SetLoadedBytesCounter([&] { return counter; });
        clock->realtime = 5.0f;
        const auto sample = StatisticsProfilingSample::Start("LoadScene");
        counter = c.end;
        clock->realtime = c.pauseAt;
        schedule().FakePause(true);
        clock->realtime = 12.0f;
        const auto [info, duration] = sample.Complete();
        EXPECT_EQ(info.bytesLoaded, c.bytes) << c.start << " " << c.end;
        EXPECT_EQ(info.wasPaused, c.paused) << c.pauseAt;
        EXPECT_FLOAT_EQ(duration, 7.0f);
    }
    // The quote in the load type must come out escaped, and the byte count without a decimal part.
    const StatisticProfilingSampleInfo info{"Re\"Init", 1234, true};
    EXPECT_EQ(info.ToJson(), R"({"loadType":"Re\"Init","bytesLoaded":1234,"wasPaused":true})");
}

TEST_F(PerformanceSamplingTest, ASampleWithoutAPauseSinceItsStartIsNotPaused) {
    // Headless, the real time may still read 0 when the sample starts: a pause time that was
    // never set is no pause at that time.
    clock->realtime = 0;
    const auto sample = StatisticsProfilingSample::Start("FirstInitialize");
    EXPECT_FALSE(sample.Complete().first.wasPaused);
    schedule().FakePause(false);
    EXPECT_TRUE(sample.Complete().first.wasPaused) << "a resume at the sample's start counts";
}

}  // namespace
}  // namespace tamrows::client
