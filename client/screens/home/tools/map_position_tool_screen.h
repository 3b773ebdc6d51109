#pragma once

#include <optional>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/screens/home/tools/tool_screen.h"
#include "client/world/game_scene.h"
#include "client/world_objects/explosives/map_position_editable.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "engine/ui/controls.h"

namespace tamrows::client {

// The tool that lets the player pick a free point on the terrain for an object off the cell grid
// (a stick of dynamite): the object starts at the screen centre, follows drags that start on it
// and taps, and says whether each point is acceptable; confirm answers the point. Any close other
// than confirm tells the object to drop the edit. Main thread.
class MapPositionToolScreen : public ToolScreen<std::optional<engine::math::Vector3>> {
public:
    engine::core::ObjectRef<engine::ui::Button> confirmButton, cancelButton;
    // The last point under the finger or tap, and the object's answer for it.
    engine::math::Vector3 position{};
    bool canPlace = false;
    // Whether the current gesture started on the object.
    bool dragging = false;
    // The object being placed; null once the edit has finished. An object that is a component
    // (the dynamite) is watched: once it is destroyed the tool treats it as gone.
    IMapPositionEditable* editable = nullptr;
    engine::core::ObjectRef<GameScene> scene;

    MapPositionToolScreen() = default;
    MapPositionToolScreen(const MapPositionToolScreen& other)
        : ToolScreen(other), confirmButton(other.confirmButton), cancelButton(other.cancelButton) {}

    // Opens the tool with the object as its data.
    static GUIPromise<MapPositionToolScreen> Show(IMapPositionEditable& editable);
    // Show, then the confirmed point (none unless confirmed) once the tool has closed.
    static korv::Task<std::optional<engine::math::Vector3>> ShowAndWait(IMapPositionEditable& editable);

    // Keeps the object and the current scene and places the object at the screen centre.
    void SetData(IMapPositionEditable& data);
    // Follows a screen point: the terrain point under it, the object's answer, the confirm button.
    void UpdatePosition(engine::math::Vector2 screenPos);
    bool CanComplete() const { return canPlace && !dragging; }
    // Nothing while the point is refused; else the object hears FinishEditing(true) and the tool
    // closes with the point.
    void ConfirmEdit();
    // Closes through Close: the object hears FinishEditing(false) and the result is empty.
    void CancelEdit() { Close(); }
    // Tells a still-set object FinishEditing(false), then closes.
    void Close() override;

    // The gesture holds the object when it starts on it.
    void StartGestureControl(engine::ui::PointerData* pointer) override;
    // While held, the object follows the finger.
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    // A lifted finger moves the object there once more; the tool never closes on taps.
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    bool stopOnDrag() const override { return !dragging; }
    // Listens to the two buttons.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(MapPositionToolScreen, (), (confirmButton, cancelButton), (), ())

private:
    // The object while it lives (a component that was destroyed reads null).
    IMapPositionEditable* Editable() const;
    ButtonClickListener confirmClick_, cancelClick_;
    engine::core::ObjectRef<engine::core::Component> editableComponent_;
    bool editableIsComponent_ = false;
};

// Registers the tool's component type and its button handlers.
void RegisterMapPositionToolTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
