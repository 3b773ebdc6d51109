/*
 * Tests the swipeable card list and the scroll decorations: the button, the edge arrows and the
 * radial mesh. The position functions are checked as plain maths, while the list itself runs in a
 * ListWorld with five items and a dot scrollbar. Three card objects serve all the items, so the
 * tests follow which object takes the left, centre and right role and how often it is bound. The
 * scroll tests build a separate world for each case, so no scroll state carries over.
 */
#include "client/gui/components/swipe_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/components/scroll_decorations.h"
#include "client/gui/components/tests/support/list_world.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client::testing {
namespace {

using engine::ui::Axis;

TEST(SwipeListPositions, BouncyPositionIsContinuousAndCentred) {
    struct Shape {
        float stable, mid, end;
    };
    // The shapes include the limits: a stable of 0, and an end of 0 as well as one far outside the
    // 0 to 1 range.
    for (const Shape& s : {Shape{0.1f, 0.3f, -0.5f}, Shape{0.2f, 0.05f, 0}, Shape{0, 0.45f, -1}}) {
        SCOPED_TRACE(s.mid);
        EXPECT_FLOAT_EQ(SwipeList::BouncyPosition(0, s.stable, s.mid, s.end), 0.5f);
        // Samples both sides of each offset where two pieces of the curve meet. The samples lie
        // 2e-4 apart, so the 1e-3 tolerance allows a slope of about 5 but catches a jump.
        for (float at : {-2.0f, -1.0f, 1.0f, 2.0f}) {
            SCOPED_TRACE(at);
            const float below = SwipeList::BouncyPosition(at - 1e-4f, s.stable, s.mid, s.end);
            const float above = SwipeList::BouncyPosition(at + 1e-4f, s.stable, s.mid, s.end);
            EXPECT_NEAR(below, above, 1e-3f);
        }
        // The rests: stable on the left, 1 − stable on the right; end beyond the neighbours.
        EXPECT_FLOAT_EQ(SwipeList::BouncyPosition(-2, s.stable, s.mid, s.end), s.stable);
        EXPECT_FLOAT_EQ(SwipeList::BouncyPosition(2, s.stable, s.mid, s.end), 1 - s.stable);
        // One step past the rest at -2 the card reaches end, for example -0.5 for the first shape.
        EXPECT_FLOAT_EQ(SwipeList::BouncyPosition(-3, s.stable, s.mid, s.end), s.end);
    }
    EXPECT_FLOAT_EQ(SwipeList::DefaultPosition(0), 0.5f);
    EXPECT_FLOAT_EQ(SwipeList::DefaultPosition(-1), 0.028f);
    EXPECT_FLOAT_EQ(SwipeList::DefaultPosition(-2), 0);
    // Offsets far outside are clamped: 5 gives 1, as -2 gives 0.
    EXPECT_FLOAT_EQ(SwipeList::DefaultPosition(5), 1);
}

class SwipeListTest : public ::testing::Test {
protected:
    ListWorld lw;
    SwipeList* list = nullptr;
    DotScrollbar* dots = nullptr;
    engine::render::Sprite on, off;

