/*
 * Runs an in-place edit of segments on the home map: taps and drags change the map at once, and
 * two lists keep the net difference until it is sent or undone. SetData has to run before
 * OnActivate, which takes over the finger or lays and selects a segment. From there draggingState
 * decides how the gesture callbacks read a pointer and whether confirming is allowed.
 * UpdatePositions and UpdateHudState bring the widget and the price line back in step after a
 * change. ConfirmEdit empties the lists on success, so the undo in OnDeactivate then finds nothing
 * to revert.
 */
#include "client/screens/home/tools/edit_tileable_tool_screen.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/content/content_types.h"
#include "engine/render/display.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/player_map.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

using configs::ItemStack;
using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using korv::localization::LString;
using korv::localization::Lkey;

namespace {

constexpr const char* kLogPrefix = "[EditTileableToolScreen] ";

// True for the states in which a segment follows the finger. DraggingDirectionEdit is left out
// because there the finger grows or shortens a row instead.
bool IsMoving(DraggingState state) {
    return state == DraggingState::DraggingPlaceable || state == DraggingState::DraggingNonPlaceable ||
           state == DraggingState::DraggingFullOverlap;
}

bool AlongX(EditDirection direction) { return direction == EditDirection::PositiveX || direction == EditDirection::NegativeX; }

bool Positive(EditDirection direction) { return direction == EditDirection::PositiveX || direction == EditDirection::PositiveY; }

std::vector<std::uint32_t> Packed(const std::vector<Vector2Int>& positions) {
    std::vector<std::uint32_t> packed;
    packed.reserve(positions.size());
    for (const Vector2Int p : positions) packed.push_back(modules::PlayerMapTileableData::Pack(p.x, p.y));
    return packed;
}

// Removes the first match and tells whether there was one. AddTileable and RemoveTileable use the
// answer to see whether a change cancels an earlier opposite one.
bool Take(std::vector<Vector2Int>& list, Vector2Int position) {
    const auto found = std::find(list.begin(), list.end(), position);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace

// With size 2, NegativeX gives (-2, 0). The switch has no default, so the throw below is reached
// only by a value cast from outside the four directions.
Vector2Int GetDelta(EditDirection direction, std::int32_t size) {
    switch (direction) {
    case EditDirection::PositiveX:
        return {size, 0};
    case EditDirection::PositiveY:
        return {0, size};
    case EditDirection::NegativeX:
        return {-size, 0};
    case EditDirection::NegativeY:
        return {0, -size};
    }
    throw korv::ArgumentOutOfRangeException("direction", "Specified argument was out of the range of valid values.");
}

// Copies the authored references and the sprites only. The edit state (lists, current controller,
// dragging state) starts from its defaults, and so do the click listeners, whose handlers capture
// the `this` of the screen they were made for; a copy gets its own in OnCreated.
EditTileableToolScreen::EditTileableToolScreen(const EditTileableToolScreen& other)
    : PlayerMapToolScreen(other),
      confirmButton(other.confirmButton),
      cancelButton(other.cancelButton),
      canvas(other.canvas),
      pricePrefix(other.pricePrefix),
      icon(other.icon),
      priceCount(other.priceCount),
      storageIcon(other.storageIcon),
      editWidget(other.editWidget),
      arrowAddDown(other.arrowAddDown),
      arrowRemoveDown(other.arrowRemoveDown),
      arrowAddUp(other.arrowAddUp),
      arrowRemoveUp(other.arrowRemoveUp),
      pole(other.pole),
      arrows(other.arrows),
      deleteLastSegment(other.deleteLastSegment) {}

// The set-up callback holds an ObjectRef rather than the plain reference, so a controller that is
// gone by the time the screen is set up is skipped and the screen keeps its default state.
GUIPromise<EditTileableToolScreen> EditTileableToolScreen::Show(TileableController& tileableData, Vector2Int position, bool capture) {
    const engine::core::ObjectRef<TileableController> controller(&tileableData);
    return UIScreen<>::ShowRaw<EditTileableToolScreen>([controller, position, capture](EditTileableToolScreen& screen) {
        if (TileableController* alive = controller.Get()) screen.SetData(*alive, position, capture);
    });
}

korv::Task<void> EditTileableToolScreen::ShowAndWait(TileableController& tileableData, Vector2Int position, bool capture) {
    EditTileableToolScreen* screen = co_await Show(tileableData, position, capture).ShowTask();
    if (screen != nullptr) (void)co_await *screen;
}

// Resets everything a previous edit could have left behind. Clearing the lists here does not touch
// the map, so changes still pending at this point would no longer be undone.
void EditTileableToolScreen::SetData(TileableController& controller, Vector2Int position, bool capture) {
    WorldController* world = WorldController::Instance();
    scene = world != nullptr ? world->currentScene() : nullptr;
    current = &controller;
    currentPosition = position;
    captureControl = capture;
    tileable = controller.tileable;
    // A kind with a price can be bought, so its count has no limit. One without a price is limited
    // to what the storage holds at this moment.
    maxDeltaEditing = kUnlimited;
    if (tileable != nullptr && tileable->price == ItemStack::None) maxDeltaEditing = tileable->resourceCount();
    tileableSize = controller.size;
    // Size 2 gives (-1, -1) and size 1 gives (-0.5, -0.5). It is added to turn a centre into a
    // corner and subtracted to go back.
    tileableOffset = {-static_cast<float>(tileableSize) / 2, -static_cast<float>(tileableSize) / 2};
    GameScene* owner = controller.scene();
    cellGrid = owner != nullptr ? owner->homeGrid() : nullptr;
    addList.clear();
    removeList.clear();
    deltaEditing = 0;
    draggingState = DraggingState::NotSelected;
    editing_ = false;
}

RectInt EditTileableToolScreen::SegmentRect(Vector2Int position) const { return {position.x, position.y, tileableSize, tileableSize}; }

// The net count matters, not the number of additions: with a limit of 3, four added and one
// removed make 3 and block the next one. Lifting any segment makes room again, which lets a
// segment be moved even at the limit.
bool EditTileableToolScreen::IsAddingBlocked() const {
    return maxDeltaEditing != kUnlimited &&
           static_cast<std::int32_t>(addList.size()) - static_cast<std::int32_t>(removeList.size()) >= maxDeltaEditing;
}

// The cell test comes first so that blockers are highlighted even when the storage limit would
// refuse the segment anyway.
bool EditTileableToolScreen::CanPlaceTileable(Vector2Int position, bool highlight) {
    return CheckCanPlace(SegmentRect(position), Cell::FreeForBuilding, highlight) && !IsAddingBlocked();
}

// Does not test whether the cells are free, so a dragged segment can lie on blocked ground and be
// shown red; callers that must not allow this ask CheckCanPlace first. The lists change only after
// the controller has accepted the segment.
bool EditTileableToolScreen::AddTileable(Vector2Int position) {
    TileableController* controller = current.Get();
    if (controller == nullptr || IsAddingBlocked() || !controller->AddTileable(position)) return false;
    // Keeps a position in at most one list. Lifting an existing segment and laying it again leaves
    // both lists without it, so nothing is sent for that cell.
    if (!Take(removeList, position)) addList.push_back(position);
    return true;
}

bool EditTileableToolScreen::RemoveTileable(Vector2Int position) {
    TileableController* controller = current.Get();
    if (controller == nullptr || !controller->RemoveTileable(position)) return false;
    // The mirror case: a segment laid in this edit and lifted again leaves no trace, while one
    // that was there before is recorded for removal.
    if (!Take(addList, position)) removeList.push_back(position);
    return true;
}

// Sets `connected` to true on finding a neighbour segment and never back to false, so the caller
// can pass one flag through all four directions.
void EditTileableToolScreen::SetArrow(EditDirection direction, bool& connected) {
    const auto index = static_cast<std::size_t>(direction);
    engine::ui::SpriteImage* arrow = index < arrows.size() ? arrows[index].Get() : nullptr;
    TileableController* controller = current.Get();
    bool shown = false;
    const engine::render::Sprite* sprite = nullptr;
    // A segment lying on blocked cells offers no arrows, as a row must not be continued from it.
    // `connected` then stays false, which leaves the delete button visible.
    if (draggingState != DraggingState::NoDraggingNonPlaceable && controller != nullptr) {
        const Vector2Int neighbour = currentPosition + Step(direction);
        if (controller->HasTileable(neighbour)) {
            shown = true;
            connected = true;
            sprite = Positive(direction) ? arrowRemoveDown : arrowRemoveUp;
        } else if (CanPlaceTileable(neighbour, false)) {
            shown = true;
            sprite = Positive(direction) ? arrowAddDown : arrowAddUp;
        }
    }
    // Checked only now so that a neighbour counts for `connected` even when the layout has no
    // image for that direction.
    if (arrow == nullptr) return;
    arrow->Owner().SetActive(shown);
    if (shown && sprite != nullptr) arrow->sprite = sprite;
}

void EditTileableToolScreen::UpdatePositions(Vector2Int position) {
    currentPosition = position;
    // Must come before UpdateHudState, which reads the state. A selection on blocked cells keeps
    // its state and its red effect.
    if (draggingState == DraggingState::NotSelected) draggingState = DraggingState::NoDragging;
    if (engine::ui::UiRect* widget = editWidget.Get()) widget->Owner().SetActive(true);
    bool connected = false;
    for (std::int32_t d = 0; d < 4; ++d) SetArrow(static_cast<EditDirection>(d), connected);
    // Depends on the loop above having visited all four directions. A segment with a neighbour is
    // removed through an arrow instead.
    if (engine::core::SceneObject* button = deleteLastSegment.Get()) button->SetActive(!connected);
    UpdateHudState();
    // The old group loses its effect before the reference is replaced; afterwards nothing here
    // would know which group to clear.
    if (RendererGroup* previous = currentEditingRg.Get()) previous->setCurrentEffect(nullptr);
    TileableController* controller = current.Get();
    currentEditingRg = controller != nullptr ? controller->GetSingleSegmentRendererGroup(position) : nullptr;
    if (RendererGroup* group = currentEditingRg.Get()) {
        group->setCurrentEffect(draggingState == DraggingState::NoDraggingNonPlaceable ? CantPlaceEffect() : EditingEffect());
    }
}

// Recomputes the net change from the lists. With 3 held and 5 added, left is -2, and at a price
// amount of 10 the line shows 20. With 3 held and 2 removed, left is 5, since lifted segments
// count as stored.
void EditTileableToolScreen::UpdateHudState() {
    if (engine::ui::Button* confirm = confirmButton.Get()) {
        confirm->interactable = draggingState == DraggingState::NoDragging || draggingState == DraggingState::NotSelected;
    }
    deltaEditing = static_cast<std::int32_t>(addList.size()) - static_cast<std::int32_t>(removeList.size());
    const std::int32_t held = tileable != nullptr ? tileable->resourceCount() : 0;
    const std::int32_t left = held - deltaEditing;
    if (left < 0) {
        const ItemStack price = tileable != nullptr ? tileable->price : ItemStack::None;
        if (LText* prefix = pricePrefix.Get()) prefix->SetText(std::make_shared<Lkey<>>(GlobalKeys::BuyFor));
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(price));
        if (LText* count = priceCount.Get()) count->SetText(LString::FromInt(-left * price.amount));
    } else {
        if (LText* prefix = pricePrefix.Get()) prefix->SetText(std::make_shared<Lkey<>>(InStorage));
        if (engine::ui::SpriteImage* image = icon.Get(); image != nullptr && storageIcon != nullptr) image->sprite = storageIcon;
        if (LText* count = priceCount.Get()) count->SetText(LString::FromInt(left));
    }
}

// Leaves draggingState alone; the callers set the state that fits what happens next.
void EditTileableToolScreen::ClearSelection() {
    if (engine::ui::UiRect* widget = editWidget.Get()) widget->Owner().SetActive(false);
    if (RendererGroup* group = currentEditingRg.Get()) group->setCurrentEffect(nullptr);
    currentEditingRg = nullptr;
}

void EditTileableToolScreen::StartDirectionalEditing(EditDirection direction) {
    TileableController* controller = current.Get();
    if (controller == nullptr) return;
    const Vector2Int neighbour = currentPosition + Step(direction);
    if (controller->HasTileable(neighbour)) {
        // The direction is turned round because TryRemoveSegments walks against it. For a
        // neighbour at PositiveX the add direction becomes NegativeX, and the current position
        // minus that step is the neighbour, where the selection ends up.
        draggingAddDirection = Opposite(direction);
        TryRemoveSegments(1);
    } else {
        draggingAddDirection = direction;
        TryAddSegments(1);
    }
    // The neighbour when the step was made; a refused add keeps the selection where it was.
    UpdatePositions(currentPosition);
}

// An unknown text is logged and changes nothing.
void EditTileableToolScreen::StartDirectionalEditingNamed(std::string direction) {
    static constexpr const char* kNames[] = {"PositiveX", "PositiveY", "NegativeX", "NegativeY"};
    for (std::int32_t d = 0; d < 4; ++d) {
        if (direction == kNames[d] || direction == std::to_string(d)) {
            StartDirectionalEditing(static_cast<EditDirection>(d));
            return;
        }
    }
    korv::Logger::Current().LogError(std::string(kLogPrefix) + "No direction " + direction);
}

// A segment is lifted only if another lies behind it, so the last one of a row stays. With size 1,
// segments at x = 0, 1, 2, the selection at 2 and direction PositiveX, n = 5 lifts 2 and 1 and
// stops at 0.
void EditTileableToolScreen::TryRemoveSegments(std::int32_t n) {
    TileableController* controller = current.Get();
    if (controller == nullptr) return;
    for (std::int32_t i = 0; i < n; ++i) {
        const Vector2Int previous = currentPosition - Step(draggingAddDirection);
        if (!controller->HasTileable(previous)) break;
        RemoveTileable(currentPosition);
        currentPosition = previous;
    }
}

void EditTileableToolScreen::TryAddSegments(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        const Vector2Int next = currentPosition + Step(draggingAddDirection);
        // The cell test keeps a row off blocked ground, and AddTileable adds the storage limit.
        // The selection moves on only after a segment was laid, so it stays on the end of the row.
        if (!CheckCanPlace(SegmentRect(next), Cell::FreeForBuilding, false) || !AddTileable(next)) break;
        currentPosition = next;
    }
}

