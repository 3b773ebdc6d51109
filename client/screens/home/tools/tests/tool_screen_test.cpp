/*
 * Checks how tool screens take over the world's touches while open and give them back when closed,
 * covered or replaced. The fixture loads three tools without content into one ToolWorld; a test
 * opens one by type, sends pointer events or changes screens, runs frames and asks the home scene
 * which IWorldTool is current. The later tests cover the marks left by a placement test and the
 * drag button, which takes the gesture control itself. Cases that open a tool in a loop share one
 * world, so each has to end with its tool closed.
 */
#include "client/screens/home/tools/tool_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screens/home/tools/buttons_tool_screen.h"
#include "client/screens/home/tools/player_map_tool_screen.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/screens/home/tools/tool_drag_button.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client::testing {
namespace {

// Two plain tools with the framework's gestures, and a home-grid tool.
class FirstTool final : public ButtonsToolScreen {};
// A type of its own, because screens are shown and looked up by type.
class SecondTool final : public ButtonsToolScreen {};
class GridTool final : public PlayerMapToolScreen<bool> {};
// A screen that is not a tool.
class CoverScreen final : public UIScreen<> {};

// A drag button over placed objects that records the objects the finger crossed.
class RecordingDragButton final : public ToolDragButton<PlayerEntityBehaviour> {
public:
    // Called again while the finger rests on the same object, so one object can be recorded
    // several times.
    bool OnDrag(PlayerEntityBehaviour& entity) override {
        crossed.push_back(entity.Owner().name);
        return true;
    }
    std::vector<std::string> crossed;
};

class ToolScreenTest : public ::testing::Test {
protected:
    template <class T>
    T& Open() {
        (void)UIScreen<>::ShowRaw<T>();
        w.Frames(30);
        return *ScreenController::Instance()->GetTopScreen<T>();
    }

