/*
 * Tests pointer-driven components by attaching them to one graphic in the middle of a canvas and
 * playing input scripts at it. Input goes through the hit tester and the game's input module to
 * the component, whose callbacks bump counters or fill lists that the test compares. Run plays a
 * script and then lets frames pass, so that its effects have settled before the checks. Several
 * tests replace the shared GUI services with lambdas over their own locals, which have to be
 * removed again when the test ends.
 */
#include "client/gui/components/pointer_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/hit_areas.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/ui_object.h"
#include "client/kernel/safe_area.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/physics/shapes.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::host::testing::InputScript;
using engine::math::Vector2;

// Half of the 1920 × 1080 screen, where the item lies; it reaches 50 px from here to each side.
const Vector2 kMiddle{960, 540};

class CountingLongTap : public LongTapHandler {
public:
    int longTaps = 0, shortTaps = 0;

protected:
    void HandleLongTap() override { ++longTaps; }
    void HandleShortTap() override { ++shortTaps; }
};

// Takes begin-drag, without which the input module starts no drag.
class DragStarter : public engine::core::Component, public engine::ui::BeginDragReceiver {
public:
    void OnBeginDrag(engine::ui::PointerData&) override {}
};

// A screen that counts the calls of Close.
class CountingScreen : public UIObject {
public:
    int closes = 0;
    // Counts without calling the base class, so the screen is still there for the checks.
    void Close() override { ++closes; }
};

// A GUI world with an overlay canvas, the game's input module and one 100 × 100 graphic "Item"
// in the middle of the screen.
class PointerComponentsTest : public ::testing::Test {
protected:
    // The members below are made from world, so it has to be declared first.
    GuiWorld world;
    engine::host::Host& host = world.host();
    SceneObject& canvas = world.Object("Canvas");
    SceneObject* item = nullptr;
    engine::ui::UiGraphic* graphic = nullptr;

    void SetUp() override {
        canvas.Add<engine::ui::UiRect>();
        canvas.Add<engine::ui::Canvas>();
        // Pointer input reaches the item through this component, which finds the graphics under a
        // screen point. One test below also asks it directly.
        canvas.Add<engine::ui::GraphicHitTester>();
        item = &world.Object("Item", &canvas);
        item->Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        graphic = &item->Add<engine::ui::UiGraphic>();
        SceneObject& events = world.Object("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
        // Gives the new components their first frames before a script sends them input.
        world.Frames();
    }
    // GuiServices outlives a test. The clip player a test installed may refer to that test's
    // locals, so one that captures nothing takes its place here.
    void TearDown() override { GuiServices::Current().playUiClip = [](const std::string&) {}; }
    void Run(InputScript& script) {
        script.Run();
        world.Frames();
    }
};

TEST_F(PointerComponentsTest, TouchReactionButtonReturnsToWhiteAfterLosingInteractableWhilePressed) {
    auto& button = item->Add<TouchReactionButton>();
    graphic->color = {1, 1, 1, 0.5f};
    InputScript press(host);
    // The twelve frames give the tint time to reach its full 0.8. The script ends with the pointer
    // still down, and the release follows in a script of its own.
    press.Press(kMiddle).Then(12);
    Run(press);
    EXPECT_FLOAT_EQ(graphic->color.r, 0.8f);
    EXPECT_FLOAT_EQ(graphic->color.b, 0.8f);
    EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);  // colour channels only
    // Taken away in the middle of the press, so the release reaches a button that no longer
    // reacts. The colour must still come back to 1, or the button would stay dark.
    button.SetInteractable(false);
    InputScript release(host);
    release.Release(kMiddle).Then(12);
    Run(release);
    EXPECT_FLOAT_EQ(graphic->color.r, 1.0f);
    EXPECT_FLOAT_EQ(graphic->color.g, 1.0f);
    EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);
    // Not interactable: a press no longer darkens it.
    InputScript again(host);
    again.Press(kMiddle).Then(12);
    Run(again);
    EXPECT_FLOAT_EQ(graphic->color.r, 1.0f);
}