// Sets no direction itself: the drag runs along draggingAddDirection as the last
// StartDirectionalEditing left it.
void EditTileableToolScreen::StartDirectionalEditingDrag() {
    draggingState = DraggingState::DraggingDirectionEdit;
    if (WorldController* world = WorldController::Instance()) world->SetGestureControl(SelfGesture(), nullptr);
}

// The finger points at the segment's centre, while positions are corners. With size 2, a pointer
// at grid (5.2, 3.1) becomes (4.2, 2.1) and rounds to (4, 2).
Vector2Int EditTileableToolScreen::PointerGridPosition(const engine::ui::PointerData& pointer) const {
    const Vector2 grid = SceneUtils::ScreenToGridPos(pointer.position);
    return MathUtils::Round({grid.x + tileableOffset.x, grid.y + tileableOffset.y});
}

void EditTileableToolScreen::PerformDirectionDrag(const engine::ui::PointerData& pointer) {
    const Vector2Int at = PointerGridPosition(pointer);
    const bool alongX = AlongX(draggingAddDirection);
    const std::int32_t offset = alongX ? at.x - currentPosition.x : at.y - currentPosition.y;
    // Integer division drops the part of a step not yet covered: with size 2, an offset of 3 gives
    // 1 step and -1 gives none. Movement across the axis is ignored.
    const std::int32_t k = offset / tileableSize;
    if (k == 0) return;
    // Adds when the finger moved the way the row grows. For NegativeX, k = -2 adds two segments
    // and k = 2 removes up to two.
    if ((k > 0) == Positive(draggingAddDirection)) {
        TryAddSegments(std::abs(k));
    } else {
        TryRemoveSegments(std::abs(k));
    }
    UpdatePositions(currentPosition);
}

