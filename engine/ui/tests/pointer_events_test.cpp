#include "engine/ui/default_pointer_module.h"
#include "engine/ui/pointer_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/input_script.h"
#include "engine/host/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

using host::testing::InputScript;
using math::Vector2;
using Log_ = std::vector<std::string>;

// Takes every event and writes "<object> <event>" to a shared log; `onEvent` runs after.
class Recorder : public core::Component,
                 public PointerDownReceiver,
                 public PointerUpReceiver,
                 public PointerClickReceiver,
                 public PotentialDragReceiver,
                 public BeginDragReceiver,
                 public DragReceiver,
                 public EndDragReceiver,
                 public DropReceiver,
                 public HoverEnterReceiver,
                 public HoverExitReceiver,
                 public WheelReceiver,
                 public SelectReceiver,
                 public DeselectReceiver {
public:
    Recorder(Log_& log, std::string label = {}) : log_(log), label_(std::move(label)) {}
    std::function<void(const std::string& event)> onEvent;

    void OnPointerDown(PointerData&) override { Write("down"); }
    void OnPointerUp(PointerData&) override { Write("up"); }
    void OnPointerClick(PointerData& d) override { Write("click " + std::to_string(d.clickCount)); }
    void OnPotentialDrag(PointerData&) override { Write("potential drag"); }
    void OnBeginDrag(PointerData&) override { Write("begin drag"); }
    void OnDrag(PointerData&) override { Write("drag"); }
    void OnEndDrag(PointerData&) override { Write("end drag"); }
    void OnDropped(PointerData&) override { Write("drop"); }
    void OnHoverEnter(PointerData&) override { Write("enter"); }
    void OnHoverExit(PointerData&) override { Write("exit"); }
    void OnWheel(PointerData& d) override { Write("wheel " + std::to_string(d.scrollDelta.y).substr(0, 4)); }
    void OnSelect(EventData&) override { Write("select"); }
    void OnDeselect(EventData&) override { Write("deselect"); }

private:
    void Write(const std::string& event) {
        log_.push_back(Owner().name + label_ + " " + event);
        if (onEvent) onEvent(event);
    }
    Log_& log_;
    std::string label_;
};

// A host with an overlay canvas "Screen" (1920 × 1080) holding "A" and "B" (100 × 100, at x −200
// and +200 from the middle) and "Parent" (at the middle) with a child "Child" without receivers,
// a recorder on every object but Child, and an event system "Events" with the default module.
struct Stage {
    host::testing::World world;
    host::Host& host = world.host();
    Log_ log;
    bool hover = false;  // whether the log keeps hover enter and exit
    core::SceneObject& screen = host.Table().Create("Screen");
    core::SceneObject* events = nullptr;

    Stage() {
        screen.Add<UiRect>();
        screen.Add<Canvas>();
        screen.Add<GraphicHitTester>();
        Add("A", {-200, 0});
        Add("B", {200, 0});
        core::SceneObject& parent = Add("Parent", {0, 0});
        Add("Child", {0, 0}, &parent, false);
        events = &host.Table().Create("Events");
        events->Add<PointerEvents>();
        events->Add<DefaultPointerModule>();
        host.Step();  // lays the canvas out
    }
    core::SceneObject& Add(const std::string& name, Vector2 at, core::SceneObject* parent = nullptr, bool record = true) {
        core::SceneObject& object = host.Table().Create(name, parent != nullptr ? parent : &screen);
        UiRect& rect = object.Add<UiRect>();
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = at;
        object.Add<UiGraphic>();
        if (record) object.Add<Recorder>(log);
        return object;
    }
    static Vector2 At(const char* name) {
        const std::string n = name;
        return n == "A" ? Vector2{760, 540} : n == "B" ? Vector2{1160, 540} : Vector2{960, 540};
    }
    Log_ Events() const {
        Log_ out;
        for (const std::string& line : log) {
            const bool isHover = line.ends_with(" enter") || line.ends_with(" exit");
            if (hover || !isHover) out.push_back(line);
        }
        return out;
    }
};

