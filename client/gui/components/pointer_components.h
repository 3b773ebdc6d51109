#pragma once

#include <boost/describe.hpp>

#include <string>

#include "client/gui/core/debug_click_handler.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// A button that darkens its graphic while pressed: down fades it to TouchColor (only while
// interactable), up fades it back to white (always). The fades take 0.1 s of unscaled time and
// change red, green and blue only. Main thread.
class TouchReactionButton : public engine::core::Component,
                            public engine::ui::PointerDownReceiver,
                            public engine::ui::PointerUpReceiver {
public:
    static constexpr engine::math::Color TouchColor{0.8f, 0.8f, 0.8f, 1};
    static constexpr float kFadeTime = 0.1f;

    // The graphic that reacts; the own graphic when not set.
    engine::core::ObjectRef<engine::ui::UiGraphic> touchReactionGraphics;

    bool interactable() const { return interactable_; }
    virtual void SetInteractable(bool value) { interactable_ = value; }

    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    // Cross-fades the graphic's colour channels to TouchColor (`down`) or white; nothing without one.
    static void Fade(engine::ui::UiGraphic* graphic, bool down);

private:
    bool interactable_ = true;
};
BOOST_DESCRIBE_STRUCT(TouchReactionButton, (), (touchReactionGraphics))

// A tab of a tab bar: a click on an interactable tab plays its sound and selects it; its look and
// body follow `selected`.
class Tab : public TouchReactionButton, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> bg;
    const engine::render::Sprite* activeSprite = nullptr;
    const engine::render::Sprite* inactiveSprite = nullptr;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    const engine::render::Sprite* activeIcon = nullptr;
    const engine::render::Sprite* inactiveIcon = nullptr;
    engine::core::ObjectRef<engine::core::SceneObject> tabBody;
    // The tab's own flag (the base's pressed look keeps its own).
    bool interactable = true;
    // Raised with the tab on a select click; the stored listeners of the content select it themselves.
    engine::content::PersistentEvent select;
    korv::Event<Tab*> selectCode;
    std::string selectAudio;

    void OnPointerClick(engine::ui::PointerData& data) override;
    virtual void NonInteractableClick() {}
    virtual void SelectClick();
    virtual bool selected() const { return selected_; }
    virtual void SetSelected(bool value);

private:
    bool selected_ = false;
};
BOOST_DESCRIBE_STRUCT(Tab, (TouchReactionButton), (bg, icon, tabBody, interactable, select, selectAudio))

// A selectable control that flips its value on every click (raising manualValueChanged) and
// shows it through `check` and `checkImage`; a value set by code raises nothing.
class CheckButton : public engine::ui::SelectableControl, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> check;
    engine::core::ObjectRef<engine::ui::SpriteImage> checkImage;
    const engine::render::Sprite* spriteUnchecked = nullptr;
    const engine::render::Sprite* spriteChecked = nullptr;
    korv::Event<bool> manualValueChanged;

    bool value() const { return value_; }
    void SetValue(bool value);

    void OnCreated() override;
    void OnPointerClick(engine::ui::PointerData& data) override;

private:
    void Refresh();
    bool value_ = false;
};
BOOST_DESCRIBE_STRUCT(CheckButton, (), (check, checkImage))

// A button that, while not interactable, answers a left click with onNonInteractableClick.
class ButtonWithNonInteractableCallback : public engine::ui::Button {
public:
    korv::Event<> onNonInteractableClick;
    void OnPointerClick(engine::ui::PointerData& data) override;
};

