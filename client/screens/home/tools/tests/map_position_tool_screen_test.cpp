/*
 * Runs the tool that places one object on the map and checks where the object starts, how taps and
 * drags move it or the camera, and what each way of closing reports. The fixture opens the tool
 * through the showMapPositionTool slot on a recording object and keeps the returned task, whose
 * result is the confirmed point or nothing. Input goes through the shared ToolWorld, and frames
 * must run after an open or close before its effect is checked. The last test swaps in an object
 * that is destroyed while the tool still holds it.
 */
#include "client/screens/home/tools/map_position_tool_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "client/screens/home/tools/buttons_tool_screen.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;

// An object placed by the tool: it stands where it was last moved, accepts points with x below
// `limit`, is hit within 30 pixels of its screen point, and records how its edit ended.
class RecordingEditable final : public IMapPositionEditable {
public:
    explicit RecordingEditable(const ToolWorld& world) : world_(world) {}
    // The point is stored even when it is refused, so `at` is the last point offered rather than
    // the last one accepted.
    bool UpdatePosition(Vector3 position, const TerrainComponent*) override {
        at = position;
        ++moves;
        // The comparison is strict: a point whose x equals `limit` is refused.
        return position.x < limit;
    }
    void FinishEditing(bool apply) override { finished.push_back(apply); }
    bool HitTest(Vector2 screenPos) override {
        const Vector3 screen = world_.world.controller->WorldToScreen(at);
        const float dx = screen.x - screenPos.x;
        const float dy = screen.y - screenPos.y;
        // Squared distances avoid a root: an offset of (0, 29) gives 841 and hits, while (18, 24)
        // gives exactly 900 and misses.
        return dx * dx + dy * dy < 30 * 30;
    }
    Vector2 Screen() const {
        const Vector3 screen = world_.world.controller->WorldToScreen(at);
        return {screen.x, screen.y};
    }

    Vector3 at{};
    float limit = 1000;
    int moves = 0;
    std::vector<bool> finished;

private:
    const ToolWorld& world_;
};

class OtherTool final : public ButtonsToolScreen {};

// An object on the map that can go while the tool is open (a charge destroyed with its scene).
class MapObjectEditable final : public engine::core::Component, public IMapPositionEditable {
public:
    bool UpdatePosition(Vector3, const TerrainComponent*) override { return true; }
    void FinishEditing(bool) override { ++(*finishes); }
    bool HitTest(Vector2) override { return false; }
    // Shared so that a test can keep the counter and read it after the component itself is gone.
    std::shared_ptr<int> finishes = std::make_shared<int>(0);
};

class MapPositionToolTest : public ::testing::Test {
protected:
    // The member initialisers have already loaded both tools here. The slot has to be installed
    // before it is called, and the frames let the tool finish opening.
    MapPositionToolTest() {
        InstallMapPositionSlot();
        result = WorldObjectServices::Current().showMapPositionTool(editable);
        w.Frames(30);
    }
    ~MapPositionToolTest() override {
        // The object goes before the world: the tool lets go of it first.
        if (tool.visible()) {
            tool.Close();
            w.Frames(30);
        }
        // The services are reached through a static accessor, so a slot left installed would carry
        // over into the next test.
        WorldObjectServices::Reset();
    }
    static void InstallMapPositionSlot() {
        WorldObjectServices::Current().showMapPositionTool = [](IMapPositionEditable& e) { return MapPositionToolScreen::ShowAndWait(e); };
    }
    // The world point on the ground under a screen point.
    Vector3 Ground(Vector2 screen) const {
        Vector3 point{};
        TerrainComponent* floor = nullptr;
        w.home->RaycastPlane(w.world.controller->ScreenToRay(screen), point, floor);
        return point;
    }
    // Compares ground positions only: height is ignored, and x and z may each differ by less than
    // 0.001.
    static bool Near(Vector3 a, Vector3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.z - b.z) < 1e-3f; }

    // Declared first because the tools and the editable below are built from it; members are
    // destroyed in reverse order, so it also outlives them.
    ToolWorld w;
    MapPositionToolScreen& tool = w.LoadTool<MapPositionToolScreen>("Position tool", [this](MapPositionToolScreen& s, engine::core::SceneObject& o) {
        s.confirmButton = &w.Button(o, "Confirm");
        s.cancelButton = &w.Button(o, "Cancel");
    });
    OtherTool& other = w.LoadTool<OtherTool>("Other tool");
    RecordingEditable editable{w};
    korv::Task<std::optional<Vector3>> result;
};

TEST_F(MapPositionToolTest, TheObjectStartsAtTheScreenCentreAndATapMovesItThere) {
    ASSERT_TRUE(tool.visible());
    // Opening alone offers the object one point, before any input.
    EXPECT_EQ(editable.moves, 1);
    EXPECT_TRUE(Near(editable.at, Ground(ScreenController::ScreenCenterPosition())));
    EXPECT_TRUE(tool.confirmButton->interactable);
    const Vector2 spot = w.ScreenAt({6, 6});
    w.Tap(spot);
    EXPECT_TRUE(Near(editable.at, Ground(spot)));
    EXPECT_TRUE(tool.visible()) << "taps do not close the tool";
    // The second tap hits the same spot and so yields the same x, which is no longer below the
    // limit.
    editable.limit = editable.at.x;  // the next point is refused
    w.Tap(w.ScreenAt({6, 6}));
    EXPECT_FALSE(tool.confirmButton->interactable);
    // Called directly rather than through the disabled button, so the tool itself has to turn the
    // confirmation down.
    tool.ConfirmEdit();
    w.Frames(30);
    EXPECT_TRUE(tool.visible()) << "a refused point cannot be confirmed";
    EXPECT_TRUE(editable.finished.empty());
}

