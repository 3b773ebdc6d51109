/*
 * Drives the preview's rotation handle with hand-made pointer events and reads the turn back both
 * from the handle and from the view's quaternion. A drag changes the turn, the release starts a
 * timed return to the default, and a new press cancels it. The return advances only with the
 * world's frames, so the tests count frames to look just before and just after its end.
 */
#include "client/characters/clothing/character_editor_rotation_handle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/widgets/ui_blueprint_view.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/math/quaternion.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

using engine::core::SceneObject;

// fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough. For
// example 240 becomes -120, and -180 becomes 180.
float Wrapped(float degrees) {
    float value = std::fmod(degrees, 360.0f);
    if (value > 180) value -= 360;
    if (value <= -180) value += 360;
    return value;
}

// A preview view and the handle over it, enabled on the obstacle world's frames (1/60 s each).
struct HandleStage {
    // The members are initialized in the order they are declared, and each one uses those above
    // it, so the world must stay first and the handle last.
    testing::ObstacleWorld w;
    SceneObject& root = w.entities.world.table().Create("Editor");
    UIBlueprintView& view = w.entities.world.table().Create("Preview", &root).Add<UIBlueprintView>();
    SceneObject& handleObject = w.entities.world.table().Create("Handle", &root);
    CharacterEditorRotationHandle& handle = [this]() -> CharacterEditorRotationHandle& {
        // Switched off while it is built, so the handle is enabled with its rect and target
        // already in place. Enabled without a target, it would look for a preview itself.
        handleObject.SetActive(false);
        handleObject.Add<engine::ui::UiRect>();
        auto& made = handleObject.Add<CharacterEditorRotationHandle>();
        made.target = &view;
        handleObject.SetActive(true);
        return made;
    }();

    // A drag of `dx` pointer units, released.
    void Drag(float dx) {
        engine::ui::PointerData pointer;
        handle.OnPointerDown(pointer);
        pointer.delta = {dx, 0};
        pointer.dragging = true;
        handle.OnDrag(pointer);
        handle.OnEndDrag(pointer);
    }
    // The view's turn about the vertical axis in degrees, in (-180, 180].
    float ViewHeading() const {
        // For a turn about the vertical axis alone, y and w are the sine and cosine of half the
        // angle. A quaternion and its negation give angles 360 degrees apart, which Wrapped folds
        // together.
        const engine::math::Quaternion q = view.rotation();
        return Wrapped(2 * std::atan2(q.y, q.w) * engine::math::kRadToDeg);
    }
};

TEST(CharacterEditorRotationHandleTest, ADragTurnsThePreviewWhichSwingsBackTheShorterWayAndStandsAfterHalfASecond) {
    struct Case {
        const char* name;
        float dx;
        float dragged;
        // The first frame of the return moves the turn up (else down).
        bool up;
    };
    // One unit turns by 0.8 degrees against the drag: -20 - 80 = -100, -20 + 80 = 60, -20 + 220 =
    // 200. From 200 the default is 140 degrees up, at 340, or 220 down, so the turn goes up.
    const std::vector<Case> cases = {
        {"100 units rightwards turn by -80 degrees", 100, -100, true},
        {"leftwards the other way", -100, 60, false},
        {"past the back the shorter way goes on round", -275, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleStage s;
        EXPECT_EQ(s.handle.rotation(), -20) << "enabled at the default turn";
        // The view stands half a turn from the handle's value: -20 gives 160.
        EXPECT_NEAR(s.ViewHeading(), Wrapped(-20 + 180), 0.01);

        s.Drag(c.dx);
        EXPECT_FLOAT_EQ(s.handle.rotation(), c.dragged);
        EXPECT_NEAR(s.ViewHeading(), Wrapped(c.dragged + 180), 0.01);
        ASSERT_TRUE(s.handle.returning());
        s.w.Frames(1);
        EXPECT_EQ(s.handle.rotation() > c.dragged, c.up);
        // 29 frames since the release are about 0.48 seconds, and the two more below make 31,
        // about 0.52. Frame 30 falls on the half second itself, so it is not tested.
        s.w.Frames(28);
        EXPECT_TRUE(s.handle.returning()) << "still on its way before half a second";
        s.w.Frames(2);
        EXPECT_FALSE(s.handle.returning());
        // An exact comparison: the return ends on the default itself, also where it went round by
        // way of 340.
        EXPECT_EQ(s.handle.rotation(), -20);
        EXPECT_NEAR(s.ViewHeading(), Wrapped(160), 0.01);
    }
}

TEST(CharacterEditorRotationHandleTest, APressStopsTheReturnAndAClickRunsTheCallback) {
    HandleStage s;
    int clicks = 0;
    const engine::core::Subscription listening = s.handle.callback.AddListener([&] { ++clicks; });
    s.Drag(50);
    engine::ui::PointerData pointer;
    s.handle.OnPointerDown(pointer);
    EXPECT_FALSE(s.handle.returning());
    s.w.Frames(40);
    // A drag of 50 units turns by -40, from -20 to -60. The 40 frames are longer than the whole
    // return, so any movement left would show.
    EXPECT_FLOAT_EQ(s.handle.rotation(), -60) << "held where the finger left it";
    s.handle.OnPointerClick(pointer);
    // The drag and the two presses before it did not count as clicks.
    EXPECT_EQ(clicks, 1);
}

TEST(CharacterEditorRotationHandleTest, WithoutATargetItTurnsTheFirstPreviewOfItsScreen) {
    testing::ObstacleWorld w;
    engine::core::ObjectTable& table = w.entities.world.table();
    SceneObject& root = table.Create("Screen");
    // Off until the tree is complete, so the handle first becomes enabled with the screen and the
    // preview already there.
    root.SetActive(false);
    root.Add<testing::TestMainScreen>();
    SceneObject& hidden = table.Create("Hidden", &root);
    // The preview sits in an inactive branch and the handle in a sibling one, so the search has to
    // start from the screen and include inactive objects.
    hidden.SetActive(false);
    UIBlueprintView& view = table.Create("Preview", &hidden).Add<UIBlueprintView>();
    SceneObject& handleObject = table.Create("Handle", &table.Create("Panel", &root));
    auto& handle = handleObject.Add<CharacterEditorRotationHandle>();
    root.SetActive(true);
    w.Frames(1);
    EXPECT_EQ(handle.target.Get(), &view);
}

}  // namespace
}  // namespace tamrows::client
