/*
 * Runs one edit at a time of a player-placed object on the home grid. SetEditing finishes the
 * previous edit and starts the next; touches then pass through UpdateEditing and SetWorldPosition
 * to UpdateValidity, which refreshes overlay, confirm button and effect for the new cell.
 * Everything hangs on curEditing: the helpers read it, and ApplyEditing clears it, so that a later
 * ApplyEditing does nothing. Ending the edit therefore has to come before closing, or StopTool
 * treats the edit as cancelled. The regularEditing flag decides whether the outcome is saved
 * through the object or left in result for the awaiting caller.
 */
#include "client/screens/home/tools/edit_entity_tool_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/screens/home/tools/free_placement.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world/grid/cell_grid_visualization.h"
#include "client/world/world_controller.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "client/world_objects/home/sellable_entity.h"
#include "client/widgets/one_purchase.h"
#include "engine/content/content_types.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

namespace {

constexpr const char* kLogPrefix = "[EditEntityToolScreen] ";

// Does nothing for a behaviour without a controller or renderer group; a null effect clears the
// current one.
void SetEffect(PlayerEntityBehaviour& behaviour, const RendererGroupEffectTemplate* effect) {
    EntityController* entity = behaviour.controller();
    if (RendererGroup* group = entity != nullptr ? entity->rendererGroup() : nullptr) group->setCurrentEffect(effect);
}

}  // namespace

GUIPromise<EditEntityToolScreen> EditEntityToolScreen::Show(PlayerEntityBehaviour& initialEditing, bool regularEditing,
                                                            bool captureControl) {
    // Held as an ObjectRef because the setup callback may run later: if the object is gone by
    // then, Get gives null and SetEditing edits nothing.
    const engine::core::ObjectRef<PlayerEntityBehaviour> editing(&initialEditing);
    return UIScreen<>::ShowRaw<EditEntityToolScreen>([editing, regularEditing, captureControl](EditEntityToolScreen& screen) {
        // Both flags must be set before SetEditing, which reads regularEditing to choose between
        // searching for a spot and keeping the present one.
        screen.regularEditing = regularEditing;
        screen.captureControl = captureControl;
        screen.SetEditing(editing.Get());
    });
}

korv::Task<std::optional<EditEntityResult>> EditEntityToolScreen::ShowAndWait(PlayerEntityBehaviour& initialEditing,
                                                                               bool regularEditing, bool captureControl) {
    EditEntityToolScreen* screen = co_await Show(initialEditing, regularEditing, captureControl).ShowTask();
    // A screen that could not be shown gives the same empty answer as a cancelled placement.
    if (screen == nullptr) co_return std::nullopt;
    co_return co_await *screen;
}

// Takes the size from curEditing, not from a parameter, so the object must already be current when
// its cells are tested. A size of (0, 3) gives a 1 by 3 rectangle; with nothing edited it is 1 by
// 1.
RectInt EditEntityToolScreen::PlacementRect(Vector2Int position) const {
    const PlayerEntityBehaviour* editing = curEditing.Get();
    const Vector2Int size = editing != nullptr ? editing->GridSize() : Vector2Int{1, 1};
    return {position.x, position.y, std::max(size.x, 1), std::max(size.y, 1)};
}

void EditEntityToolScreen::SetEditing(PlayerEntityBehaviour* editing) {
    GameSceneHome* home = nullptr;
    try {
        // homeScene throws when there is no home scene; without one there is no grid to edit on.
        home = &homeScene();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string(kLogPrefix) + error.what());
        Close();
        return;
    }
    // Choosing the current object again must change nothing, otherwise the running edit would be
    // applied and started afresh.
    if (editing == curEditing.Get()) return;

    if (cellGrid.Get() == nullptr) {
        engine::core::SceneObject& object = home->Owner().Table().Create(kCellGridName, &home->Owner());
        object.localRotation = GameSceneCellGrid::GridToWorldRotation();
        object.localScale = {kCellGridScale, kCellGridScale, kCellGridScale};
        cellGrid = &object.Add<CellGridVisualization>();
    }
    // editPositionValid still describes the previous object here, so this has to run before
    // curEditing changes and UpdateValidity overwrites the flag. A valid position is confirmed, a
    // blocked one is dropped.
    if (curEditing.Get() != nullptr) ApplyEditing(editPositionValid);

    curEditing = editing;
    if (editing == nullptr) return;
    // Comes before any placement test: it takes the object's footprint off the grid, which would
    // otherwise count as blocking itself.
    editing->StartEditing();
    SetEffect(*editing, EditingEffect());
    if (!regularEditing) TryFindValidPosition();
    UpdateValidity();
    // Activated only after the search and the validity test, so an object handed over inactive
    // first appears at its chosen cell with the right effect.
    editing->Owner().SetActive(true);

    auto* storable = dynamic_cast<IStorableEntity*>(editing);
    // An object that cannot be stored still gets the button if it has a tooltip to explain why.
    // Placement never offers storing.
    SetButtonShown(storeButton, regularEditing && storable != nullptr && (storable->canStore() || storable->showCantStoreTooltip()));
    EntityController* entity = editing->controller();
    IEntityViewHandler* viewHandler = entity != nullptr ? entity->GetHandler<IEntityViewHandler>() : nullptr;
    // Rotation is offered only if no separate view handler is found on the entity: either there is
    // none, or it is the edited object itself.
    SetButtonShown(rotateButton, editing->canRotate() && (viewHandler == nullptr || viewHandler == static_cast<IEntityViewHandler*>(editing)));
}

