#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/tools/player_map_tool_screen.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world_objects/decor/tileable_controller.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace korv {
class TypeRegistrar;
}
namespace tamrows::configs {
class TileableData;
}

namespace tamrows::client {

class GameScene;

// An axis direction on the home grid, in arrow order.
enum class EditDirection : std::int32_t { PositiveX = 0, PositiveY = 1, NegativeX = 2, NegativeY = 3 };
BOOST_DESCRIBE_ENUM(EditDirection, PositiveX, PositiveY, NegativeX, NegativeY)

// The opposite direction (the value XOR 2).
constexpr EditDirection Opposite(EditDirection direction) {
    return static_cast<EditDirection>(static_cast<std::int32_t>(direction) ^ 2);
}
// One step of `size` cells along the direction with its sign; korv::ArgumentOutOfRangeException
// for a value that is no direction.
engine::math::Vector2Int GetDelta(EditDirection direction, std::int32_t size);

// What the tileable tool's selection is doing.
enum class DraggingState : std::int32_t {
    NoDragging = 0,
    NotSelected = 1,
    DraggingDirectionEdit = 2,
    DraggingPlaceable = 3,
    DraggingNonPlaceable = 4,
    DraggingFullOverlap = 5,
    NoDraggingNonPlaceable = 6,
};
BOOST_DESCRIBE_ENUM(DraggingState, NoDragging, NotSelected, DraggingDirectionEdit, DraggingPlaceable, DraggingNonPlaceable,
                    DraggingFullOverlap, NoDraggingNonPlaceable)

// The tool that adds, removes and moves the segments of one tileable kind (a path, a fence). Every
// change is made on the map at once and recorded (addList, removeList); confirm sends them in one
// PlayerMap.EditTileables, buying what the storage does not cover; any other close undoes them.
// The selected segment carries a widget of four arrows (add toward a free neighbour, remove
// toward an existing one, drag to add or remove several) or, when isolated, a delete button.
// Main thread.
class EditTileableToolScreen : public PlayerMapToolScreen<bool> {
public:
    static inline korv::localization::Lkey<> InStorage = "На складе:";
    static constexpr engine::math::Color kBlockedTint{1, 0.6f, 0.6f, 1};
    static constexpr std::int32_t kUnlimited = INT_MAX;

    engine::core::ObjectRef<engine::ui::Button> confirmButton, cancelButton;
    engine::core::ObjectRef<GameScene> scene;
    // Segments added during this edit and not removed again; segments that existed and were removed.
    std::vector<engine::math::Vector2Int> addList, removeList;
    std::shared_ptr<configs::TileableData> tileable;
    std::int32_t tileableSize = 1;
    // (-size/2, -size/2): from a segment's corner to its centre.
    engine::math::Vector2 tileableOffset{};
    GameSceneCellGrid* cellGrid = nullptr;
    engine::math::Vector2Int currentPosition{};
    engine::core::ObjectRef<TileableController> current;
    bool captureControl = false;
    DraggingState draggingState = DraggingState::NotSelected;
    EditDirection draggingAddDirection = EditDirection::PositiveX;
    engine::core::ObjectRef<RendererGroup> currentEditingRg;
    // Authored: the canvas, the HUD line and the widget. The pictures (storage icon, arrows) are
    // given by code; without them the images keep their authored sprite.
    engine::core::ObjectRef<engine::ui::Canvas> canvas;
    engine::core::ObjectRef<LText> pricePrefix;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> priceCount;
    const engine::render::Sprite* storageIcon = nullptr;
    engine::core::ObjectRef<engine::ui::UiRect> editWidget;
    const engine::render::Sprite* arrowAddDown = nullptr;
    const engine::render::Sprite* arrowRemoveDown = nullptr;
    const engine::render::Sprite* arrowAddUp = nullptr;
    const engine::render::Sprite* arrowRemoveUp = nullptr;
    engine::core::ObjectRef<engine::core::SceneObject> pole;
    std::vector<engine::core::ObjectRef<engine::ui::SpriteImage>> arrows;
    engine::core::ObjectRef<engine::core::SceneObject> deleteLastSegment;
    std::int32_t deltaEditing = 0;
    std::int32_t maxDeltaEditing = kUnlimited;

    EditTileableToolScreen() = default;
    EditTileableToolScreen(const EditTileableToolScreen& other);

    // Opens the tool on the controller with `position` selected; `captureControl` takes the
    // pointer on the first activation (the finger that dragged the kind out of the shop).
    static GUIPromise<EditTileableToolScreen> Show(TileableController& tileableData, engine::math::Vector2Int position, bool captureControl);
    // Show, then the end of the tool.
    static korv::Task<void> ShowAndWait(TileableController& tileableData, engine::math::Vector2Int position, bool captureControl);
    // The set-up before opening.
    void SetData(TileableController& controller, engine::math::Vector2Int position, bool capture);