TEST_F(MapPositionToolTest, ADragOnTheObjectMovesItAndADragBesideItPansTheCamera) {
    const Vector3 start = editable.at;
    // 200 pixels is well outside the object's 30 pixel hit radius, so this drag does not count as
    // holding the object.
    const Vector2 beside = editable.Screen() + Vector2{200, 0};
    w.Down(beside);
    w.MoveTo(beside + Vector2{60, 0});
    EXPECT_TRUE(w.world.controller->cameraMoving());
    w.MoveTo(beside + Vector2{120, 0});
    w.Up();
    EXPECT_TRUE(Near(editable.at, start)) << "the object stays where it was";
    EXPECT_TRUE(tool.visible());
    w.Frames(240);  // the camera comes to rest

    // Read only after the camera has stopped, since the pan changes where the object appears on
    // screen.
    const Vector2 on = editable.Screen();
    const Vector2 target = on + Vector2{0, 90};
    w.Down(on);
    w.MoveTo(on + Vector2{0, 45});
    w.MoveTo(target);
    EXPECT_TRUE(tool.dragging);
    EXPECT_FALSE(tool.CanComplete()) << "not while the finger holds the object";
    // Computed while the finger is still down, with the view in which the object is being dragged.
    const Vector3 expected = Ground(target);
    w.Up();
    EXPECT_FALSE(tool.dragging);
    EXPECT_TRUE(Near(editable.at, expected));
}

TEST_F(MapPositionToolTest, ConfirmAnswersThePointAndTellsTheObjectOnceAnyOtherCloseTellsItToDrop) {
    enum class End { Confirm, Cancel, AnotherTool };
    struct Case {
        const char* what;
        End end;
        bool answered;
    };
    const Case cases[] = {
        {"confirm", End::Confirm, true},
        {"cancel", End::Cancel, false},
        {"another tool opens", End::AnotherTool, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uses the tool the fixture opened. Later cases find it closed, so they
        // clear the record and open it again on the same object.
        if (!tool.visible()) {
            editable.finished.clear();
            result = WorldObjectServices::Current().showMapPositionTool(editable);
            w.Frames(30);
        }
        ASSERT_TRUE(tool.visible());
        // Taken before closing, to compare with the point the task returns.
        const Vector3 at = editable.at;
        switch (c.end) {
        case End::Confirm:
            tool.ConfirmEdit();
            break;
        case End::Cancel:
            tool.CancelEdit();
            break;
        // Neither ConfirmEdit nor CancelEdit is called here; showing another tool has to end the
        // edit by itself.
        case End::AnotherTool:
            (void)UIScreen<>::ShowRaw<OtherTool>();
            break;
        }
        w.Frames(30);
        EXPECT_FALSE(tool.visible());
        ASSERT_TRUE(result.IsCompleted());
        EXPECT_EQ(result.GetResult().has_value(), c.answered);
        if (c.answered) {
            EXPECT_TRUE(Near(*result.GetResult(), at));
            EXPECT_EQ(editable.finished, std::vector<bool>{true}) << "once, and never false";
        } else {
            ASSERT_FALSE(editable.finished.empty());
            // The number of calls is left open for a dropped edit: at least one must arrive, and
            // none may say apply.
            for (const bool apply : editable.finished) EXPECT_FALSE(apply);
        }
        // The fixture's destructor closes only `tool`, so the other one has to be closed here.
        if (other.visible()) {
            other.Close();
            w.Frames(30);
        }
    }
}

TEST_F(MapPositionToolTest, AnObjectDestroyedWhileTheToolIsOpenIsNotToldAnything) {
    // Ends the edit the fixture began, so the tool can be opened on the new object.
    tool.CancelEdit();
    w.Frames(30);
    engine::core::SceneObject& charge = w.world.table().Create("Charge", w.root);
    auto& object = charge.Add<MapObjectEditable>();
    const std::shared_ptr<int> finishes = object.finishes;
    auto placed = MapPositionToolScreen::ShowAndWait(object);
    w.Frames(30);
    ASSERT_TRUE(tool.visible());
    w.world.table().Destroy(&charge);
    w.Frames(1);
    // A tap, a confirm and a cancel are all tried after the object has gone; none of them may
    // reach it.
    w.Tap(w.ScreenAt({6, 6}));
    tool.ConfirmEdit();
    tool.CancelEdit();
    w.Frames(30);
    EXPECT_FALSE(tool.visible());
    EXPECT_EQ(*finishes, 0);
    // The task must still finish, or a caller awaiting the placement would wait forever.
    ASSERT_TRUE(placed.IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
