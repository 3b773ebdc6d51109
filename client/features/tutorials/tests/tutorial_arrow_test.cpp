/*
 * Places the tutorial arrow, or the hand that replaces it, against screen elements and checks
 * where it stands, whether it shows and how it moves. Each test starts from a tutorial already
 * waiting on one step; it then either adds an arrow to that step or calls the arrow directly, and
 * advances the frames itself. Expected numbers come from the shared target, which spans x 200 to
 * 300 and y 300 to 350 with its centre at (250, 325). Position, enabled state and alpha are read
 * separately, since a hand can be hidden by alpha alone.
 */
#include "client/features/tutorials/tutorial_arrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/world_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::math::Vector2;
using engine::math::Vector3;

// The tutorial world with a running tutorial whose step the test configures, and a 100 × 50
// target "T" on the screen canvas with its lower-left corner at screen (200, 300).
class TutorialArrowTest : public ::testing::Test {
protected:
    // The target must exist before a test hands it to the step. The run returned by Start is
    // dropped because these tests look at the arrow and not at the tutorial's result; `step` is
    // how they configure the tutorial afterwards.
    void SetUp() override {
        target = &Rect("T", *t.screen, {200, 300}, {100, 50});
        (void)t.Start(StepBody(step, {}));
        t.Frames(1);
    }
    // A rect under `parent` anchored at its lower-left corner, its own lower-left at `at`.
    SceneObject& Rect(const char* name, SceneObject& parent, Vector2 at, Vector2 size) {
        SceneObject& made = t.w.table().Create(name, &parent);
        auto& rect = made.Add<engine::ui::UiRect>();
        // With both anchors on one point the size delta is the full size, and with the pivot there
        // too the anchored position is the lower-left corner, so expected pixels can be added up
        // directly.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return made;
    }
    // Drops z, so the result compares directly with the pixel coordinates of the rects on the
    // screen canvas.
    Vector2 ArrowAt() const {
        const Vector3 p = t.arrow->Owner().Position();
        return {p.x, p.y};
    }

    TutorialWorld t;
    std::shared_ptr<TutorialSystemStep> step;
    SceneObject* target = nullptr;
};

TEST_F(TutorialArrowTest, AnglesPointAtTheEdgeOnTheirSideAndATooltipPositionWins) {
    struct Case {
        float angle;
        Vector2 expected;
    };
    // Angle 0 is the middle of the top edge: (200 + 50, 300 + 50) = (250, 350). Positive angles
    // turn counter-clockwise from there, so 90 is the left edge, -90 the right and 180 the bottom.
    const Case cases[] = {{0, {250, 350}}, {90, {200, 325}}, {-90, {300, 325}}, {180, {250, 300}}};
    for (const Case& c : cases) {
        const Vector2 at = t.arrow->GetPosition(*target, c.angle);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.angle;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.angle;
    }
    // The tooltip position is an offset from the target's own position and overrides the angle:
    // (200 + 10, 300 + 20) = (210, 320) in all four cases.
    target->Add<EntityAdvancedSettings>().tooltipPosition = {10, 20, 0};
    for (const Case& c : cases) {
        const Vector2 at = t.arrow->GetPosition(*target, c.angle);
        EXPECT_NEAR(at.x, 210, 1e-3) << c.angle;
        EXPECT_NEAR(at.y, 320, 1e-3) << c.angle;
    }
}

TEST_F(TutorialArrowTest, AZeroSizeElementIsPointedAtByItsChildrenAndAWorldObjectThroughTheCamera) {
    // The group has no area, so its bounds are the union of its children: One covers 400 to 440 on
    // both axes, Two covers x 460 to 500 and y 420 to 460. Together that is 400 to 500 by 400 to
    // 460, hence centre (450, 430) and half sizes (50, 30).
    SceneObject& group = Rect("Group", *t.screen, {400, 400}, {0, 0});
    Rect("One", group, {0, 0}, {40, 40});
    Rect("Two", group, {60, 20}, {40, 40});
    t.Frames(1);
    engine::view::Camera* camera = nullptr;
    const engine::math::Box box = TutorialArrow::GetObjectBounds(group, camera);
    EXPECT_EQ(camera, nullptr) << "an overlay canvas";
    EXPECT_NEAR(box.centre.x, 450, 1e-3);
    EXPECT_NEAR(box.centre.y, 430, 1e-3);
    EXPECT_NEAR(box.extents.x, 50, 1e-3);
    EXPECT_NEAR(box.extents.y, 30, 1e-3);

    // The rock has no UI rect, so its place on screen has to come from projecting its world
    // position with the world's camera.
    SceneObject& rock = t.w.table().Create("Rock");
    rock.localPosition = {1, 0, 2};
    const Vector2 at = t.arrow->GetPosition(rock, 0);
    const Vector3 expected = t.w.camera->WorldToScreen(rock.Position());
    EXPECT_NEAR(at.x, expected.x, 1e-2);
    EXPECT_NEAR(at.y, expected.y, 1e-2);
}