// A mesh is tinted only when the view has no sprite. Without a view at the position nothing
// happens.
void EditTileableToolScreen::TintBlocked(Vector2Int position) {
    TileableController* controller = current.Get();
    engine::core::SceneObject* view = controller != nullptr ? controller->GetTileableView(position) : nullptr;
    if (view == nullptr) return;
    if (auto* sprite = view->FindInChildren<engine::render::SpriteDisplay>(true)) {
        sprite->color = kBlockedTint;
    } else if (auto* mesh = view->FindInChildren<engine::render::MeshDisplay>(true)) {
        engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock(*mesh);
        VisualUtils::SetMainColor(block, kBlockedTint);
        mesh->SetPropertyBlock(block);
    }
}

void EditTileableToolScreen::MoveCurrentTileable(const engine::ui::PointerData& pointer) {
    const Vector2Int position = PointerGridPosition(pointer);
    // While the finger stays in the same cell, the segment and its state are left as they are.
    if (position == currentPosition) return;
    // In full overlap the dragged segment was not laid at currentPosition, so lifting there would
    // take away a segment that is not the dragged one. Otherwise the lift must come before the
    // add, as it also frees the place in a limited storage.
    if (draggingState != DraggingState::DraggingFullOverlap) RemoveTileable(currentPosition);
    // Asked before the segment is laid, because afterwards the segment itself would count against
    // the storage limit: with a limit of 1 it would always look blocked.
    const bool free = CanPlaceTileable(position, true);
    const bool added = AddTileable(position);
    currentPosition = position;
    // A refused add means full overlap, with nothing of the drag on the map until the finger
    // reaches a cell that accepts it. A segment that was laid is told apart by the test made
    // before.
    draggingState = !added ? DraggingState::DraggingFullOverlap : free ? DraggingState::DraggingPlaceable : DraggingState::DraggingNonPlaceable;
    if (added && !free) TintBlocked(position);
    UpdateHudState();
}