TEST_F(PointerComponentsTest, TabSelectsOnlyWhileInteractable) {
    auto& tab = item->Add<Tab>();
    SceneObject& body = world.Object("Body", &canvas);
    tab.tabBody = &body;
    tab.selectAudio = "tab";
    std::vector<std::string> played;
    GuiServices::Current().playUiClip = [&](const std::string& clip) { played.push_back(clip); };
    int raised = 0;
    auto subscription = tab.selectCode.Subscribe([&](Tab* t) {
        ++raised;
        // The tab just reports the click and this subscriber does the selecting, so a tab whose
        // event nobody handles should not be expected to change by itself.
        t->SetSelected(true);
    });
    // Deselecting also hides the body, which gives the blocked tap below a known state to leave
    // alone.
    tab.SetSelected(false);
    tab.interactable = false;
    InputScript blocked(host);
    blocked.TapOn("Canvas/Item");
    Run(blocked);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(tab.selected());
    EXPECT_FALSE(body.ActiveSelf());
    tab.interactable = true;
    InputScript tap(host);
    tap.TapOn("Canvas/Item");
    Run(tap);
    EXPECT_EQ(played, std::vector<std::string>{"tab"});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(tab.selected());
    EXPECT_TRUE(body.ActiveSelf());
}

TEST_F(PointerComponentsTest, CheckButtonRaisesOnlyForClicks) {
    SceneObject& mark = world.Object("Mark", &canvas);
    auto& check = item->Add<CheckButton>();
    check.check = &mark;
    check.SetValue(false);
    std::vector<bool> raised;
    auto subscription = check.manualValueChanged.Subscribe([&](bool v) { raised.push_back(v); });
    // Changes the value and the mark from code without raising the event; the list compared at the
    // end holds the two clicks alone.
    check.SetValue(true);
    EXPECT_TRUE(mark.ActiveSelf());
    check.interactable = false;  // clicks toggle regardless
    for (int i = 0; i < 2; ++i) {
        InputScript tap(host);
        tap.TapOn("Canvas/Item");
        Run(tap);
    }
    // The value was true before the taps, so the first click gives false and the second true
    // again.
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check.value());
    EXPECT_TRUE(mark.ActiveSelf());
}

TEST_F(PointerComponentsTest, LongTapHandlerTellsLongFromShortTaps) {
    // Holding for 36 frames is a long tap and 12 a short one. The third case adds a drag, which
    // does not take the short tap away.
    const struct {
        int holdFrames;
        bool drag;
        int longTaps, shortTaps;
    } cases[] = {{36, false, 1, 0}, {12, false, 0, 1}, {12, true, 0, 1}};
    for (const auto& c : cases) {
        auto& handler = item->Add<CountingLongTap>();
        InputScript script(host);
        script.Press(kMiddle).Then();
        // 40 px is less than the 50 from the item's middle to its edge, so the pointer is still
        // over the item when it is lifted.
        if (c.drag) script.Move(kMiddle + Vector2{40, 0}).Then();
        script.Then(c.holdFrames).Release(kMiddle).Then();
        Run(script);
        EXPECT_EQ(handler.longTaps, c.longTaps) << c.holdFrames << " " << c.drag;
        EXPECT_EQ(handler.shortTaps, c.shortTaps) << c.holdFrames << " " << c.drag;
        // The handlers pile up on the same item from case to case. Each is switched off after its
        // checks so that it takes no part in the next script.
        handler.SetEnabled(false);
        world.Frames();
    }
}

TEST_F(PointerComponentsTest, DropTargetPassesItsClickToTheHandlerAbove) {
    SceneObject& target = world.Object("Target", item);
    target.Add<engine::ui::UiRect>().sizeDelta = {50, 50};
    auto& drop = target.Add<DropTarget>();
    auto& above = item->Add<ClickHandler>();
    int clicks = 0;
    auto subscription = above.callback.AddListener([&] { ++clicks; });
    InputScript tap(host);
    tap.TapOn("Canvas/Item/Target");
    Run(tap);
    EXPECT_EQ(clicks, 1);
    // The current target is the object whose ClickHandler ran, the item, and not the drop target
    // that was tapped.
    EXPECT_EQ(ClickHandler::currentTarget.Get(), item);
    (void)drop;
}