TEST(DefaultPointerModuleTest, ScriptsGiveTheirEvents) {
    struct Case {
        const char* name;
        std::function<void(InputScript&)> script;
        Log_ expected;
    };
    const Case cases[] = {
        {"a drag past the threshold",
         [](InputScript& s) { s.Drag(Stage::At("A"), Stage::At("B"), 4); },
         {"A down", "A potential drag", "A begin drag", "A drag", "A drag", "A drag", "A up", "B drop", "A end drag"}},
        {"a move under the threshold",
         [](InputScript& s) { s.Drag(Stage::At("A"), Stage::At("A") + Vector2{9, 0}, 3); },
         {"A down", "A potential drag", "A up", "A click 1"}},
        {"a drag that ends where it began is no click",
         [](InputScript& s) {
             s.Press(Stage::At("A")).Then().Move(Stage::At("A") + Vector2{30, 0}).Then().Release(Stage::At("A")).Then();
         },
         {"A down", "A potential drag", "A begin drag", "A drag", "A up", "A drop", "A end drag"}},
        {"a second tap after 0.2 s",
         [](InputScript& s) { s.TapOn("Screen/A").Then(10).TapOn("Screen/A"); },
         {"A down", "A potential drag", "A up", "A click 1", "A down", "A potential drag", "A up", "A click 2"}},
        {"a second tap after 0.35 s",
         [](InputScript& s) { s.TapOn("Screen/A").Then(19).TapOn("Screen/A"); },
         {"A down", "A potential drag", "A up", "A click 1", "A down", "A potential drag", "A up", "A click 1"}},
        {"a tap on another object restarts the count",
         [](InputScript& s) { s.TapOn("Screen/A").TapOn("Screen/B"); },
         {"A down", "A potential drag", "A up", "A click 1", "B down", "B potential drag", "B up", "B click 1"}},
        {"a press on a child without receivers reaches its parent",
         [](InputScript& s) { s.TapOn("Screen/Parent/Child"); },
         {"Parent down", "Parent potential drag", "Parent up", "Parent click 1"}},
        {"a release off the pressed object is no click",
         [](InputScript& s) { s.Press(Stage::At("A")).Then().Release({100, 100}).Then(); },
         {"A down", "A potential drag", "A up"}},
    };
    for (const bool mouse : {false, true}) {
        for (const Case& c : cases) {
            Stage stage;
            InputScript script(stage.host);
            script.mouse = mouse;
            c.script(script);
            script.Run();
            stage.host.Step();
            EXPECT_EQ(stage.Events(), c.expected) << c.name << (mouse ? " (mouse)" : " (touch)");
        }
    }
}

TEST(DefaultPointerModuleTest, HoverWheelAndIndirectTouches) {
    Stage stage;
    stage.hover = true;
    InputScript script(stage.host);
    script.mouse = true;
    script.Move(Stage::At("A")).Then().Move(Stage::At("Parent") + Vector2{0, 20}).Wheel(3).Then().Move({5, 5}).Then();
    // An indirect touch is no press.
    platform::RawInput indirect;
    indirect.kind = platform::RawInput::Kind::TouchBegin;
    indirect.indirect = true;
    indirect.x = Stage::At("B").x;
    indirect.y = Stage::At("B").y;
    stage.host.Platform().ScriptInput(script.Frame(), indirect);
    script.Then();
    script.Run();
    EXPECT_EQ(stage.Events(), (Log_{"A enter", "A exit", "Parent enter", "Parent wheel 0.30", "Parent exit"}));
}

TEST(DefaultPointerModuleTest, FocusLostEndsARunningDragOnceAndDeliversNothingMore) {
    Stage stage;
    bool focused = true;
    core::Subscription focus = stage.host.Loop().app.focusChanged.Subscribe([&](bool f) { focused = f; });
    InputScript script(stage.host);
    script.Press(Stage::At("A")).Then().Move(Stage::At("B")).Then();
    stage.host.Platform().Script(script.Frame(), {loop::PlatformEvent::Kind::FocusLost});
    script.Move(Stage::At("A")).Then().Move(Stage::At("B") + Vector2{5, 0}).Then().Release(Stage::At("B")).Then();
    script.Press(Stage::At("A")).Then().Release(Stage::At("A")).Then();
    script.Run();
    EXPECT_FALSE(focused);
    EXPECT_FALSE(stage.host.Loop().app.focused());
    EXPECT_EQ(stage.Events(), (Log_{"A down", "A potential drag", "A begin drag", "A drag", "A up", "B drop",
                                    "A end drag"}));
    // With the focus back, input reaches the receivers again.
    stage.log.clear();
    stage.host.Platform().Script(stage.host.Platform().Frame(), {loop::PlatformEvent::Kind::FocusGained});
    InputScript again(stage.host);
    again.TapOn("Screen/B").Run();
    EXPECT_EQ(stage.Events(), (Log_{"B down", "B potential drag", "B up", "B click 1"}));
}