void EditTileableToolScreen::SetDragging() {
    // Carries the blocked state into the drag. If the finger is released without leaving the cell,
    // MoveCurrentTileable returns early and the segment must still end up red.
    draggingState = draggingState == DraggingState::NoDraggingNonPlaceable ? DraggingState::DraggingNonPlaceable : DraggingState::DraggingPlaceable;
    ClearSelection();
    if (WorldController* world = WorldController::Instance()) world->SetGestureControl(SelfGesture(), nullptr);
    UpdateHudState();
}

void EditTileableToolScreen::DeleteLastSegment() {
    RemoveTileable(currentPosition);
    ClearSelection();
    // Set before the confirm below, since ConfirmEdit does nothing while a segment is dragged or
    // lies on blocked cells.
    draggingState = DraggingState::NotSelected;
    UpdateHudState();
    TileableController* controller = current.Get();
    if (controller != nullptr && controller->remainingCount() == 0) ConfirmClick();
}

void EditTileableToolScreen::CancelEdit() { CloseWithResult(false); }

korv::Task<void> EditTileableToolScreen::ConfirmEdit() {
    // A segment in motion or on blocked cells must be settled first, otherwise its unfinished
    // position would be sent.
    if (draggingState != DraggingState::NoDragging && draggingState != DraggingState::NotSelected) co_return;
    if (addList.empty() && removeList.empty()) {
        CloseWithResult(false);
        co_return;
    }
    // The screen can go away while the purchase or the request is awaited, so it is looked up
    // again after them. The kind and the counts are kept in locals for the same reason.
    const engine::core::ObjectRef<EditTileableToolScreen> self(this);
    const std::shared_ptr<configs::TileableData> kind = tileable;
    auto request = std::make_shared<modules::PlayerMap::EditTileables>();
    request->tileable = kind;
    request->add = Packed(addList);
    request->remove = Packed(removeList);
    const std::int32_t added = static_cast<std::int32_t>(addList.size());
    const std::int32_t removed = static_cast<std::int32_t>(removeList.size());
    // Removed segments cover additions before the storage does: 5 added, 1 removed and 2 held
    // leave 2 to buy. Zero or less means no purchase.
    const std::int32_t toBuy = added - (removed + (kind != nullptr ? kind->resourceCount() : 0));
    if (toBuy >= 1 && kind != nullptr) {
        ItemStack cost = kind->price;
        cost.amount *= toBuy;
        const bool enough = co_await UserGlobal::EnsureEnough(cost, kind.get(), true);
        if (!enough || self.Get() == nullptr) co_return;
    }
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    try {
        co_await *request;
    } catch (...) {
        if (lock != nullptr) lock->Dispose();
        throw;
    }
    if (lock != nullptr) lock->Dispose();
    // The lifted segments went back to the storage only now that the server agreed.
    if (removed > added && kind != nullptr) {
        RewardIcons::SpawnRewards({ItemStack::Special(kind.get(), removed - added)}, static_cast<const engine::core::Component*>(nullptr),
                                  RewardSpawnAnimation::Appear);
    }
    EditTileableToolScreen* alive = self.Get();
    if (alive == nullptr) co_return;
    // The lists must be empty before closing, because OnDeactivate undoes whatever they still hold
    // and would take the confirmed changes off the map.
    alive->addList.clear();
    alive->removeList.clear();
    alive->CloseWithResult(true);
}

