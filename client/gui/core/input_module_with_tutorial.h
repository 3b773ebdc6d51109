#pragma once

#include <boost/describe.hpp>

#include <functional>

#include "client/gui/core/event_system_filter.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/input_module.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

// A component told when a press on its object has been held for the long-tap time.
class ILongTapHandler {
public:
    virtual ~ILongTapHandler() = default;
    virtual void OnPointerLongTap(engine::ui::PointerData& eventData) = 0;
};

// The UI input module of the game: the pointer events of touches and the mouse, passed through the
// installed input filter (tutorials, screen locks), one active pointer at a time (a new press
// cancels the previous pointer's click and drag), long taps, the tap reaction at the touch point,
// and the end of drags whose objects leave with their screen. Main thread.
class InputModuleWithTutorial : public engine::ui::InputModule, public IEventSystemFilterHolder {
public:
    static constexpr double kClickInterval = 0.3;

    float longTapTime = 0.5f;
    // Told of every event that passes the filter (and of every pointer-up, as None).
    static inline std::function<void(engine::core::Component* handler, InputEvent inputEvent)> GlobalInputEventHandler;

    // The tap reaction: the container activated for `tapReactionTime` seconds, the widget that grows and fades.
    engine::core::ObjectRef<engine::core::SceneObject> tapReactionContainer;
    engine::core::ObjectRef<engine::ui::UiGraphic> tapReactionWidget;
    float tapReactionTime = 0.3f;

    InputModuleWithTutorial() = default;
    // Pointers, the filter and the running reaction are the module's own: a copy starts without them.
    InputModuleWithTutorial(const InputModuleWithTutorial& other);

    IEventSystemFilter* filter() const override { return filter_; }
    void SetFilter(IEventSystemFilter* filter) override { filter_ = filter; }
    void CancelAllDrags(engine::core::SceneObject& parent) override;

    // The latest pressed pointer while it is still down, else null.
    engine::ui::PointerData* activePointer() const { return latestDownPointerPressed_ ? latestDownPointer_ : nullptr; }
    engine::ui::PointerData* latestDownPointer() const { return latestDownPointer_; }
    // The pointer data of the last press or release handled (null when none).
    engine::ui::PointerData* inputPointerEvent() const { return inputPointerEvent_; }
    // The object under the mouse's left button at the last mouse pass.
    engine::core::SceneObject* focusedObject() const { return focused_.Get(); }
    bool tapReactionRunning() const { return reactionRunning_; }

    // Makes `pointer` the latest, pressed pointer without any event.
    void SetFakePressedPointer(engine::ui::PointerData* pointer);
    // The first two pointers, in table order, whose pressed object is `target` (null when not found).
    void GetTouchingPointers(engine::core::SceneObject* target, engine::ui::PointerData*& first,
                             engine::ui::PointerData*& second) const;
    static bool ShouldStartDrag(engine::math::Vector2 pressPosition, engine::math::Vector2 currentPosition,
                                float threshold, bool useDragThreshold);
    // Whether an event may reach `handler`: never while the screens are locked; with a filter
    // installed only when it lets the handler's object take it. Tells the global handler of it.
    bool PassFilter(engine::core::Component* handler, InputEvent inputEvent) const;

    void Process() override;
    // The event system that runs the module sits on its object: an object authored without one
    // gets it.
    void OnCreated() override;

private:
    void ProcessPress(engine::ui::PointerData& data, bool touch);
    void ProcessRelease(engine::ui::PointerData& data, bool touch);
    void ProcessDrag(engine::ui::PointerData& data);
    void ProcessLongTaps(double now, double elapsed);
    void ProcessWheel(engine::ui::PointerData& data);
    void SetLatestDownPointer(engine::ui::PointerData* pointer);
    void SpawnTapReaction(engine::ui::PointerData& pointer, engine::core::SceneObject* handler);
    void StepTapReaction(double elapsed);
    // The pointer still in the table (a removed finger's data is gone).
    bool Alive(const engine::ui::PointerData* pointer) const;

    // The dispatchers: each delivers its event to the receivers on one object that pass the filter.
    engine::core::SceneObject* FilteredDown(engine::core::SceneObject* target, engine::ui::PointerData& data);
    bool FilteredClick(engine::core::SceneObject* object, engine::ui::PointerData& data);
    bool FilteredDrag(engine::core::SceneObject* object, engine::ui::PointerData& data);
    engine::core::SceneObject* FilteredDrop(engine::core::SceneObject* target, engine::ui::PointerData& data, bool up);
    void EventfulUp(engine::core::SceneObject* object, engine::ui::PointerData& data);

    IEventSystemFilter* filter_ = nullptr;
    engine::ui::PointerData* latestDownPointer_ = nullptr;
    bool latestDownPointerPressed_ = false;
    engine::ui::PointerData* inputPointerEvent_ = nullptr;
    engine::core::ObjectRef<engine::core::SceneObject> focused_;
    bool lastEventPassed_ = false;
    double lastTime_ = -1;
    bool reactionRunning_ = false;
    double reactionTime_ = 0;
    struct LastPress {
        int pointerId;
        engine::core::ObjectRef<engine::core::SceneObject> object;
        double time;
        int count;
    };
    std::vector<LastPress> lastPresses_;
};
BOOST_DESCRIBE_STRUCT(InputModuleWithTutorial, (), (longTapTime, tapReactionContainer, tapReactionWidget, tapReactionTime))

}  // namespace tamrows::client