    // Declared first because the tools below are loaded through it while the fixture is being
    // built. The references point at screens in its object table.
    ToolWorld w;
    FirstTool& first = w.LoadTool<FirstTool>("First tool");
    SecondTool& second = w.LoadTool<SecondTool>("Second tool");
    GridTool& grid = w.LoadTool<GridTool>("Grid tool");
};

TEST_F(ToolScreenTest, ATapOnEmptyWorldClosesTheToolAndADragMovesTheCameraInstead) {
    struct Case {
        const char* what;
        bool drag;
        bool stillOpen;
    };
    const Case cases[] = {
        {"a quick tap closes the tool", false, false},
        {"a drag gives the pointer to the camera and the tool stays", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirstTool& tool = Open<FirstTool>();
        // The cast picks out the tool's IWorldTool part, so both sides are compared as the same
        // base type.
        ASSERT_EQ(&w.home->worldTool(), static_cast<IWorldTool*>(&tool));
        const engine::math::Vector2 at = w.ScreenAt({10, 10});
        w.Down(at);
        EXPECT_EQ(w.world.controller->currentGestureControl().get(), static_cast<IGestureControl*>(&tool)) << "the tool owns the touch";
        if (c.drag) {
            // The move of 80 to the right turns the touch into a drag, which also withdraws its
            // claim to be a click.
            w.MoveTo(at + engine::math::Vector2{80, 0});
            EXPECT_TRUE(w.world.controller->cameraMoving());
        }
        w.Up();
        w.Frames(30);
        EXPECT_EQ(tool.visible(), c.stillOpen);
        EXPECT_EQ(w.Top() == &tool, c.stillOpen);
        // After the drag nothing has closed the tool, so the test does it before the next round.
        if (c.stillOpen) {
            tool.Close();
            w.Frames(30);
        }
        EXPECT_EQ(&w.home->worldTool(), static_cast<IWorldTool*>(w.home)) << "a closed tool is no longer the world tool";
    }
}

TEST_F(ToolScreenTest, AClickOnWorldAnchoredUiClosesTheToolUnlessTheTouchTurnedIntoADrag) {
    for (const bool dragged : {true, false}) {
        SCOPED_TRACE(dragged ? "dragged" : "clicked");
        FirstTool& tool = Open<FirstTool>();
        engine::ui::PointerData pointer;
        // This flag alone tells the two rounds apart: a touch that became a drag is no longer
        // eligible for a click.
        pointer.eligibleForClick = !dragged;
        w.home->worldTool().UiTap(nullptr, &pointer, false);
        w.Frames(30);
        EXPECT_EQ(tool.visible(), dragged);
        if (dragged) {
            tool.Close();
            w.Frames(30);
        }
    }
}

TEST_F(ToolScreenTest, OpeningASecondToolClosesTheFirst) {
    FirstTool& one = Open<FirstTool>();
    SecondTool& two = Open<SecondTool>();
    // The test never closes the first tool; opening the second does.
    EXPECT_FALSE(one.visible());
    EXPECT_TRUE(two.visible());
    EXPECT_EQ(&w.home->worldTool(), static_cast<IWorldTool*>(&two));
}

TEST_F(ToolScreenTest, AToolCoveredByAnotherScreenStaysOpenAndIsTheWorldToolAgainWhenUncovered) {
    CoverScreen& cover = w.LoadTool<CoverScreen>("Cover");
    FirstTool& tool = Open<FirstTool>();
    (void)UIScreen<>::ShowRaw<CoverScreen>();
    w.Frames(30);
    // Being visible and being the world tool are separate states: under a cover the tool keeps the
    // first and loses the second to the home scene.
    EXPECT_TRUE(tool.visible());
    EXPECT_EQ(&w.home->worldTool(), static_cast<IWorldTool*>(w.home)) << "a covered tool gets no touches";
    cover.Close();
    w.Frames(30);
    EXPECT_EQ(&w.home->worldTool(), static_cast<IWorldTool*>(&tool));
}

TEST_F(ToolScreenTest, APlacementTestMarksEachBlockingObjectOnceAndNothingForCellsWithoutOccupant) {
    // The barn fills cells (4, 4) to (5, 5) and the well fills only (8, 4).
    PlayerEntityBehaviour& barn = w.Placed("Barn", 1, 2, 2, {4, 4});
    PlayerEntityBehaviour& well = w.Placed("Well", 2, 1, 1, {8, 4});
    w.home->grid.At(12, 12).SetFlag(Cell::FreeFromFog, false);
    struct Case {
        const char* what;
        engine::math::RectInt rect;
        bool passes;
        std::vector<const PlayerEntityBehaviour*> marked;
    };
    // Rects are x, y, width and height. {3, 3, 3, 3} spans cells 3 to 5 both ways and meets all
    // four barn cells. {4, 4, 5, 1} spans x 4 to 8 in row 4: two barn cells, then the well. {11,
    // 11, 2, 2} takes in the fogged cell (12, 12).
    const Case cases[] = {
        {"free cells", {0, 0, 2, 2}, true, {}},
        {"four cells of one object mark it once", {3, 3, 3, 3}, false, {&barn}},
        {"two objects", {4, 4, 5, 1}, false, {&barn, &well}},
        {"a fogged cell fails and marks nothing", {11, 11, 2, 2}, false, {}},
        {"cells outside the grid fail and mark nothing", {19, 19, 3, 3}, false, {}},
    };
    // One tool stays open through all the cases, so marks from one rect must be gone when the next
    // is tested: the fogged case directly follows the one that marks both objects.
    GridTool& tool = Open<GridTool>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tool.CheckCanPlace(c.rect, Cell::FreeForBuilding, true), c.passes);
        // The count catches an object listed twice, which the effect check below could not show.
        EXPECT_EQ(tool.highlightedRendererGroups.size(), c.marked.size());
        for (const PlayerEntityBehaviour* object : {&barn, &well}) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), object) != c.marked.end();
            EXPECT_EQ(ToolWorld::EffectOf(*object->controller()), marked ? w.cantPlace() : nullptr) << object->Owner().name;
        }
        EXPECT_EQ(tool.CheckCanPlace(c.rect, Cell::FreeForBuilding, false), c.passes) << "the plain test agrees";
    }
    tool.Close();
    w.Frames(30);
    EXPECT_EQ(ToolWorld::EffectOf(*barn.controller()), nullptr) << "closing the tool resets its marks";
}