void EditTileableToolScreen::ConfirmClick() { RunToolFlow(ConfirmEdit(), std::string(kLogPrefix) + "EditTileables failed: "); }

// Takes a segment off blocked cells again. If it had been moved there from elsewhere, its old
// position stays in removeList.
void EditTileableToolScreen::ResetIfInvalid() {
    if (draggingState != DraggingState::NoDraggingNonPlaceable) return;
    RemoveTileable(currentPosition);
    ClearSelection();
    draggingState = DraggingState::NotSelected;
    UpdateHudState();
}

// Calls the controller directly: the screen's own AddTileable and RemoveTileable would change the
// lists during these loops and could refuse a segment at the storage limit. Added segments go
// first, so their cells are clear when the removed ones return.
void EditTileableToolScreen::UndoChanges() {
    TileableController* controller = current.Get();
    if (controller != nullptr) {
        for (const Vector2Int p : addList) controller->RemoveTileable(p);
        for (const Vector2Int p : removeList) controller->AddTileable(p);
    }
    addList.clear();
    removeList.clear();
}

korv::Task<void> EditTileableToolScreen::OnActivate(bool push) {
    editing_ = true;
    engine::ui::PointerData* pointer = nullptr;
    if (captureControl) {
        WorldController* world = WorldController::Instance();
        if (world != nullptr && world->activePointer) {
            // The world's pointer is preferred; the input module is asked only when the world
            // offers no way to get one.
            pointer = world->activePointer();
        } else if (ScreenController* screens = ScreenController::Instance(); screens != nullptr && screens->inputModule.Get() != nullptr) {
            pointer = screens->inputModule->activePointer();
        }
    }
    // With a captured finger nothing is laid yet; the segment appears once the drag reaches
    // another cell. If no pointer was found, the tool falls back to laying a segment at the start
    // position.
    if (pointer != nullptr) {
        SetDragging();
    } else {
        // Tested before the add for the same reason as in MoveCurrentTileable.
        const bool free = CanPlaceTileable(currentPosition, true);
        if (AddTileable(currentPosition)) {
            draggingState = free ? DraggingState::NoDragging : DraggingState::NoDraggingNonPlaceable;
            if (!free) TintBlocked(currentPosition);
        } else {
            // The add was refused, as when a segment is already there. The blockers marked by the
            // test above are cleared and the position is simply selected.
            ResetHighlights();
            draggingState = DraggingState::NoDragging;
        }
        UpdatePositions(currentPosition);
    }
    // The capture holds for one activation; a later one selects the current position instead.
    captureControl = false;
    return PlayerMapToolScreen::OnActivate(push);
}