TEST(DefaultPointerModuleTest, ReceiversThatThrowOrDestroyTheirObject) {
    Stage stage;
    core::SceneObject& a = *stage.host.Table().Roots(core::ObjectTable::DefaultScene())[0]->Children()[0];
    ASSERT_EQ(a.name, "A");
    // A second recorder on A throws at the press; a third destroys A at the press.
    a.Add<Recorder>(stage.log, "/thrower").onEvent = [](const std::string& e) {
        if (e == "down") throw std::runtime_error("down failed");
    };
    a.Add<Recorder>(stage.log, "/destroyer").onEvent = [&](const std::string& e) {
        if (e == "down") stage.host.Table().Destroy(&a);
    };
    a.Add<Recorder>(stage.log, "/after");
    stage.world.ExpectError("down failed");
    InputScript script(stage.host);
    script.TapOn("Screen/A").Run();
    EXPECT_EQ(stage.Events(), (Log_{"A down", "A/thrower down", "A/destroyer down"}));
    EXPECT_TRUE(stage.world.Logged("[PointerEvents] receiver on Screen/A: down failed"));
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());
}

TEST(DefaultPointerModuleTest, ATapOnAMissingOrInactiveObjectFailsNamingThePathAndFrame) {
    Stage stage;
    stage.host.Table().Roots(core::ObjectTable::DefaultScene())[0]->Children()[1]->SetActive(false);  // B
    InputScript script(stage.host);
    for (const char* path : {"Screen/Missing", "Screen/B", "Nowhere"}) {
        try {
            script.TapOn(path);
            ADD_FAILURE() << path;
        } catch (const host::HostError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + path + "\" (frame 1)"), std::string::npos) << e.what();
        }
    }
}

// A module on the base, replacing the default: the default's steps, with the left mouse pointer
// kept as each frame left it.
class SnapshotModule : public DefaultPointerModule {
public:
    std::vector<PointerData> frames;
    int activations = 0;
    void Activate() override {
        ++activations;
        DefaultPointerModule::Activate();
    }
    void Process() override {
        DefaultPointerModule::Process();
        if (const PointerData* left = PointerFor(kMouseLeft, false)) frames.push_back(*left);
    }
};

TEST(InputModuleTest, AModuleOnTheEventSystemObjectReplacesTheDefaultAndFillsEveryPointerField) {
    Stage stage;
    // A camera canvas shown by a camera 1000 units along x, its button "Button" 200 × 100 at the middle.
    core::SceneObject& cameraObject = stage.host.Table().Create("Camera");
    cameraObject.localPosition = {1000, 0, 0};
    view::Camera& camera = cameraObject.Add<view::Camera>();
    camera.depth = 10;
    core::SceneObject& world = stage.host.Table().Create("World");
    world.Add<UiRect>();
    Canvas& canvas = world.Add<Canvas>();
    canvas.mode = CanvasMode::Camera;
    canvas.camera = &camera;
    world.Add<GraphicHitTester>();
    core::SceneObject& button = stage.Add("Button", {}, &world);
    button.Get<UiRect>()->sizeDelta = {200, 100};
    stage.screen.SetActive(false);  // its overlay would cover the camera canvas
    SnapshotModule& module = stage.events->Add<SnapshotModule>();
    stage.events->Get<DefaultPointerModule>()->SetEnabled(false);
    stage.host.Step();
    ASSERT_EQ(module.activations, 1);

    InputScript script(stage.host);
    script.mouse = true;
    const Vector2 centre = script.CentreOf("World/Button");
    EXPECT_NEAR(centre.x, 960, 0.01);
    EXPECT_NEAR(centre.y, 540, 0.01);
    module.frames.clear();
    script.Move(centre).Then().Press(centre).Then().Move(centre + Vector2{15, 4}).Then().Release(centre + Vector2{15, 4}).Then();
    script.Run();
    ASSERT_EQ(module.frames.size(), 4u);

    const PointerData& moved = module.frames[2];
    EXPECT_EQ(moved.pointerId, InputModule::kMouseLeft);
    EXPECT_EQ(moved.position, centre + Vector2(15, 4));
    EXPECT_EQ(moved.delta, Vector2(15, 4));
    EXPECT_EQ(moved.pressPosition, centre);
    EXPECT_EQ(moved.button, PointerButton::Left);
    EXPECT_EQ(moved.pressedObject.Get(), &button);
    EXPECT_EQ(moved.rawPressedObject.Get(), &button);
    EXPECT_EQ(moved.dragObject.Get(), &button);
    EXPECT_EQ(moved.enteredObject.Get(), &button);
    ASSERT_EQ(moved.hovered.size(), 2u);
    EXPECT_EQ(moved.hovered[0].Get(), &world);
    EXPECT_EQ(moved.hovered[1].Get(), &button);
    EXPECT_TRUE(moved.dragging);
    EXPECT_FALSE(moved.eligibleForClick);
    EXPECT_TRUE(moved.useDragThreshold);
    EXPECT_EQ(moved.clickCount, 1);
    EXPECT_DOUBLE_EQ(moved.clickTime, module.frames[1].clickTime);
    EXPECT_GT(moved.clickTime, 0);
    EXPECT_EQ(moved.currentHit.object, &button);
    EXPECT_EQ(moved.currentHit.camera, &camera);
    EXPECT_EQ(moved.pressHit.object, &button);
    EXPECT_EQ(moved.pressCamera.Get(), &camera);
    EXPECT_EQ(moved.scrollDelta, Vector2{});
    EXPECT_FALSE(moved.used);

    const PointerData& released = module.frames[3];
    EXPECT_EQ(released.delta, Vector2{});
    EXPECT_EQ(released.pressedObject.Get(), nullptr);
    EXPECT_EQ(released.rawPressedObject.Get(), nullptr);
    EXPECT_EQ(released.dragObject.Get(), nullptr);
    EXPECT_FALSE(released.dragging);
    EXPECT_FALSE(released.eligibleForClick);
    EXPECT_EQ(released.enteredObject.Get(), &button);
    EXPECT_EQ(released.pressCamera.Get(), &camera);
    EXPECT_EQ(stage.Events(), (Log_{"Button down", "Button potential drag", "Button begin drag", "Button drag",
                                    "Button up", "Button drop", "Button end drag"}));

    // TapOn goes through the canvas's camera.
    stage.log.clear();
    InputScript tap(stage.host);
    tap.TapOn("World/Button").Run();
    EXPECT_EQ(stage.Events(), (Log_{"Button down", "Button potential drag", "Button up", "Button click 1"}));
}