TEST_F(ToolScreenTest, AwayFromHomeTheHomeSceneIsRefused) {
    engine::core::SceneObject& lagoon = w.world.table().Create("Lagoon");
    GameScene& other = lagoon.Add<GameScene>();
    // The grid tool still opens over another scene; only asking it for the home scene fails.
    WorldControllerTestAccess::SetScene(*w.world.controller, other);
    GridTool& tool = Open<GridTool>();
    try {
        (void)tool.homeScene();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "You are not on home scene");
    }
    // Home becomes current again before teardown, where ToolWorld closes the tool that is still
    // open.
    WorldControllerTestAccess::SetScene(*w.world.controller, *w.home);
}

TEST_F(ToolScreenTest, ReleasingADragButtonAnimatesTheIconBackUnlessItsScreenClosed) {
    PlayerEntityBehaviour& field = w.Placed("Field", 1, 2, 2, {6, 6});
    struct Case {
        const char* what;
        bool closeFirst;
        bool interactable;
    };
    const Case cases[] = {
        {"an open screen: the icon flies back", false, true},
        {"a closed screen: the icon is back at once", true, true},
        {"a button that is not interactable never takes the pointer", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirstTool& tool = Open<FirstTool>();
        // Placed under the tool's object, so closing the tool also makes the button inactive in
        // the hierarchy, the state the release checks for.
        engine::core::SceneObject& buttonObject = w.world.table().Create("Drag button", &tool.Owner());
        engine::core::SceneObject& iconObject = w.world.table().Create("Icon", &buttonObject);
        auto& icon = iconObject.Add<engine::ui::SpriteImage>();
        auto& button = buttonObject.Add<RecordingDragButton>();
        button.image = &icon;
        button.interactable = c.interactable;
        button.SetNonMaskableIcon();
        EXPECT_FALSE(icon.maskable);

        w.pointer = engine::ui::PointerData();
        w.pointer.position = w.ScreenAtCentre(field);
        // A pressed object makes the scripted pointer count as a touching finger in the
        // controller's queries.
        w.pointer.pressedObject = &buttonObject;
        button.ActivateButton(&w.pointer);
        w.Frames(2);
        if (!c.interactable) {
            EXPECT_FALSE(w.world.controller->GestureActive());
            tool.Close();
            w.Frames(30);
            continue;
        }
        // Two frames have run with the finger at rest over the field, hence two equal entries.
        EXPECT_EQ(button.crossed, std::vector<std::string>({"Field", "Field"})) << "the object under the finger, every frame";
        // Replaces the position under the finger with a known start for the way back.
        iconObject.localPosition = {100, 0, 0};
        if (c.closeFirst) {
            tool.Close();
            w.Frames(30);
        }
        w.world.controller->StopGestureControl(&button);
        EXPECT_TRUE(icon.maskable);
        if (c.closeFirst) {
            // No frame has run since the release, so the reset must have happened within the call
            // itself.
            EXPECT_EQ(iconObject.localPosition.x, 0);
        } else {
            w.Frames(1);
            w.Frames(1);
            // After two frames the icon has to be strictly between 0 and 100, which rules out both
            // a jump and a standstill.
            EXPECT_GT(iconObject.localPosition.x, 0) << "still on its way";
            EXPECT_LT(iconObject.localPosition.x, 100);
            w.Frames(20);
            EXPECT_EQ(iconObject.localPosition.x, 0) << "back in its slot after 0.2 s";
            tool.Close();
            w.Frames(30);
        }
        w.world.table().Destroy(&buttonObject);
        w.Frames(1);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