korv::Task<void> EditTileableToolScreen::OnDeactivate(bool pop) {
    // Runs for both kinds of deactivation, so a segment on blocked cells does not outlast the
    // screen's active time. With `pop` true the other changes and the lists are kept.
    ResetIfInvalid();
    if (!pop) {
        ClearSelection();
        UndoChanges();
        // Comes after the undo so that the controller finishes with the final set of segments.
        // editing_ keeps this from running without a prior activation or a second time.
        if (TileableController* controller = current.Get(); controller != nullptr && editing_) controller->FinishEditing();
        editing_ = false;
    }
    return PlayerMapToolScreen::OnDeactivate(pop);
}

bool EditTileableToolScreen::UpdateGestureControl(engine::ui::PointerData* pointer, float) {
    if (pointer == nullptr) return true;
    if (draggingState == DraggingState::DraggingDirectionEdit) {
        PerformDirectionDrag(*pointer);
    } else if (IsMoving(draggingState)) {
        MoveCurrentTileable(*pointer);
    }
    return true;
}

// From NoDragging, a tap beside the segments is played as a very short drag: the state turns to
// DraggingPlaceable, one move follows, and the code below settles it. On blocked cells a tap only
// refreshes the HUD, so that segment has to be dragged away or deleted.
void EditTileableToolScreen::StopGestureControl(engine::ui::PointerData* pointer, float) {
    TileableController* controller = current.Get();
    if (draggingState == DraggingState::NoDragging || draggingState == DraggingState::NotSelected) {
        Vector2Int hit{};
        if (pointer != nullptr && controller != nullptr && controller->GetTileableSegmentHit(*pointer, hit)) {
            UpdatePositions(hit);
            return;
        }
        // With nothing selected there is no segment to move to the tapped place.
        if (draggingState == DraggingState::NotSelected && pointer != nullptr) return;
        if (draggingState == DraggingState::NoDragging) {
            ClearSelection();
            draggingState = DraggingState::DraggingPlaceable;
        }
    } else if (draggingState == DraggingState::DraggingDirectionEdit) {
        draggingState = DraggingState::NoDragging;
        UpdateHudState();
        return;
    }
    if (pointer != nullptr && IsMoving(draggingState)) MoveCurrentTileable(*pointer);
    if (IsMoving(draggingState)) {
        // Full overlap also ends as NoDragging: the selection then rests on currentPosition, and
        // the dragged segment stays lifted.
        draggingState = draggingState == DraggingState::DraggingNonPlaceable ? DraggingState::NoDraggingNonPlaceable : DraggingState::NoDragging;
        // The marks on blockers stay while the segment is red, so the player sees what is in the
        // way.
        if (draggingState == DraggingState::NoDragging) ResetHighlights();
        UpdatePositions(currentPosition);
    } else {
        UpdateHudState();
    }
}