    void SetUp() override {
        // The dots: one template dot with an icon view.
        engine::core::SceneObject& dotsObject = lw.world.Object("Dots", &lw.canvas);
        dots = &AddDots(lw, dotsObject, on, off);
        engine::core::SceneObject& object = *lw.list;
        // The element and scrollbar are assigned while the object is inactive, so both are set
        // when the list is enabled.
        object.SetActive(false);
        list = &object.Add<SwipeList>();
        // The list's only child becomes the centre card; the list supplies the left and right
        // cards itself.
        list->element = object.Children().front()->Get<engine::ui::UiRect>();
        list->scrollbar = dots;
        object.SetActive(true);
        list->SetData<int>(std::vector<int>{10, 11, 12, 13, 14});
        lw.world.Frames();
    }
    // The card must be set and carry an IntView, since neither is checked for null.
    static IntView& Card(const engine::core::ObjectRef<engine::ui::UiRect>& card) {
        return *card->Owner().Get<IntView>();
    }
};

TEST_F(SwipeListTest, CardsFollowTheIndexAndTheEndsHideTheirNeighbour) {
    ASSERT_TRUE(list->left && list->right);
    EXPECT_EQ(list->Owner().Children().back(), &list->element->Owner());
    EXPECT_FALSE(list->left->Owner().ActiveSelf());
    EXPECT_EQ(Card(list->element).data, 10);
    EXPECT_EQ(Card(list->right).data, 11);
    EXPECT_EQ(dots->count(), 5);
    EXPECT_EQ(dots->active(), 0);
    // At the first index the cross size has no left weight: a wider left card does not count.
    const float across = list->Sizes(Axis::Vertical).preferred;
    list->left->Owner().Get<FixedSize>()->size = {100, 300};
    // Writing the size field notifies nobody, so the rebuild is requested by hand and takes effect
    // in the frame that follows.
    engine::ui::Layout::MarkForRebuild(*list->Owner().Get<engine::ui::UiRect>());
    lw.world.Frames();
    EXPECT_FLOAT_EQ(list->Sizes(Axis::Vertical).preferred, across);

    // A click on a dot jumps there at once; the last index hides the right card.
    dots->changed.Invoke(4);
    EXPECT_EQ(list->index(), 4);
    // The smooth index already equals the target and nothing is updating, so a jump skips the
    // turning animation.
    EXPECT_FLOAT_EQ(list->smoothIndex(), 4);
    EXPECT_FALSE(list->updating());
    EXPECT_EQ(Card(list->element).data, 14);
    EXPECT_EQ(Card(list->left).data, 13);
    EXPECT_FALSE(list->right->Owner().ActiveSelf());
    EXPECT_EQ(dots->active(), 4);
}

TEST_F(SwipeListTest, ASwipeTurnsTheCardsAndRebindsOnlyTheNewNeighbour) {
    // Starts from the middle, where the cards hold 11, 12 and 13 and both neighbours are visible.
    dots->changed.Invoke(2);
    const engine::ui::UiRect* oldLeft = list->left.Get();
    const engine::ui::UiRect* oldCentre = list->element.Get();
    const engine::ui::UiRect* oldRight = list->right.Get();
    // Taken before the swipe: the centre card moves to the left with its item, so its count must
    // not change.
    const int centreBinds = Card(list->element).binds;
    list->SwipeRight();
    // One second is 60 frames, enough for the turn to finish before the roles are read.
    lw.Seconds(1);
    EXPECT_EQ(list->index(), 3);
    EXPECT_EQ(list->left.Get(), oldCentre);
    EXPECT_EQ(list->element.Get(), oldRight);
    // The three roles rotate: centre goes left, right goes to the centre, and the old left card
    // wraps round to the right, where it is bound to 14.
    EXPECT_EQ(list->right.Get(), oldLeft);
    EXPECT_EQ(Card(list->left).binds, centreBinds);
    EXPECT_EQ(Card(list->right).data, 14);
    EXPECT_EQ(dots->active(), 3);
    list->SwipeLeft();
    lw.Seconds(1);
    EXPECT_EQ(list->element.Get(), oldCentre);
    // Swiping back reverses the rotation, and the card that wraps to the left is bound to item 11
    // at index 1.
    EXPECT_EQ(Card(list->left).data, 11);
}

// A scroll view of 100 × 100 over a content rect of `content` (anchors and pivot at the top left).
struct ScrollWorld {
    // Declared first because viewObject is created from it; view and content are filled in by the
    // constructor.
    ListWorld lw;
    engine::core::SceneObject& viewObject = lw.world.Object("Scroll", &lw.canvas);
    engine::ui::ScrollView* view = nullptr;
    engine::ui::UiRect* content = nullptr;