    // --- Edits (every change goes through AddTileable and RemoveTileable) ---
    // Whether a limited storage (an unpriced kind) is used up by the segments added so far.
    bool IsAddingBlocked() const;
    // The placement test of the segment's cells against FreeForBuilding (marking blockers with
    // `highlight`), and adding not blocked.
    bool CanPlaceTileable(engine::math::Vector2Int position, bool highlight);
    // Lays a segment and records it (a segment removed in this edit comes off removeList, else it
    // joins addList); false when adding is blocked or a segment is there.
    bool AddTileable(engine::math::Vector2Int position);
    // Lifts a segment and records it (one added in this edit comes off addList, else it joins
    // removeList); false without a segment.
    bool RemoveTileable(engine::math::Vector2Int position);

    // --- Selection and the HUD line ---
    // Selects the segment: the widget, each arrow (remove toward a neighbour segment, add toward a
    // free cell, else hidden), the delete button of an isolated segment, the HUD line and the
    // segment's effect.
    void UpdatePositions(engine::math::Vector2Int position);
    // The confirm button (states NoDragging and NotSelected only) and the line: the storage left,
    // or "Buy for" and the price of the segments beyond it.
    void UpdateHudState();
    // Hides the widget and clears the selected segment's effect.
    void ClearSelection();

    // --- Layout-bound operations ---
    // An arrow: removes the selected end segment toward an existing neighbour, else adds one
    // toward a free cell; then selects the new end.
    void StartDirectionalEditing(EditDirection direction);
    // The arrow's handler in a layout: the direction by name ("PositiveX") or value ("0").
    void StartDirectionalEditingNamed(std::string direction);
    // An arrow starts to be dragged: the tool takes the pointer and adds or removes along the axis.
    void StartDirectionalEditingDrag();
    // The selected segment starts to follow the finger.
    void SetDragging();
    // Lifts the selected segment; confirms at once when the kind has no segment left.
    void DeleteLastSegment();
    // Sends the recorded changes (nothing recorded: closes with false), buying the segments the
    // storage lacks first; a refused purchase keeps the tool open, a failed request releases the
    // lock and keeps the changes (the failure propagates).
    korv::Task<void> ConfirmEdit();
    // ConfirmEdit for a button: a failure is logged.
    void ConfirmClick();
    // Closes with false; the close undoes the changes.
    void CancelEdit();

    // Lifts up to n end segments along the add direction, the selection walking back.
    void TryRemoveSegments(std::int32_t n);
    // Lays up to n segments along the add direction, stopping at the first blocked cell.
    void TryAddSegments(std::int32_t n);
    // One frame of an arrow drag: whole segment steps between the selection and the finger.
    void PerformDirectionDrag(const engine::ui::PointerData& pointer);
    // One frame of a segment drag: the segment moves to the cell under the finger.
    void MoveCurrentTileable(const engine::ui::PointerData& pointer);

    // --- Tool ---
    // Captures the dragging finger (the shop's drop) or lays a segment at the position when there
    // is none, then selects it.
    korv::Task<void> OnActivate(bool push) override;
    // A segment left red is lifted; on close the changes are undone and the controller finishes.
    korv::Task<void> OnDeactivate(bool pop) override;
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    // A tap on a segment selects it; a tap on free ground moves the selected segment there; the
    // end of a drag settles the segment (red on blocked cells).
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    // True while nothing is dragged (states 0, 1 and 6): a drag there moves the camera.
    bool stopOnDrag() const override;
    // Places the widget over the selected segment after the world has moved this frame.
    void OnFrameEnd() override;
    // Listens to the confirm, cancel and delete buttons and to a click on each arrow.
    void OnCreated() override;

    static korv::localization::StaticKeyClass KeyClass();

    BOOST_DESCRIBE_CLASS(EditTileableToolScreen, (),
                         (confirmButton, cancelButton, canvas, pricePrefix, icon, priceCount, editWidget, pole, arrows, deleteLastSegment),
                         (), ())

private:
    engine::math::Vector2Int Step(EditDirection direction) const { return GetDelta(direction, tileableSize); }
    engine::math::Vector2Int PointerGridPosition(const engine::ui::PointerData& pointer) const;
    engine::math::RectInt SegmentRect(engine::math::Vector2Int position) const;
    void SetArrow(EditDirection direction, bool& connected);
    void TintBlocked(engine::math::Vector2Int position);
    void ResetIfInvalid();
    void UndoChanges();
    bool editing_ = false;
    ButtonClickListener confirmClick_, cancelClick_, deleteClick_;
    std::vector<ButtonClickListener> arrowClicks_;
};

// Registers the tool's component type, its layout handlers and its static keys.
void RegisterEditTileableToolTypes(engine::content::ContentTypes& types);
void RegisterEditTileableToolReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