bool EditTileableToolScreen::stopOnDrag() const {
    return draggingState == DraggingState::NoDragging || draggingState == DraggingState::NotSelected ||
           draggingState == DraggingState::NoDraggingNonPlaceable;
}

void EditTileableToolScreen::OnFrameEnd() {
    PlayerMapToolScreen::OnFrameEnd();
    engine::ui::UiRect* widget = editWidget.Get();
    TileableController* controller = current.Get();
    WorldController* world = WorldController::Instance();
    if (widget == nullptr || !widget->Owner().ActiveSelf() || controller == nullptr || world == nullptr) return;
    // Subtracting the negative offset leads from corner to centre: position (4, 2) with size 2
    // gives (5, 3).
    const engine::math::Vector3 centre = GameSceneCellGrid::GridToWorld(
        {static_cast<float>(currentPosition.x) - tileableOffset.x, static_cast<float>(currentPosition.y) - tileableOffset.y});
    const engine::math::Vector3 screen = world->WorldToScreen(centre);
    const engine::ui::Canvas* root = canvas.Get();
    // Screen pixels are divided by the canvas scale, so x = 300 at scale 2 becomes 150. A missing
    // canvas or a scale that is not positive counts as 1.
    const float scale = root != nullptr && root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
    widget->anchoredPosition = {screen.x / scale, screen.y / scale};
    if (engine::core::SceneObject* marker = pole.Get()) {
        const bool shown = !controller->blocksPath();
        marker->SetActive(shown);
        const float zoom = world->cameraController.size();
        // Shrinks the marker as the camera size grows: size 5 gives scale 1 and size 10 gives 0.5.
        // A size that is not positive keeps the last scale.
        if (shown && zoom > 0) marker->localScale = {5 / zoom, 5 / zoom, 5 / zoom};
    }
}

