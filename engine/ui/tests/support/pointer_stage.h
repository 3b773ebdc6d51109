/*
 * Builds a small running UI scene and records which object received which pointer or selection
 * event, in order. Recorders on the scene's objects write into the one log that Stage owns; a test
 * sends input through the host and compares Events() with the lines it expects. The constructor
 * runs one host step, so the canvas is laid out before the first input.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_pointer_module.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui::testing {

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
    // `label` goes straight after the object's name, so two recorders on one object can be told
    // apart: with "#2" a line reads "A#2 down".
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
    // Cuts the number to four characters to keep expected lines short: 0.1 prints as "0.100000"
    // and becomes "0.10". A minus sign takes one of the four.
    void OnWheel(PointerData& d) override { Write("wheel " + std::to_string(d.scrollDelta.y).substr(0, 4)); }
    void OnSelect(EventData&) override { Write("select"); }
    void OnDeselect(EventData&) override { Write("deselect"); }

private:
    // The line is in the log before `onEvent` runs, so a callback finds its own event there, and
    // events it sets off are written after it.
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
    // `host` and `screen` are initialised from `world`, so it has to stay declared above them.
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
        // A is added first and so is the screen's first child; InputStage finds it by that index.
        Add("A", {-200, 0});
        Add("B", {200, 0});
        core::SceneObject& parent = Add("Parent", {0, 0});
        // Child has the size and place of Parent and covers it. It can be hit through its graphic
        // but has no recorder, so events on it can only show up in the log through another object.
        Add("Child", {0, 0}, &parent, false);
        events = &host.Table().Create("Events");
        events->Add<PointerEvents>();
        events->Add<DefaultPointerModule>();
        host.Step();  // lays the canvas out
    }
    // `at` counts from the middle of the parent, which is the screen when none is given. The
    // graphic gives the hit tester something to find.
    core::SceneObject& Add(const std::string& name, Vector2 at, core::SceneObject* parent = nullptr, bool record = true) {
        core::SceneObject& object = host.Table().Create(name, parent != nullptr ? parent : &screen);
        UiRect& rect = object.Add<UiRect>();
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = at;
        object.Add<UiGraphic>();
        if (record) object.Add<Recorder>(log);
        return object;
    }
    // The screen point of an object's middle: A is at 960 - 200 = 760. Any name but "A" and "B"
    // gives the screen's middle, where Parent and Child lie.
    static Vector2 At(const char* name) {
        const std::string n = name;
        return n == "A" ? Vector2{760, 540} : n == "B" ? Vector2{1160, 540} : Vector2{960, 540};
    }
    // `log` itself holds hover lines whatever `hover` says; they are left out only in the copy
    // made here, so the flag may be changed after the events.
    Log_ Events() const {
        Log_ out;
        for (const std::string& line : log) {
            const bool isHover = line.ends_with(" enter") || line.ends_with(" exit");
            if (hover || !isHover) out.push_back(line);
        }
        return out;
    }
};

}  // namespace engine::ui::testing