TEST_F(TutorialArrowTest, AFixedArrowBobsBetween6PixelsInsideAnd34OutsideWithAPeriodOfAQuarterTurn) {
    TutorialArrow* pointer = nullptr;
    step->AddArrow(target, pointer, 0);
    ASSERT_EQ(pointer, t.arrow);
    // Sixty of these frames make up pi / 2 seconds, so the 120 samples below span two periods and
    // sample i can be compared with sample i + 60.
    const float frame = std::numbers::pi_v<float> / 2 / 60;
    t.Frames(3, frame);
    std::vector<float> offsets;
    for (int i = 0; i < 120; ++i) {
        t.Frames(1, frame);
        EXPECT_NEAR(ArrowAt().x, 250, 1e-3) << "moves vertically only";
        // Measured from the target's top edge at y 350: a negative offset lies inside the target,
        // a positive one above it.
        offsets.push_back(ArrowAt().y - 350);
    }
    // Samples need not land exactly on the turning points, which the tolerance of 0.1 pixel allows
    // for.
    EXPECT_NEAR(*std::min_element(offsets.begin(), offsets.end()), -6, 0.1);
    EXPECT_NEAR(*std::max_element(offsets.begin(), offsets.end()), 34, 0.1);
    for (int i = 0; i < 60; ++i) EXPECT_NEAR(offsets[i], offsets[i + 60], 1e-2) << "period of pi/2 s at " << i;
    EXPECT_TRUE(t.arrow->image->enabled());
    EXPECT_EQ(t.arrow->image->color.a, 1);
}

TEST_F(TutorialArrowTest, AFixedArrowWhoseTargetGoesHidesForGood) {
    TutorialArrow* pointer = nullptr;
    step->AddArrow(target, pointer, 0);
    t.Frames(3);
    ASSERT_TRUE(t.arrow->image->enabled());
    target->Table().Destroy(target);
    t.Frames(2);
    EXPECT_FALSE(t.arrow->image->enabled());
    // Thirty further frames show that the hidden state lasts and that the bobbing does not bring
    // the image back.
    t.Frames(30);
    EXPECT_FALSE(t.arrow->image->enabled());
}

TEST_F(TutorialArrowTest, AChooseListOfOneRestsTheHandOnItAndAnEmptyOneKeepsItHidden) {
    const TutorialComponents one{target->Get<engine::ui::UiRect>()};
    step->AddChooseArrow(&one);
    t.Frames(45);
    EXPECT_NEAR(ArrowAt().x, 250, 1e-3);
    EXPECT_NEAR(ArrowAt().y, 325, 1e-3);
    EXPECT_EQ(t.arrow->image->color.a, 1);
    EXPECT_TRUE(t.arrow->center);

    const TutorialComponents none;
    // Replaces the choice on the arrow itself while the step goes on. The hand is then hidden
    // through its alpha, so that is what gets checked, not the enabled flag.
    t.arrow->SetChoose(1, none);
    t.Frames(45);
    EXPECT_EQ(t.arrow->image->color.a, 0);
}

TEST_F(TutorialArrowTest, ADisabledCanvasPutsArrowAndSpotlightOffScreen) {
    t.screen->Get<engine::ui::Canvas>()->SetEnabled(false);
    const Vector2 at = t.arrow->GetPosition(*target, 0);
    // A fixed far-away point stands for "nowhere on screen", which is why an exact comparison
    // works here; the spotlight below uses the same coordinates.
    EXPECT_EQ(at, (Vector2{10000, 10000}));
    step->SetFocusObject(target);
    t.Frames(3);
    EXPECT_EQ(t.highlight->focusPosition.x, 10000);
    EXPECT_EQ(t.highlight->focusPosition.y, 10000);
}