void EditEntityToolScreen::UpdateValidity() {
    PlayerEntityBehaviour* editing = curEditing.Get();
    if (editing == nullptr) return;
    const RectInt occupied = editing->OccupyGridRect();
    GameSceneHome& home = homeScene();
    if (CellGridVisualization* overlay = cellGrid.Get()) {
        // Widens the rectangle on all four sides: occupied cells (10, 10, 2, 2) with a margin of 8
        // give (2, 2, 18, 18).
        overlay->DisplayAround(&home.grid, {occupied.x - kOverlayMargin, occupied.y - kOverlayMargin, occupied.width + 2 * kOverlayMargin,
                                            occupied.height + 2 * kOverlayMargin});
    }
    editPositionValid = CheckCanPlace(PlacementRect(editing->gridPosition()), Cell::FreeForBuilding, true);
    if (engine::ui::Button* confirm = confirmButton.Get()) confirm->interactable = editPositionValid;
    SetEffect(*editing, editPositionValid ? EditingEffect() : CantPlaceEffect());
}

void EditEntityToolScreen::SetWorldPosition(Vector3 world) {
    PlayerEntityBehaviour* editing = curEditing.Get();
    if (editing == nullptr) return;
    const Vector2 grid = GameSceneCellGrid::WorldToGrid(world);
    const Vector2Int size = editing->GridSize();
    // Half the size is subtracted because gridPosition is the footprint's low corner while the
    // finger marks its centre. A 2 by 3 object at grid point (10.2, 7.9) gives (9.2, 6.4), rounded
    // to cell (9, 6).
    editing->setGridPosition(MathUtils::Round({grid.x - static_cast<float>(size.x) / 2, grid.y - static_cast<float>(size.y) / 2}));
    UpdateValidity();
}

void EditEntityToolScreen::UpdateEditing(Vector2 touchPosition) {
    GameSceneHome* home = nullptr;
    try {
        home = &homeScene();
    } catch (const std::exception&) {
        // Without a home scene the touch is simply ignored; unlike SetEditing, this does not close
        // the tool.
        return;
    }
    SetWorldPosition(home->SurfaceCast(touchPosition, nullptr));
}

// Tries the four sides of every other field and keeps the free cell that touches the most fields.
// With 1 by 1 fields at (0, 0) and (2, 0), cell (1, 0) touches both and beats the outer sides,
// which touch one. Without other fields or a free side the answer is (0, 0), which UpdateValidity
// then tests like any position.
Vector2Int EditEntityToolScreen::FindFarmPosition(PlayerEntityBehaviour& editing) {
    std::vector<Vector2Int> fields;
    for (FarmEntityBehaviour* field : homeScene().FindEntities<FarmEntityBehaviour>()) {
        if (static_cast<PlayerEntityBehaviour*>(field) != &editing) fields.push_back(field->gridPosition());
    }
    const Vector2Int size = editing.GridSize();
    const auto isField = [&fields](Vector2Int p) { return std::find(fields.begin(), fields.end(), p) != fields.end(); };
    // Steps by the edited object's own size, and isField compares exact positions, so a field
    // shifted by part of its size does not count as a neighbour.
    const auto sides = [size](Vector2Int p) {
        return std::array<Vector2Int, 4>{Vector2Int{p.x + size.x, p.y}, Vector2Int{p.x - size.x, p.y}, Vector2Int{p.x, p.y + size.y},
                                         Vector2Int{p.x, p.y - size.y}};
    };
    Vector2Int best{0, 0};
    int bestCount = -1;
    for (const Vector2Int field : fields) {
        for (const Vector2Int candidate : sides(field)) {
            if (!CheckCanPlace(PlacementRect(candidate), Cell::FreeForBuilding, false)) continue;
            int count = 0;
            for (const Vector2Int neighbour : sides(candidate)) count += isField(neighbour) ? 1 : 0;
            // The strict comparison keeps the first candidate found among equals.
            if (count > bestCount) {
                bestCount = count;
                best = candidate;
            }
        }
    }
    return best;
}

