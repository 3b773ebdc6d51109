#include "client/scene/bouncy_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/scene/tests/support/scene_world.h"

namespace tamrows::client {
namespace {

class BouncyAnimationTest : public testing::SceneWorldTest {};

struct Host final : engine::core::Component {};

// Whether the target is off its rest pose.
bool Wobbling(const engine::core::SceneObject& target) {
    const engine::math::Quaternion turn = target.localRotation;
    return target.localScale.x != 1 || turn.x != 0 || turn.y != 0 || turn.z != 0 || turn.w != 1;
}

TEST_F(BouncyAnimationTest, WaitsFiveSecondsThenWobblesTwoThirdsOfASecondEveryFiveSeconds) {
    // 1/60-second frames: a wobble is 40 frames, each wait 300 frames.
    for (const bool instant : {false, true}) {
        engine::core::SceneObject& target = Create("Target");
        auto& host = target.Add<Host>();
        this->host().Loop().routines.Start(host, BouncyAnimation(target, instant));
        std::vector<int> wobbleFrames;
        float largestScale = 1;
        for (int frame = 1; frame <= 700; ++frame) {
            this->host().Step();
            if (Wobbling(target)) wobbleFrames.push_back(frame);
            largestScale = std::max(largestScale, target.localScale.x);
        }
        ASSERT_FALSE(wobbleFrames.empty());
        // The first wobble starts at once when instant, after 5 seconds otherwise, and lasts 2/3 s.
        const int first = instant ? 0 : 300;
        EXPECT_GE(wobbleFrames.front(), first) << instant;
        EXPECT_LE(wobbleFrames.front(), first + 2) << instant;
        int firstRun = 1;
        while (firstRun < static_cast<int>(wobbleFrames.size()) && wobbleFrames[firstRun] == wobbleFrames[firstRun - 1] + 1) ++firstRun;
        EXPECT_NEAR(firstRun, 40, 1) << instant;
        // The next wobble starts 5 seconds after the first ended.
        ASSERT_LT(firstRun, static_cast<int>(wobbleFrames.size())) << instant;
        EXPECT_NEAR(wobbleFrames[firstRun] - (wobbleFrames[firstRun - 1] + 1), 300, 2) << instant;
        EXPECT_NEAR(largestScale, 1.1f, 1e-3);
        table().DestroyNow(&target);
    }
}

TEST_F(BouncyAnimationTest, TurnsOnlyAboutTheViewAxis) {
    engine::core::SceneObject& target = Create("Target");
    auto& host = Create("Host").Add<Host>();
    this->host().Loop().routines.Start(host, BouncyAnimation(target, true));
    for (int frame = 0; frame < 10; ++frame) this->host().Step();
    const engine::math::Quaternion turn = target.localRotation;
    EXPECT_FLOAT_EQ(turn.x, 0);
    EXPECT_FLOAT_EQ(turn.y, 0);
    EXPECT_NE(turn.z, 0);
    // The routine ends once its target is gone, on a host that lives on.
    table().DestroyNow(&target);
    for (int frame = 0; frame < 5; ++frame) this->host().Step();
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace tamrows::client
