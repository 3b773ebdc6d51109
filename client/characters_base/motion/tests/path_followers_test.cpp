/*
 * Checks how path followers turn step lengths into positions and how headings turn and are
 * measured. The follower tests list successive calls of Next and hand them to Expect, which runs
 * them on one follower, as its progress carries over from call to call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters_base/motion/heading.h"
#include "client/characters_base/motion/path_followers.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

// One call of Next: the step given, then what it answers and where the position lands.
struct Call {
    float step;
    bool more;
    Vector3 position;
};

void Expect(IPathFollower& follower, const std::vector<Call>& calls, const std::string& name) {
    // Starts at the origin and is kept between calls. A follower that begins elsewhere must
    // therefore write its position even when its first answer is false, as the zero-length case
    // does with (1, 0, 1).
    Vector3 position{};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(follower.Next(calls[i].step, position), calls[i].more) << name << " call " << i;
        EXPECT_LT(engine::math::Distance(position, calls[i].position), 1e-5f) << name << " call " << i;
    }
}

TEST(PathFollowersTest, StraightFollowerReportsTheEndOnceReached) {
    StraightFollower zero({1, 0, 1}, {1, 0, 1});
    Expect(zero, {{0.5f, false, {1, 0, 1}}}, "zero length");
    StraightFollower segment({0, 0, 0}, {2, 0, 0});
    // The step that reaches the end still answers true, even when it overshoots: 0.5 + 2 is cut to
    // 2. Only the next call answers false, and the position stays at the end.
    Expect(segment, {{0.5f, true, {0.5f, 0, 0}}, {2, true, {2, 0, 0}}, {1, false, {2, 0, 0}}}, "two units");
}

TEST(PathFollowersTest, PolySegmentFollowerCarriesTheStepOverCorners) {
    PolySegmentFollower follower({{1, 0, 0}, {1, 0, 2}}, {0, 0, 0});
    // The second step of 1.5 spends 0.5 on reaching the corner (1, 0, 0) and the remaining 1 along
    // z, landing on (1, 0, 1).
    Expect(follower, {{0.5f, true, {0.5f, 0, 0}}, {1.5f, true, {1, 0, 1}}, {5, true, {1, 0, 2}}, {1, false, {1, 0, 2}}},
           "corner");
    PolySegmentFollower empty({}, {3, 0, 3});
    Expect(empty, {{1, false, {3, 0, 3}}}, "no points");
}

TEST(PathFollowersTest, TurnsTakeTheShortestWay) {
    struct Case {
        float rotation, target, factor, expected;
    };
    const std::vector<Case> cases = {
        {350, 10, 1, 370},   // across 0 forward
        {10, 350, 0.5f, 0},  // across 0 backward, half way
        {0, 180, 1, 180},    // half a turn goes the positive way
        {90, 270, 2, 270},   // the factor is clamped to 1
        {-720, 90, 1, -630}, // any number of whole turns
    };
    for (const Case& c : cases) {
        // The result is not wrapped into 0 to 360: turning from 350 to 10 gives 370, so the angle
        // runs on without a jump.
        EXPECT_NEAR(CharacterHeading::Turn(c.rotation, c.target, c.factor), c.expected, 1e-3f) << c.rotation << " to " << c.target;
    }
    // The angles are compared across 0: 358 and 2 are 4 degrees apart and count as reached, while
    // 6 degrees do not.
    EXPECT_TRUE(CharacterHeading::Reached(358, 2));
    EXPECT_FALSE(CharacterHeading::Reached(0, 6));
    // Height is ignored, so (1, 5, 0) heads along x, which is 90. A move as short as 0.07 has no
    // usable direction and gives back the fallback, 7, instead of 45.
    EXPECT_FLOAT_EQ(HeadingOf({1, 5, 0}, 7), 90);
    EXPECT_FLOAT_EQ(HeadingOf({0.05f, 0, 0.05f}, 7), 7);
}

}  // namespace
}  // namespace tamrows::client