Vector2Int EditEntityToolScreen::FindNearPosition(PlayerEntityBehaviour& editing) {
    const RectInt rect = PlacementRect(editing.gridPosition());
    return FindFreePlacement(homeScene().grid, editing.gridPosition(), {rect.width, rect.height});
}

void EditEntityToolScreen::TryFindValidPosition() {
    PlayerEntityBehaviour* editing = curEditing.Get();
    if (editing == nullptr) return;
    const Vector2Int position =
        dynamic_cast<FarmEntityBehaviour*>(editing) != nullptr ? FindFarmPosition(*editing) : FindNearPosition(*editing);
    // Sets the position directly without testing it; SetEditing calls UpdateValidity right
    // afterwards.
    editing->setGridPosition(position);
    if (WorldController* world = WorldController::Instance()) {
        world->cameraController.MoveCameraTo(GameSceneCellGrid::GridToWorld({static_cast<float>(position.x), static_cast<float>(position.y)}),
                                             -1, Vector2{0, 0});
    }
}

void EditEntityToolScreen::ApplyEditing(bool confirm) {
    PlayerEntityBehaviour* editing = curEditing.Get();
    if (editing == nullptr) return;
    if (regularEditing) {
        if (confirm) {
            RunLogged(editing->SavePosition());
        } else {
            editing->ResetToProfile();
            SetEffect(*editing, nullptr);
        }
        // Runs for both outcomes. After a cancel, ResetToProfile has already run, so the position
        // and rotation read here are the restored ones, not the dragged ones.
        editing->ApplyEditing(editing->gridPosition(), editing->rotation());
    } else {
        // In placement the object is not told to save or apply anything; the caller acts on this
        // result.
        result = confirm ? std::optional<EditEntityResult>(EditEntityResult{editing->gridPosition(), editing->rotation()}) : std::nullopt;
    }
    if (confirm) editing->PlayEffects();
    SetEffect(*editing, nullptr);
    // Cleared last, since the steps above need the object. This also lets StopTool call
    // ApplyEditing(false) after a confirmation without erasing the result.
    curEditing = nullptr;
}

// Does not test the position itself; it relies on UpdateValidity having made the confirm button
// non-interactable on a blocked footprint.
void EditEntityToolScreen::ConfirmEdit() {
    ApplyEditing(true);
    Close();
}

void EditEntityToolScreen::CancelEdit() {
    ApplyEditing(false);
    Close();
}

void EditEntityToolScreen::Rotate() {
    PlayerEntityBehaviour* editing = curEditing.Get();
    if (editing == nullptr) return;
    editing->Rotate();
    // A turn can change which cells are covered, so the old validity no longer holds.
    UpdateValidity();
}

void EditEntityToolScreen::Sell() {
    if (auto* sellable = dynamic_cast<ISellableEntity*>(curEditing.Get())) {
        sellable->Sell();
        // The sale takes the object off the map: nothing is left to restore when the tool stops.
        curEditing = nullptr;
    }
    Close();
}

korv::Task<void> EditEntityToolScreen::Store() {
    // The screen may be destroyed while the storing is awaited, so it is reached through this
    // reference afterwards, not through this.
    const engine::core::ObjectRef<EditEntityToolScreen> self(this);
    auto* storable = dynamic_cast<IStorableEntity*>(curEditing.Get());
    if (storable == nullptr) {
        Close();
        co_return;
    }
    engine::ui::Button* button = storeButton.Get();
    engine::ui::UiRect* target = button != nullptr ? button->Owner().Get<engine::ui::UiRect>() : nullptr;
    const bool stored = co_await storable->Store(target);
    EditEntityToolScreen* alive = self.Get();
    // A refused storing leaves the object current and the tool open, so the player can go on
    // editing.
    if (alive == nullptr || !stored) co_return;
    // The object went into the inventory and is being destroyed: the stop step must not put it
    // back on the grid.
    alive->curEditing = nullptr;
    alive->Close();
}

