/*
 * Steps a camera move by hand and records the states it yields on the way from the current camera
 * state to a target. Frames are run between steps, because progress comes from frame time, and the
 * finish action is counted to show that it runs once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/smooth_move.h"

namespace tamrows::client {
namespace {

struct SmoothMoveFixture : ::testing::Test {
    testing::GuiWorld world;
    // The camera slot is global, so it is cleared for the next test.
    ~SmoothMoveFixture() override { PresentationServices::Reset(); }
};

TEST_F(SmoothMoveFixture, MovesFromTheCameraStateToTheTargetAndEndsOneStepLater) {
    PresentationServices::Current().worldCameraState = [] { return DragAndZoomState{{10, 20}, 30}; };
    const DragAndZoomState target{{0, 0}, 10};
    int finished = 0;
    auto move = SmoothMove(target, 0.1f, [&] { ++finished; });
    std::vector<DragAndZoomState> states;
    bool running = true;
    int steps = 0;
    // A move of 0.1 s is about six frames; the cap of 100 only stops one that never ends.
    while (running && steps < 100) {
        running = move->Step();
        // The final Step returns false and yields nothing, so no state is recorded for it.
        if (running) states.push_back(move->state());
        world.Frames(1);
        ++steps;
    }
    ASSERT_FALSE(running);
    ASSERT_GE(states.size(), 3u);
    // The first step only captures the start.
    EXPECT_EQ(states.front().size, 30);
    EXPECT_EQ(states.front().focusPoint, (engine::math::Vector2{10, 20}));
    // The sizes fall towards the target; the last yielded state is the target.
    for (std::size_t i = 1; i < states.size(); ++i) EXPECT_LE(states[i].size, states[i - 1].size);
    EXPECT_EQ(states.back().size, 10);
    EXPECT_EQ(states.back().focusPoint, (engine::math::Vector2{0, 0}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(move->Step()) << "an ended move stays ended";
    EXPECT_EQ(finished, 1);
}

TEST_F(SmoothMoveFixture, TheStepThatReachesTheTargetYieldsItAndTheNextStepEnds) {
    PresentationServices::Current().worldCameraState = [] { return DragAndZoomState{{4, 4}, 8}; };
    int finished = 0;
    auto move = SmoothMove({{1, 2}, 3}, 0, [&] { ++finished; });
    ASSERT_TRUE(move->Step());
    world.Frames(1);
    // A zero duration ends the tween on its second step: that step yields the target.
    ASSERT_TRUE(move->Step());
    EXPECT_EQ(move->state().size, 3);
    EXPECT_EQ(move->state().focusPoint, (engine::math::Vector2{1, 2}));
    // The action runs on the step that yields the target, before the step that returns false.
    EXPECT_EQ(finished, 1);
    world.Frames(1);
    EXPECT_FALSE(move->Step());
}

}  // namespace
}  // namespace tamrows::client