TEST_F(PointerComponentsTest, VisibilityTriggerRaisesWhenItsCentreEntersOrLeavesTheViewport) {
    SceneObject& view = world.Object("View", &canvas);
    view.Add<engine::ui::UiRect>().sizeDelta = {400, 400};
    auto& scroll = view.Add<engine::ui::ScrollView>();
    scroll.horizontal = false;
    SceneObject& content = world.Object("Content", &view);
    auto& contentRect = content.Add<engine::ui::UiRect>();
    contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1};
    // The content is 1200 high in a view of 400, which leaves 800 to scroll. Position 0.99 is
    // therefore 8 px from the top, and position 0 shows the stretch from 800 to 1200.
    contentRect.sizeDelta = {400, 1200};
    scroll.content = &contentRect;
    std::vector<std::string> raised;
    // Declared after raised, so the subscriptions are destroyed before the list their callbacks
    // write to.
    std::vector<korv::Subscription> subscriptions;
    // Within this test the name item means this helper and hides the fixture's object of the same
    // name.
    auto item = [&](const std::string& name, float y) -> VisibilityTrigger& {
        SceneObject& object = world.Object(name, &content);
        auto& rect = object.Add<engine::ui::UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
        rect.anchoredPosition = {0, y};
        auto& trigger = object.Add<VisibilityTrigger>();
        // The name is captured by value because the callback runs long after this call has
        // returned, when the parameter is gone.
        subscriptions.push_back(
            trigger.onVisible.Subscribe([&raised, name](bool v) { raised.push_back(name + (v ? " in" : " out")); }));
        return trigger;
    };
    item("Top", -10);
    item("Bottom", -1090);
    world.Frames();
    EXPECT_TRUE(raised.empty());  // nothing before the first scroll change
    scroll.SetNormalizedPosition(engine::ui::Axis::Vertical, 0.99f);
    EXPECT_EQ(raised, std::vector<std::string>{"Top in"});  // it started inside
    // A single jump moves both triggers across the border, and the one that leaves is reported
    // before the one that enters.
    scroll.SetNormalizedPosition(engine::ui::Axis::Vertical, 0);
    EXPECT_EQ(raised, (std::vector<std::string>{"Top in", "Top out", "Bottom in"}));
}

TEST_F(PointerComponentsTest, VisibilityTriggerWithoutAScrollViewWarns) {
    SceneObject& lone = world.Object("Lone", &canvas);
    lone.Add<engine::ui::UiRect>();
    // The canvas above has no scroll view either. The warning is expected from adding the
    // component, as no frame runs before the check.
    lone.Add<VisibilityTrigger>();
    EXPECT_TRUE(world.engine.logger->Contains("Visibility trigger can't find scroll rect"));
}


TEST_F(PointerComponentsTest, ButtonWithNonInteractableCallbackAnswersLeftClicksByItsState) {
    auto& button = item->Add<ButtonWithNonInteractableCallback>();
    int clicks = 0, refused = 0;
    auto onClick = button.onClick.AddListener([&] { ++clicks; });
    auto onRefused = button.onNonInteractableClick.Subscribe([&] { ++refused; });
    for (const bool interactable : {true, false}) {
        // Starts the counts anew for each state, so the sum checked after the right click stands
        // for this pass alone.
        clicks = refused = 0;
        button.interactable = interactable;
        InputScript tap(host);
        tap.TapOn("Canvas/Item");
        Run(tap);
        EXPECT_EQ(clicks, interactable ? 1 : 0) << interactable;
        EXPECT_EQ(refused, interactable ? 0 : 1) << interactable;
        // Another mouse button's click is neither.
        engine::ui::PointerData right;
        right.button = engine::ui::PointerButton::Right;
        // Calls the button directly, past the input module. The sum stays at the 1 that the left
        // tap left behind.
        button.OnPointerClick(right);
        EXPECT_EQ(clicks + refused, 1) << interactable;
    }
}

TEST_F(PointerComponentsTest, DraggableIconFollowsTheDragAndReturnsHome) {
    SceneObject& iconObject = world.Object("Icon", item);
    iconObject.Add<engine::ui::UiRect>().sizeDelta = {20, 20};
    auto& iconImage = iconObject.Add<engine::ui::UiGraphic>();
    // The icon lies over the middle of the item, where the press lands. As a hit target it would
    // take that press itself.
    iconImage.hitTarget = false;
    item->Add<DraggableIcon>().icon = &iconImage;
    item->Add<DragStarter>();
    const Vector2 to = kMiddle + Vector2{300, 120};
    InputScript drag(host);
    drag.Press(kMiddle).Then().Move(kMiddle + Vector2{150, 60}).Then().Move(to).Then();
    Run(drag);
    // On this overlay canvas world positions equal screen pixels, so the icon's position can be
    // compared with the pointer's.
    EXPECT_FLOAT_EQ(iconObject.Position().x, to.x);
    EXPECT_FLOAT_EQ(iconObject.Position().y, to.y);
    InputScript release(host);
    release.Release(to).Then();
    Run(release);
    // Home is the icon's place within its parent, so the local position is checked and not the one
    // on the screen.
    EXPECT_EQ(iconObject.localPosition, (engine::math::Vector3{0, 0, 0}));
}