void EditEntityToolScreen::StoreClick() { RunToolFlow(Store(), std::string(kLogPrefix) + "Store failed: "); }

korv::Task<void> EditEntityToolScreen::OnActivate(bool push) {
    if (captureControl) {
        if (WorldController* world = WorldController::Instance()) world->SetGestureControl(SelfGesture(), nullptr);
    }
    // Makes a captured pointer move the object from its first update, without a Tap before it.
    draggingEntity = true;
    return PlayerMapToolScreen::OnActivate(push);
}

void EditEntityToolScreen::StopTool() {
    ResetHighlights();
    // Reaches an object only if no button handler has finished the edit; in regular editing it
    // then returns to its saved place.
    ApplyEditing(false);
    if (WorldController* world = WorldController::Instance()) world->StopGestureControl(static_cast<IGestureControl*>(this));
    DestroyCellGrid();
    PlayerMapToolScreen::StopTool();
    if (!shouldClose) Close();
}

void EditEntityToolScreen::DestroyCellGrid() {
    CellGridVisualization* overlay = cellGrid.Get();
    cellGrid = nullptr;
    // Destroys the whole scene object made in SetEditing, not just its component. The reference is
    // already null, so a second call does nothing and a later edit creates a new overlay.
    if (overlay != nullptr) overlay->Owner().Table().Destroy(&overlay->Owner());
}

// Settles what the coming drag does: with draggingEntity true it moves the object, with false
// stopOnDrag lets the drag go. Placement never switches to another object, as the caller awaits an
// answer for this one.
std::shared_ptr<IGestureControl> EditEntityToolScreen::Tap(Vector2 tapScreenPos) {
    GameSceneHome* home = nullptr;
    try {
        home = &homeScene();
    } catch (const std::exception&) {
        return SelfGesture();
    }
    PlayerEntityBehaviour* editing = curEditing.Get();
    if (editing != nullptr && home->RaycastAgainst(editing->Owner(), tapScreenPos)) {
        draggingEntity = true;
    } else if (regularEditing) {
        EntityController* hit = home->Raycast<EntityController>(tapScreenPos);
        draggingEntity = hit != nullptr;
        if (hit != nullptr) {
            if (auto* other = hit->GetBehaviour<PlayerEntityBehaviour>()) SetEditing(other);
        }
    } else {
        draggingEntity = false;
    }
    return SelfGesture();
}

bool EditEntityToolScreen::UpdateGestureControl(engine::ui::PointerData* pointer, float) {
    if (draggingEntity && pointer != nullptr) UpdateEditing(pointer->position);
    return true;
}

void EditEntityToolScreen::StopGestureControl(engine::ui::PointerData* pointer, float) {
    // Does not look at draggingEntity, so a tap on open ground brings the object there, though a
    // drag from the same point would not move it.
    if (IsClick(pointer)) UpdateEditing(pointer->position);
}

void EditEntityToolScreen::SetButtonShown(const engine::core::ObjectRef<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.Get()) b->Owner().SetActive(shown);
}

void EditEntityToolScreen::OnCreated() {
    PlayerMapToolScreen::OnCreated();
    const auto object = [](const engine::core::ObjectRef<engine::ui::Button>& button) {
        // A button that is not set yields a null object for Listen.
        return button.Get() != nullptr ? &button->Owner() : nullptr;
    };
    confirmClick_.Listen(object(confirmButton), [this] { ConfirmEdit(); });
    cancelClick_.Listen(object(cancelButton), [this] { CancelEdit(); });
    storeClick_.Listen(object(storeButton), [this] { StoreClick(); });
    rotateClick_.Listen(object(rotateButton), [this] { Rotate(); });
}

void RegisterEditEntityToolTypes(engine::content::ContentTypes& types) {
    types.Component<EditEntityToolScreen>("EditEntityToolScreen");
    types.Invokable<EditEntityToolScreen>("ConfirmEdit", &EditEntityToolScreen::ConfirmEdit);
    types.Invokable<EditEntityToolScreen>("CancelEdit", &EditEntityToolScreen::CancelEdit);
    types.Invokable<EditEntityToolScreen>("Rotate", &EditEntityToolScreen::Rotate);
    types.Invokable<EditEntityToolScreen>("Sell", &EditEntityToolScreen::Sell);
    // Bound to StoreClick, not Store, because Store returns a task that RunToolFlow has to run.
    types.Invokable<EditEntityToolScreen>("Store", &EditEntityToolScreen::StoreClick);
}

}  // namespace tamrows::client
