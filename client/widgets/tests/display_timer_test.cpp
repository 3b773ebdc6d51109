/*
 * Runs a display timer against a game clock that the test moves by hand, while the frames of the
 * world drive the routine that ticks it. Because the two are separate, a test can move the time
 * and see the bar keep its old value until the next tick. The number of running routines, compared
 * with an earlier count, shows whether the timer's tick is alive.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/display_timer.h"
#include "shared/framework/core/game_clock.h"

namespace tamrows::client::testing {
namespace {

// A timer over a bar, the game clock at `now` (seconds) until the fixture ends.
class DisplayTimerTest : public ::testing::Test {
protected:
    ScreenWorld world;
    engine::core::SceneObject& object = world.gui.Object("Timer");
    engine::core::SceneObject& fill = world.gui.Object("Fill", &object);
    std::int64_t now = 100000;
    int fired = 0;

    DisplayTimer& Timer() {
        // The clock is replaced before the component is added, so the timer reads `now` from its
        // first value on.
        korv::GameClock::SetDeviceClock([this] { return now; });
        auto& timer = object.Add<DisplayTimer>();
        timer.progressBar.bar = engine::core::ObjectRef<engine::ui::UiRect>(&fill.Add<engine::ui::UiRect>());
        timer.progressBar.preciseValue = true;
        subscription_ = timer.onTimer.Subscribe([this] { ++fired; });
        return timer;
    }
    // The clock function captures this fixture, so it is removed before `now` goes away.
    ~DisplayTimerTest() override { korv::GameClock::SetDeviceClock({}); }
    std::size_t Routines() const { return GuiContext::Current().routines().Count(); }

private:
    korv::Subscription subscription_;
};

TEST_F(DisplayTimerTest, ARangeTicksOnceASecondUntilItEndsAndThenFires) {
    const std::size_t idle = Routines();
    DisplayTimer& timer = Timer();
    // Without an end the timer keeps ticking; a new range replaces that tick.
    timer.SetRange(TimeRange(korv::Timestamp(static_cast<std::int32_t>(now) - 10), korv::Timestamp(static_cast<std::int32_t>(now) + 10)));
    // The clock stands 10 s into a range of 20 s, so the bar starts at 10/20 = 0.5.
    EXPECT_FLOAT_EQ(timer.progressBar.anchorValue(), 0.5f);
    EXPECT_EQ(Routines(), idle + 1);
    // The clock moves 5 s but the bar waits for its one-second tick.
    now += 5;
    world.Frames(30);
    EXPECT_FLOAT_EQ(timer.progressBar.anchorValue(), 0.5f);
    // The first 30 frames stay short of one second and these 31 go past it, so the tick now reads
    // the moved clock: 15/20 = 0.75.
    world.Frames(31);
    EXPECT_FLOAT_EQ(timer.progressBar.anchorValue(), 0.75f);
    EXPECT_EQ(fired, 0);
    now += 5;
    world.Frames(61);
    EXPECT_FLOAT_EQ(timer.progressBar.anchorValue(), 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Routines(), idle);
    // The routine has ended, so two more seconds of frames must not fire the event again.
    world.Frames(120);
    EXPECT_EQ(fired, 1);
}

TEST_F(DisplayTimerTest, APastTargetShowsAnEmptyBarAndFiresAtOnceWithoutTicking) {
    const std::size_t idle = Routines();
    DisplayTimer& timer = Timer();
    // The target lies 1 s in the past, so the event fires inside this call, before any frame has
    // run.
    timer.SetTarget(korv::Timestamp(static_cast<std::int32_t>(now) - 1));
    EXPECT_EQ(timer.progressBar.anchorValue(), 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Routines(), idle);
}

TEST_F(DisplayTimerTest, ADisabledTimerStopsAndRecomputesOnEnabling) {
    DisplayTimer& timer = Timer();
    timer.SetRange(TimeRange(korv::Timestamp(static_cast<std::int32_t>(now)), korv::Timestamp(static_cast<std::int32_t>(now) + 4)));
    const std::size_t running = Routines();
    timer.SetEnabled(false);
    EXPECT_EQ(Routines(), running - 1);
    // Two of the four seconds pass while the timer is disabled and the bar stays at 0. Enabling
    // computes 2/4 = 0.5 at once, without waiting for a tick, and starts the routine again.
    now += 2;
    world.Frames(120);
    EXPECT_EQ(timer.progressBar.anchorValue(), 0);
    timer.SetEnabled(true);
    EXPECT_FLOAT_EQ(timer.progressBar.anchorValue(), 0.5f);
    EXPECT_EQ(Routines(), running);
}

}  // namespace
}  // namespace tamrows::client::testing