    explicit ScrollWorld(engine::math::Vector2 size) {
        viewObject.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        auto& contentObject = lw.world.Object("Content", &viewObject);
        content = &contentObject.Add<engine::ui::UiRect>();
        content->anchorMin = content->anchorMax = {0, 1};
        content->pivot = {0, 1};
        content->sizeDelta = size;
        view = &viewObject.Add<engine::ui::ScrollView>();
        view->content = content;
        // Lets the layout settle before a test sets or reads scroll positions.
        lw.world.Frames();
    }
};

TEST(ScrollButtonTest, MovesOnlyAlongAnAxisTheViewScrolls) {
    struct Case {
        ScrollButton::Direction direction;
        bool horizontal, vertical;
        bool moves;
    };
    // Left and Up are each tried with their own axis switched off and the other on, so the button
    // must test the axis it moves along.
    for (const Case& c : {Case{ScrollButton::Direction::Left, false, true, false},
                          Case{ScrollButton::Direction::Down, true, true, true},
                          Case{ScrollButton::Direction::Up, true, false, false},
                          Case{ScrollButton::Direction::Right, true, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Content of 400 in a view of 100 leaves 300 to scroll on both axes, so a button that
        // stays still was stopped by the flags and not by lack of room.
        ScrollWorld sw({400, 400});
        sw.view->horizontal = c.horizontal;
        sw.view->vertical = c.vertical;
        // Halfway leaves room in all four directions; at an end, a working button could appear not
        // to move.
        sw.view->SetNormalizedPosition(Axis::Horizontal, 0.5f);
        sw.view->SetNormalizedPosition(Axis::Vertical, 0.5f);
        auto& button = sw.viewObject.Add<ScrollButton>();
        button.scroll = sw.view;
        button.direction = c.direction;
        button.speed = 0.5f;
        engine::ui::PointerData press;
        button.OnPointerDown(press);
        // Steps the button directly by 0.2 s, so the result does not depend on frame timing.
        button.Step(0.2f);
        const float h = sw.view->NormalizedPosition(Axis::Horizontal);
        const float v = sw.view->NormalizedPosition(Axis::Vertical);
        // Adds up the shift on both axes, so a blocked button must leave both in place; the 0.05
        // margin absorbs rounding.
        EXPECT_EQ(std::abs(h - 0.5f) + std::abs(v - 0.5f) > 0.05f, c.moves) << h << " " << v;
        button.OnPointerUp(press);
        EXPECT_FALSE(button.move);
    }
}

TEST(ScrollBarPointersTest, ArrowsShowWhereMoreContentLies) {
    struct Case {
        engine::math::Vector2 content;
        bool top, bottom, left, right;
    };
    // The content starts at the view's top left: more lies below and to the right when it is longer.
    for (const Case& c : {Case{{100, 100}, false, false, false, false}, Case{{300, 400}, false, true, true, true}}) {
        SCOPED_TRACE(c.content.y);
        ScrollWorld sw(c.content);
        // The pointer objects belong to this case's world and go away with it.
        auto make = [&](const char* name) { return &sw.lw.world.Object(name, &sw.lw.canvas); };
        auto& pointers = sw.viewObject.Add<ScrollBarPointers>();
        pointers.topPointer = make("Top");
        pointers.bottomPointer = make("Bottom");
        pointers.leftPointer = make("Left");
        pointers.rightPointer = make("Right");
        // Called directly, so the arrows are current without running another frame.
        pointers.UpdatePointers();
        EXPECT_EQ(pointers.topPointer->ActiveSelf(), c.top);
        EXPECT_EQ(pointers.bottomPointer->ActiveSelf(), c.bottom);
        EXPECT_EQ(pointers.leftPointer->ActiveSelf(), c.left);
        EXPECT_EQ(pointers.rightPointer->ActiveSelf(), c.right);
        // The view's vertical flag must agree with the arrows: off for content of 100 that fits,
        // on for 400.
        EXPECT_EQ(sw.view->vertical, c.top || c.bottom);
    }
}

TEST(RadialScrollFxTest, BuildsADiscOfSpokesAndRings) {
    ListWorld lw;
    auto& object = lw.world.Object("Disc", &lw.canvas);
    object.Add<engine::ui::UiRect>().sizeDelta = {200, 100};
    auto& fx = object.Add<RadialScrollFx>();
    engine::ui::UiMeshBuilder mesh;
    fx.BuildMesh(mesh);
    // 40 steps make a full turn, and spoke 40 repeats the place of spoke 0 to close the disc. Each
    // spoke has 9 vertices, from the centre at 0 to the rim at 8.
    ASSERT_EQ(mesh.vertices.size(), 41u * 9u);
    // Per spoke after the first: one triangle at the centre and two per further ring.
    EXPECT_EQ(mesh.triangles.size(), 3u * 40u * (1 + 2 * 7));
    // Spoke 0 points up, its outer vertex half the width above the centre; uv (0, 1).
    const auto& top = mesh.vertices[8];
    EXPECT_NEAR(top.position.x, 0, 1e-4f);
    EXPECT_NEAR(top.position.y, 100, 1e-4f);
    EXPECT_FLOAT_EQ(top.uv0.y, 1);
    // A quarter turn on: half the height to the right.
    const auto& right = mesh.vertices[10 * 9 + 8];
    EXPECT_NEAR(right.position.x, 50, 1e-3f);
    EXPECT_NEAR(right.position.y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(right.uv0.x, 0.25f);
    // The first triangle of spoke 1: (v, v − 10, v − 9) at ring 1.
    EXPECT_EQ(mesh.triangles[0], 10u);
    // With 9 vertices per spoke, v is 9 + 1 = 10, so the corners are 10, 0 and 1: ring 1 of this
    // spoke, then the centre and ring 1 of spoke 0.
    EXPECT_EQ(mesh.triangles[1], 0u);
    EXPECT_EQ(mesh.triangles[2], 1u);
}

}  // namespace
}  // namespace tamrows::client::testing