// Arrow copies for use outside tutorials: the caller's, under its parent, with or without the hand.
TEST_F(TutorialArrowTest, ArrowInstancesBelongToTheCallerAndPointWithTheArrowOrTheMirroredHand) {
    for (const bool hand : {false, true}) {
        SceneObject* made = WorldServices::Current().createArrowInstance(*target, 0, t.screen, hand);
        ASSERT_NE(made, nullptr) << hand;
        EXPECT_EQ(made->Parent(), t.screen) << hand;
        EXPECT_TRUE(t.layer->extraObjects().empty()) << "not the layer's";
        t.Frames(3);
        auto* copy = made->Get<TutorialArrow>();
        EXPECT_EQ(copy->target(), target);
        EXPECT_TRUE(copy->Image()->enabled());
        EXPECT_EQ(copy->Image()->Owner().localScale.y, hand ? -1 : 1) << hand;
        // Just x is compared, because a pointing arrow bobs vertically and y depends on the frame.
        const Vector3 at = made->Position();
        EXPECT_NEAR(at.x, 250, 1e-3) << hand;
        // The layer does not list this copy among its extra objects, so the test destroys it
        // itself, and the frame after that lets the removal take place before the next copy is
        // made.
        made->Table().Destroy(made);
        t.Frames(1);
    }
}

// "A drag over three elements at speedMult 1 takes 0.5 s hidden, 1/3 s fade-in, 3 s of movement,
// 1/3 s fade-out, then dragTimeout seconds, and repeats."
TEST_F(TutorialArrowTest, ADragShowsTheHandFadingInMovingOverEachElementFadingOutAndRepeating) {
    SceneObject& one = Rect("One", *t.screen, {400, 300}, {100, 50});
    SceneObject& two = Rect("Two", *t.screen, {600, 300}, {100, 50});
    SceneObject& three = Rect("Three", *t.screen, {800, 300}, {100, 50});
    const TutorialComponents list{one.Get<engine::ui::UiRect>(), two.Get<engine::ui::UiRect>(), three.Get<engine::ui::UiRect>()};
    TutorialArrow* pointer = nullptr;
    // The last two arguments are speedMult 1 and dragTimeout 2. That gives this timeline in
    // seconds: hidden to 0.5, fade-in to 0.833, movement to 3.833, fade-out to 4.167, waiting to
    // 6.167.
    step->AddArrow(target, pointer, 0, &list, 1, 2);
    ASSERT_EQ(pointer, t.arrow);
    EXPECT_TRUE(t.arrow->center) << "the hand points at centres";
    const float dt = 1.0f / 60;
    float time = 0;
    // Takes a time since the drag began, not a duration, so calls must come in rising order. The
    // small slack keeps rounding in the summed frame times from adding one frame too many.
    const auto until = [&](float at) {
        while (time < at - 1e-4f) {
            t.Frames(1, dt);
            time += dt;
        }
    };
    const auto alpha = [&] { return t.arrow->Image()->color.a; };
    until(0.45f);
    EXPECT_EQ(alpha(), 0) << "hidden for half a second";
    until(0.5f + 1.0f / 6);
    EXPECT_GT(alpha(), 0.2f);
    EXPECT_LT(alpha(), 0.8f) << "half way through the fade-in";
    until(0.5f + 1.0f / 3 + 1.0f);
    EXPECT_EQ(alpha(), 1);
    // The centres lie 200 pixels apart and each leg takes a second, so one frame is about 3.3
    // pixels on average; the tolerance of 8 absorbs stopping a frame late.
    EXPECT_NEAR(ArrowAt().x, 450, 8) << "at the first element after one second";
    until(0.5f + 1.0f / 3 + 3.05f);
    EXPECT_NEAR(ArrowAt().x, 850, 8) << "at the last after three";
    EXPECT_NEAR(ArrowAt().y, 325, 1e-3);
    until(0.5f + 2.0f / 3 + 3.1f);
    EXPECT_EQ(alpha(), 0) << "faded out";
    until(0.5f + 2.0f / 3 + 4.9f);
    EXPECT_EQ(alpha(), 0) << "waiting the drag time-out";
    // This is 6.6 s, 0.43 s after the wait ended. The hand can be nearly opaque by then only
    // because later rounds skip the initial half second of hiding.
    until(0.5f + 2.0f / 3 + 5.1f + 1.0f / 3);
    EXPECT_GT(alpha(), 0.9f) << "the next round fades in again";
    EXPECT_NEAR(ArrowAt().x, 250, 12) << "from the drag's start";
}

}  // namespace
}  // namespace tamrows::client::testing
