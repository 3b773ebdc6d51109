#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/move_tween.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

// A button of a tool screen whose icon the player drags out onto the world: while the gesture
// lasts the icon follows the finger; on release it flies back to its slot over 0.2 s, or snaps
// back at once when the button is no longer shown. Subclasses decide in their begin-drag handler
// whether a drag may start (ActivateButton) and what the entities under the finger mean. Main
// thread.
class ToolDragButtonBase : public engine::core::Component,
                           public IGestureControl,
                           public engine::ui::DragReceiver,
                           public engine::ui::EndDragReceiver {
public:
    static constexpr float kReturnSeconds = 0.2f;

    // Authored: the icon that follows the finger.
    engine::core::ObjectRef<engine::ui::UiGraphic> image;
    // Brings the icon back to its slot.
    MoveTween tween;
    // A button that is not interactable never takes the pointer.
    bool interactable = true;

    ToolDragButtonBase() = default;
    ToolDragButtonBase(const ToolDragButtonBase& other) : engine::core::Component(other), image(other.image), interactable(other.interactable) {}

    // Hands the pointer to this button as the world's gesture control, when interactable.
    void ActivateButton(engine::ui::PointerData* pointer);
    // Lets the icon ignore masking (and so the clipping of an enclosing rectangle), so that it
    // stays visible when dragged out of a scrolling list.
    void SetNonMaskableIcon();

    bool stopOnDrag() const override { return false; }
    // Stops a running return of the icon.
    void StartGestureControl(engine::ui::PointerData* pointer) override;
    // Moves the icon to the pointer and asks OnDragEntity about the entity under it (true with
    // none); false ends the gesture.
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    // The icon is maskable again and goes back to its slot (at once when the button is hidden).
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    void OnDrag(engine::ui::PointerData&) override {}
    void OnEndDrag(engine::ui::PointerData&) override {}

    BOOST_DESCRIBE_CLASS(ToolDragButtonBase, (), (image, interactable), (), ())

protected:
    // The entity under the pointer, of the subclass's type: whether the gesture goes on; true
    // when nothing of that type is hit.
    virtual bool DragOverWorld(engine::ui::PointerData& pointer) = 0;

private:
    std::shared_ptr<IGestureControl> SelfGesture();
};

// A drag button for world entities of behaviour type T. Main thread.
template <class T>
class ToolDragButton : public ToolDragButtonBase {
public:
    // The finger is over `entity`: false ends the gesture.
    virtual bool OnDrag(T& entity) = 0;
    using ToolDragButtonBase::OnDrag;

protected:
    bool DragOverWorld(engine::ui::PointerData& pointer) override {
        WorldController* world = WorldController::Instance();
        GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        T* entity = scene != nullptr ? scene->Raycast<T>(pointer.position) : nullptr;
        return entity == nullptr || OnDrag(*entity);
    }
};

}  // namespace tamrows::client
