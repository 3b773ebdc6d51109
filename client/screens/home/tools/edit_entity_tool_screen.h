#pragma once

#include <optional>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/screens/home/tools/player_map_tool_screen.h"
#include "client/world/grid/cell_grid_visualization.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/ui/controls.h"

namespace tamrows::client {

// The home-map tool that moves and rotates one player-placed object on the cell grid. In regular
// editing (a long press on a placed object) a confirmed position is saved through the object and
// a tap on another placed object switches the edit to it; in placement (the build shop, the
// decoration flows) the tool first looks for a free spot and answers the chosen cell and rotation.
// A grid overlay shows the cells 8 around the object; the confirm button works only for a free
// footprint, and the objects blocking it carry the cantPlace effect. Main thread.
class EditEntityToolScreen : public PlayerMapToolScreen<std::optional<EditEntityResult>> {
public:
    static constexpr const char* kCellGridName = "Cell grid view";
    static constexpr float kCellGridScale = 0.75f;
    // How many cells the overlay shows around the object's footprint.
    static constexpr std::int32_t kOverlayMargin = 8;

    // The object being edited, or null.
    engine::core::ObjectRef<PlayerEntityBehaviour> curEditing;
    bool editPositionValid = false;
    // Whether the current touch moves the object (else a drag moves the camera).
    bool draggingEntity = false;
    // Authored buttons.
    engine::core::ObjectRef<engine::ui::Button> confirmButton, cancelButton, storeButton, rotateButton;
    bool regularEditing = false;
    // The grid overlay, made on first use and destroyed when the tool stops.
    engine::core::ObjectRef<CellGridVisualization> cellGrid;
    // Take the pointer as soon as the tool activates (the finger that dragged the item out of the
    // shop keeps moving the object).
    bool captureControl = false;

    EditEntityToolScreen() = default;
    EditEntityToolScreen(const EditEntityToolScreen& other)
        : PlayerMapToolScreen(other),
          confirmButton(other.confirmButton),
          cancelButton(other.cancelButton),
          storeButton(other.storeButton),
          rotateButton(other.rotateButton) {}

    // Opens the tool on `initialEditing` (editing starts before the screen opens); the promise's
    // screen answers the placement result, none unless a placement was confirmed.
    static GUIPromise<EditEntityToolScreen> Show(PlayerEntityBehaviour& initialEditing, bool regularEditing, bool captureControl);
    // Show, then the result once the tool has closed.
    static korv::Task<std::optional<EditEntityResult>> ShowAndWait(PlayerEntityBehaviour& initialEditing, bool regularEditing,
                                                                   bool captureControl);

    PlayerEntityBehaviour* GetCurrent() const { return curEditing.Get(); }
    // Moves the object as if the finger were at the world point (a scripted tutorial's fixed spot).
    void ForcePosition(engine::math::Vector3 worldPosition) { SetWorldPosition(worldPosition); }

    // Starts editing `editing`: the previous object is finished (kept when valid, saved in regular
    // editing; dropped when not), the footprint taken off the grid, a placement searched in
    // placement mode, the validity shown, the store and rotate buttons chosen. Away from home the
    // tool closes.
    void SetEditing(PlayerEntityBehaviour* editing);
    // The overlay around the object, the highlighted placement test, the confirm button and the
    // object's effect.
    void UpdateValidity();
    // The object's footprint centred at the world point (halves to even), then the validity.
    void SetWorldPosition(engine::math::Vector3 world);
    // SetWorldPosition at the ground point under the screen point.
    void UpdateEditing(engine::math::Vector2 touchPosition);
    // The placement search (farm fields beside the other fields; any other object near its clamped
    // position, else the nearest free spot of the whole grid); moves the object and the camera.
    void TryFindValidPosition();
    // Finishes the current edit: saved or answered when confirmed, restored or none when not;
    // the object's effect is cleared and nothing is edited any more.
    void ApplyEditing(bool confirm);

    // Button handlers.
    void ConfirmEdit();
    void CancelEdit();
    void Rotate();
    void Sell();
    korv::Task<void> Store();
    // The store button's handler: Store, a failure logged (the tool stays open).
    void StoreClick();

    // --- Tool ---
    // Takes the active pointer when captureControl is set; touches hold the object again.
    korv::Task<void> OnActivate(bool push) override;
    // Clears the marks, cancels an unconfirmed edit, gives up the pointer, destroys the overlay,
    // then the framework's stop, and closes the screen.
    void StopTool() override;
    // A touch on the object holds it; in regular editing a touch on another placed object
    // switches the edit to it; the tool keeps every touch.
    std::shared_ptr<IGestureControl> Tap(engine::math::Vector2 tapScreenPos) override;
    // While the object is held it follows the finger.
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    // A tap moves the object to the tapped point; the tool never closes on taps.
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    bool stopOnDrag() const override { return !draggingEntity; }
    // Listens to the four buttons.
    void OnCreated() override;

    // The placement rectangle at a position: the object's grid size, each side at least 1.
    engine::math::RectInt PlacementRect(engine::math::Vector2Int position) const;

    BOOST_DESCRIBE_CLASS(EditEntityToolScreen, (), (confirmButton, cancelButton, storeButton, rotateButton), (), ())

private:
    void SetButtonShown(const engine::core::ObjectRef<engine::ui::Button>& button, bool shown);
    engine::math::Vector2Int FindFarmPosition(PlayerEntityBehaviour& editing);
    engine::math::Vector2Int FindNearPosition(PlayerEntityBehaviour& editing);
    void DestroyCellGrid();
    ButtonClickListener confirmClick_, cancelClick_, storeClick_, rotateClick_;
};

// Registers the tool's component type and its button handlers.
void RegisterEditEntityToolTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