TEST_F(PointerComponentsTest, CloseScreenButtonClosesTheNearestScreenWithTheObjectClick) {
    // Both screens are ancestors of the closer, one on the canvas and one on the item, so the
    // counts show that the search stops at the first it meets.
    auto& outer = canvas.Add<CountingScreen>();
    auto& inner = item->Add<CountingScreen>();
    SceneObject& closer = world.Object("Closer", item);
    closer.Add<engine::ui::UiRect>().sizeDelta = {40, 40};
    closer.Add<engine::ui::UiGraphic>();
    closer.Add<CloseScreenButton>();
    std::vector<std::string> played;
    GuiServices::Current().playUiClip = [&](const std::string& clip) { played.push_back(clip); };
    // The prefix shows the path of the sound: the name objectClick is first turned into a clip
    // here, and that result goes to playUiClip.
    GuiServices::Current().globalSound = [](const std::string& name) { return "global " + name; };
    InputScript tap(host);
    tap.TapOn("Canvas/Item/Closer");
    Run(tap);
    EXPECT_EQ(inner.closes, 1);
    EXPECT_EQ(outer.closes, 0);
    EXPECT_EQ(played, std::vector<std::string>{"global objectClick"});
    // Drops both replacements, since TearDown puts back the clip player alone.
    GuiServices::Reset();
}

TEST_F(PointerComponentsTest, Collider2DRaycastTargetIsHitOnlyOverItsColliders) {
    SceneObject& area = world.Object("Area", &canvas);
    area.Add<engine::ui::UiRect>().sizeDelta = {200, 200};
    area.Add<Collider2DRaycastTarget>();
    SceneObject& shape = world.Object("Shape", &area);
    shape.localPosition = {40, 0, 0};
    // Centred 40 to the right and 50 wide, this box covers x from 15 to 65 and y from -25 to 25.
    // Offset (60, 20) is thus inside and (0, 0) outside, while (90, 0) still lies in the area,
    // which reaches to 100, but beyond the box.
    shape.Add<engine::physics::FlatBox>().size = {50, 50};
    SceneObject& off = world.Object("Off", &area);
    off.localPosition = {-60, 0, 0};
    off.Add<engine::physics::FlatBox>().size = {30, 30};
    off.SetActive(false);  // an inactive collider counts for nothing
    world.Frames();
    const struct {
        Vector2 offset;
        bool hit;
    } cases[] = {{{40, 0}, true}, {{60, 20}, true}, {{0, 0}, false}, {{-60, 0}, false}, {{90, 0}, false}};
    auto* tester = canvas.Get<engine::ui::GraphicHitTester>();
    for (const auto& c : cases) {
        std::vector<engine::ui::UiHit> hits;
        tester->Hit(kMiddle + c.offset, hits);
        // The fixture's item overlaps the area and can be among the hits, so the test looks for
        // the area itself and not for an empty list.
        const bool hitArea = std::any_of(hits.begin(), hits.end(), [&](const auto& h) { return h.object == &area; });
        EXPECT_EQ(hitArea, c.hit) << c.offset.x << ", " << c.offset.y;
    }
}