TEST(DispatchTest, GoesUpToTheFirstObjectWithAnEnabledReceiverThatTakesIt) {
    Stage stage;
    Log_& log = stage.log;
    core::SceneObject& parent = *stage.screen.Children()[2];
    core::SceneObject& child = *parent.Children()[0];
    PointerData data;
    const auto deliver = [](PointerDownReceiver& r, PointerData& d) { r.OnPointerDown(d); };
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, deliver), &parent);
    EXPECT_EQ(FindReceiverObject<PointerClickReceiver>(&child), &parent);

    // A disabled receiver is skipped: the walk goes on up.
    Recorder& off = child.Add<Recorder>(log, "/off");
    off.SetEnabled(false);
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, deliver), &parent);
    // A refusing fn keeps that receiver from the event; the others on the object take it.
    Recorder& refused = parent.Add<Recorder>(log, "/refused");
    const auto refuse = [&](PointerDownReceiver& r, PointerData& d) {
        if (&r == static_cast<PointerDownReceiver*>(&refused)) return false;
        r.OnPointerDown(d);
        return true;
    };
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, refuse), &parent);
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, [](PointerDownReceiver&, PointerData&) { return false; }),
              nullptr);
    EXPECT_EQ(log, (Log_{"Parent down", "Parent down", "Parent down"}));
    EXPECT_EQ(Dispatch<PointerDownReceiver>(nullptr, data, deliver), nullptr);

    // The event system's HitAll is every tester's hits at the pointer, best first.
    data.position = Stage::At("Parent");
    std::vector<UiHit> hits(3);
    PointerEvents::Current()->HitAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &child);
    EXPECT_EQ(hits[1].object, &parent);
}

TEST(PointerEventsTest, SelectionAndPointerOverUi) {
    Stage stage;
    PointerEvents& events = *stage.events->Get<PointerEvents>();
    EXPECT_EQ(PointerEvents::Current(), &events);
    core::SceneObject& a = *stage.screen.Children()[0];
    core::SceneObject& b = *stage.screen.Children()[1];
    events.SetSelected(&a);
    events.SetSelected(&a);
    events.SetSelected(&b);
    EXPECT_EQ(events.Selected(), &b);
    // A press off the selected object clears the selection.
    InputScript script(stage.host);
    script.mouse = true;
    script.Move(Stage::At("A")).Then();
    script.Run();
    EXPECT_TRUE(events.IsPointerOverUi(InputModule::kMouseLeft));
    EXPECT_FALSE(events.IsPointerOverUi(5));
    script.TapOn("Screen/A").Run();
    EXPECT_EQ(events.Selected(), nullptr);
    EXPECT_EQ(stage.Events(), (Log_{"A select", "A deselect", "B select", "B deselect", "A down",
                                    "A potential drag", "A up", "A click 1"}));
}

}  // namespace
}  // namespace engine::ui