// Raises `callback` on a click, with the click's pointer data and object in the two statics.
class ClickHandler : public engine::core::Component, public engine::ui::PointerClickReceiver {
public:
    engine::content::PersistentEvent callback;
    static inline engine::ui::PointerData* current = nullptr;
    static inline engine::core::ObjectRef<engine::core::SceneObject> currentTarget;
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(ClickHandler, (), (callback))

// Raises `callback` when a drag starts on its object: a handle whose drag code takes over (a
// tool's arrow or grip).
class BeginDragHandler : public engine::core::Component, public engine::ui::BeginDragReceiver {
public:
    engine::content::PersistentEvent callback;
    void OnBeginDrag(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(BeginDragHandler, (), (callback))

// Tells a long tap from a short one: a press held 0.5 s calls HandleLongTap, a release before
// that (also after a drag) HandleShortTap.
class LongTapHandler : public engine::core::Component,
                       public engine::ui::PointerDownReceiver,
                       public engine::ui::PointerUpReceiver,
                       public engine::ui::BeginDragReceiver,
                       public engine::ui::DragReceiver {
public:
    static constexpr double kLongTapSeconds = 0.5;

    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData&) override {}

protected:
    virtual void HandleLongTap() {}
    virtual void HandleShortTap() {}

private:
    engine::loop::RoutineTask Wait();
    engine::loop::RoutineHandle routine_;
    bool pending_ = false;
};
BOOST_DESCRIBE_STRUCT(LongTapHandler, (), ())

// A graphic that draws nothing but is hit like any other: an invisible touch area.
class NonDrawingRaycastTarget : public engine::ui::UiGraphic {
public:
    void BuildMesh(engine::ui::UiMeshBuilder&) override {}
};
BOOST_DESCRIBE_STRUCT(NonDrawingRaycastTarget, (), ())

// A drop area: raises dropHandler with the drop; a click goes on to the click handler above it.
class DropTarget : public NonDrawingRaycastTarget,
                   public engine::ui::DropReceiver,
                   public engine::ui::PointerClickReceiver {
public:
    korv::Event<engine::ui::PointerData&> dropHandler;
    void OnDropped(engine::ui::PointerData& data) override { dropHandler.Invoke(data); }
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(DropTarget, (), ())

// Puts `node` at `local` in its parent's space; a rect's anchored position moves with it, since
// the layout places a rect's object from its anchored position.
void MoveLocal(engine::core::SceneObject& node, engine::math::Vector3 local);

// Moves `icon` with the dragging pointer (overlay canvases: screen pixels) and back to its
// object's origin when the drag ends.
class DraggableIcon : public engine::core::Component,
                      public engine::ui::DragReceiver,
                      public engine::ui::EndDragReceiver {
public:
    engine::core::ObjectRef<engine::ui::UiGraphic> icon;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(DraggableIcon, (), (icon))

// A touch-reaction button that closes the nearest screen above it, with the object click sound.
class CloseScreenButton : public TouchReactionButton, public engine::ui::PointerClickReceiver {
public:
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(CloseScreenButton, (TouchReactionButton), ())

// Raises onDebugClick with the developer panel's cheats on a developer click, and reports it handled.
class DebugClickHandler : public engine::core::Component, public IDebugClickHandler {
public:
    korv::Event<ICheatInterface*> onDebugClick;
    bool HandleDebugClick(ICheatInterface* cheats) override;
};

// The click sound authored on a UI object; nothing of the client plays it.
class UIClickSound : public engine::core::Component {
public:
    std::string clickSound;
};

// Tells when its rectangle's centre enters or leaves the viewport of the scroll view above it
// (left and bottom edges inside, right and top outside), checked at each scroll move.
class VisibilityTrigger : public engine::core::Component, public engine::ui::RectResizeReceiver {
public:
    korv::Event<bool> onVisible;
    engine::core::ObjectRef<engine::ui::ScrollView> scroll;
    bool visible = false;

    void OnCreated() override;
    // Checks the centre against the viewport now; raises onVisible when the answer changed.
    void Check();
    // A new size of its own rect moves its centre: checked again while a scroll view is known.
    void OnRectResized() override;

private:
    engine::core::Subscription subscription_;
    // The own rect's size at the last resize report.
    engine::math::Vector2 lastSize_{};
    bool sized_ = false;
};

}  // namespace tamrows::client