// A camera at the origin looking along +z, and a filter whose references are set by each case.
TEST_F(PointerComponentsTest, ColliderRaycastFilterRejectsPlanesBehindTheCameraOrSeenEdgeOn) {
    SceneObject& eye = world.Object("Eye");
    auto& camera = eye.Add<engine::view::Camera>();
    // Filled on creation from the object, its children and its parents.
    SceneObject& holder = world.Object("Holder", item);
    SceneObject& holderShape = world.Object("HolderShape", &holder);
    auto& holderFlat = holderShape.Add<engine::physics::FlatBox>();
    // Added after the shape, since the references are looked up at this moment. The box comes from
    // the child and the rect from the parent item; no solid collider is around, so that reference
    // stays null.
    auto& filler = holder.Add<ColliderRaycastFilter>();
    EXPECT_EQ(filler.collider2d.Get(), &holderFlat);
    EXPECT_EQ(filler.rectTransform.Get(), item->Get<engine::ui::UiRect>());
    EXPECT_EQ(filler.collider.Get(), nullptr);

    SceneObject& plane = world.Object("Plane");
    auto& rect = plane.Add<engine::ui::UiRect>();
    SceneObject& flatObject = world.Object("Flat");
    auto& flat = flatObject.Add<engine::physics::FlatBox>();
    flat.size = {4, 4};
    SceneObject& solidObject = world.Object("Solid");
    auto& solid = solidObject.Add<engine::physics::SolidBox>();
    solid.size = {4, 4, 4};
    // Hides the fixture's host of the same name. It has no rect or colliders around it, so the
    // filter works with what each case assigns.
    SceneObject& host = world.Object("FilterHost");
    auto& filter = host.Add<ColliderRaycastFilter>();
    // A quarter turn about y leaves the plane parallel to the camera's line of sight along z, so a
    // ray through the middle of the screen never crosses it at one point.
    const engine::math::Quaternion edgeOn = engine::math::Quaternion::FromAxisAngle({0, 1, 0}, 90);
    const Vector2 points[] = {kMiddle, {20, 20}, {1900, 1060}, {960, 1000}};
    const struct {
        const char* name;
        float planeZ;
        engine::math::Quaternion rotation;
        bool flat, solid;
        bool centreAccepted;  // the screen's middle, over both colliders
    } cases[] = {
        {"in front, 2-D collider", 10, engine::math::Quaternion::Identity(), true, false, true},
        {"in front, 3-D collider", 10, engine::math::Quaternion::Identity(), false, true, true},
        {"in front, no collider", 10, engine::math::Quaternion::Identity(), false, false, false},
        {"behind the camera", -10, engine::math::Quaternion::Identity(), true, true, false},
        {"edge-on", 10, edgeOn, true, true, false},
    };
    for (const auto& c : cases) {
        plane.localPosition = {0, 0, c.planeZ};
        plane.localRotation = c.rotation;
        // The colliders stay at z = 10 even when the plane is at -10. A refusal then comes from
        // the plane and not from a collider that is out of view.
        flatObject.localPosition = solidObject.localPosition = {0, 0, std::abs(c.planeZ)};
        // One filter serves all cases, so all three references are written each time, null
        // included, or a collider of the case before would still count.
        filter.rectTransform = &rect;
        filter.collider2d = c.flat ? &flat : nullptr;
        filter.collider = c.solid ? &solid : nullptr;
        EXPECT_EQ(filter.AcceptsHit(kMiddle, &camera), c.centreAccepted) << c.name;
        if (!c.centreAccepted) {
            // A refused plane must be refused all over the screen, so points near the edges are
            // tried as well as the middle.
            for (const Vector2 p : points) EXPECT_FALSE(filter.AcceptsHit(p, &camera)) << c.name << " " << p.x;
        } else {
            EXPECT_FALSE(filter.AcceptsHit({20, 20}, &camera)) << c.name << ": a corner misses the colliders";
        }
    }
}

TEST_F(PointerComponentsTest, NotchExpanderStretchesTheChosenEdgesOverTheUnsafeArea) {
    // Offsets are in canvas units, two pixels each at this scale, so an unsafe border of 80 px
    // becomes 40 and one of 30 px becomes 15.
    canvas.Get<engine::ui::Canvas>()->scaleFactor = 2;
    ScreenFacts facts;
    facts.width = 1920;
    facts.height = 1080;
    facts.safeArea = {80, 30, 1760, 1020};  // 80 px right, 30 px top unsafe too
    SafeAreaInfo::Initialize(facts);
    SceneObject& notch = world.Object("Notch", &canvas);
    auto& rect = notch.Add<engine::ui::UiRect>();
    // Anchored to all four corners of the canvas, the rect fills it at zero offsets, so any offset
    // read later is the expansion itself.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& expander = notch.Add<NotchExpander>();
    // Lower offsets grow negative and upper ones positive, both outwards. Without top the upper y
    // stays 0, and with top alone just that value changes, to 15.
    const struct {
        bool left, right, top, bottom;
        Vector2 lower, upper;
    } cases[] = {
        {true, true, false, true, {-40, -15}, {40, 0}},
        {true, true, true, true, {-40, -15}, {40, 15}},
        {false, false, true, false, {0, 0}, {0, 15}},
    };
    for (const auto& c : cases) {
        // The rect is shared by the cases. Starting from zero keeps the -40 of the second case out
        // of the third, which expects the left edge untouched.
        rect.SetLowerLeftOffset({0, 0});
        rect.SetUpperRightOffset({0, 0});
        expander.left = c.left;
        expander.right = c.right;
        expander.top = c.top;
        expander.bottom = c.bottom;
        // The expander acts during frames, so the flags set above show in the offsets once these
        // have run.
        world.Frames();
        EXPECT_EQ(rect.lowerLeftOffset(), c.lower) << c.left << c.right << c.top << c.bottom;
        EXPECT_EQ(rect.upperRightOffset(), c.upper) << c.left << c.right << c.top << c.bottom;
    }
    // The safe area is shared beyond this test, so it is set back to the full screen to leave no
    // border for the tests that follow.
    facts.safeArea = {0, 0, 1920, 1080};
    SafeAreaInfo::Initialize(facts);
}

}  // namespace
}  // namespace tamrows::client::testing