void EditTileableToolScreen::OnCreated() {
    PlayerMapToolScreen::OnCreated();
    if (engine::ui::Button* button = confirmButton.Get()) confirmClick_.Listen(&button->Owner(), [this] { ConfirmClick(); });
    if (engine::ui::Button* button = cancelButton.Get()) cancelClick_.Listen(&button->Owner(), [this] { CancelEdit(); });
    deleteClick_.Listen(deleteLastSegment, [this] { DeleteLastSegment(); });
    arrowClicks_.resize(arrows.size());
    // The place in `arrows` is the direction's value, so the layout has to list them in
    // EditDirection order. Entries past the fourth get no click handler.
    for (std::size_t d = 0; d < arrows.size() && d < 4; ++d) {
        engine::ui::SpriteImage* arrow = arrows[d].Get();
        const auto direction = static_cast<EditDirection>(d);
        arrowClicks_[d].Listen(arrow != nullptr ? &arrow->Owner() : nullptr, [this, direction] { StartDirectionalEditing(direction); });
    }
}

korv::localization::StaticKeyClass EditTileableToolScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "EditTileableToolScreen";
    type.fields = {StaticKeyField::Key("InStorage", InStorage)};
    return type;
}

// Layouts refer to these names as text, so renaming one breaks its binding. Two differ from their
// methods: "StartDirectionalEditing" takes the direction as text through
// StartDirectionalEditingNamed, and "ConfirmEdit" runs ConfirmClick, so a failure is handled
// there.
void RegisterEditTileableToolTypes(engine::content::ContentTypes& types) {
    types.Component<EditTileableToolScreen>("EditTileableToolScreen");
    types.Invokable<EditTileableToolScreen>("StartDirectionalEditing", &EditTileableToolScreen::StartDirectionalEditingNamed);
    types.Invokable<EditTileableToolScreen>("StartDirectionalEditingDrag", &EditTileableToolScreen::StartDirectionalEditingDrag);
    types.Invokable<EditTileableToolScreen>("SetDragging", &EditTileableToolScreen::SetDragging);
    types.Invokable<EditTileableToolScreen>("DeleteLastSegment", &EditTileableToolScreen::DeleteLastSegment);
    types.Invokable<EditTileableToolScreen>("ConfirmEdit", &EditTileableToolScreen::ConfirmClick);
    types.Invokable<EditTileableToolScreen>("CancelEdit", &EditTileableToolScreen::CancelEdit);
}

void RegisterEditTileableToolReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<EditTileableToolScreen>("EditTileableToolScreen", "tamrows::client::EditTileableToolScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&EditTileableToolScreen::KeyClass));
}

}  // namespace tamrows::client
