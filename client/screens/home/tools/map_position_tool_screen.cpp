/*
 * Runs one placement edit: each screen point becomes a terrain point, the edited object accepts or
 * refuses it, and that answer gates the confirm button. Setup, drags and lifted fingers all go
 * through UpdatePosition, which keeps the position and the answer that ConfirmEdit later reads.
 * The object is borrowed, so it is looked up through Editable before each use. An edit ends in
 * FinishEditing, with true from ConfirmEdit or false from Close.
 */
#include "client/screens/home/tools/map_position_tool_screen.h"

#include "client/gui/core/screen_controller.h"
#include "client/world/world_controller.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

GUIPromise<MapPositionToolScreen> MapPositionToolScreen::Show(IMapPositionEditable& editable) {
    // The callback holds a plain pointer, so the object must still be alive when the screen
    // receives its data.
    IMapPositionEditable* data = &editable;
    return UIScreen<>::ShowRaw<MapPositionToolScreen>([data](MapPositionToolScreen& screen) { screen.SetData(*data); });
}

korv::Task<std::optional<engine::math::Vector3>> MapPositionToolScreen::ShowAndWait(IMapPositionEditable& editable) {
    MapPositionToolScreen* screen = co_await Show(editable).ShowTask();
    // A screen that did not open gives the same empty result as a cancelled edit.
    if (screen == nullptr) co_return std::nullopt;
    co_return co_await *screen;
}

// Only components can be watched for destruction. Any other object must outlive the edit, because
// its pointer is returned unchecked.
IMapPositionEditable* MapPositionToolScreen::Editable() const {
    if (editable != nullptr && editableIsComponent_ && editableComponent_.Get() == nullptr) return nullptr;
    return editable;
}

void MapPositionToolScreen::SetData(IMapPositionEditable& data) {
    editable = &data;
    auto* component = dynamic_cast<engine::core::Component*>(&data);
    // The flag separates an object that was no component from a component since destroyed; the
    // reference reads null for both.
    editableIsComponent_ = component != nullptr;
    editableComponent_ = component;
    WorldController* world = WorldController::Instance();
    scene = world != nullptr ? world->currentScene() : nullptr;
    // Cleared first because UpdatePosition returns early without a scene, and an answer from an
    // earlier edit would then still allow confirming.
    canPlace = false;
    dragging = false;
    UpdatePosition(ScreenController::ScreenCenterPosition());
}

void MapPositionToolScreen::UpdatePosition(engine::math::Vector2 screenPos) {
    GameScene* current = scene.Get();
    WorldController* world = WorldController::Instance();
    if (current == nullptr) return;
    const engine::math::Ray ray = world != nullptr ? world->ScreenToRay(screenPos) : GameScene::ScreenRay(screenPos);
    engine::math::Vector3 point{};
    TerrainComponent* floor = nullptr;
    current->RaycastPlane(ray, point, floor);
    // Stored even when the object goes on to refuse the point; canPlace is what keeps a refused
    // point from being confirmed.
    position = point;
    IMapPositionEditable* object = Editable();
    if (object == nullptr) return;
    canPlace = object->UpdatePosition(point, floor);
    if (engine::ui::Button* confirm = confirmButton.Get()) confirm->interactable = canPlace;
}

void MapPositionToolScreen::ConfirmEdit() {
    if (!canPlace) return;
    IMapPositionEditable* finished = Editable();
    // Cleared before the calls below, so a Close that runs during them finds no object and cannot
    // follow FinishEditing(true) with FinishEditing(false).
    editable = nullptr;
    if (finished != nullptr) finished->FinishEditing(true);
    CloseWithResult(position);
}

void MapPositionToolScreen::Close() {
    if (IMapPositionEditable* object = Editable()) object->FinishEditing(false);
    ToolScreen::Close();
}

void MapPositionToolScreen::StartGestureControl(engine::ui::PointerData* pointer) {
    IMapPositionEditable* object = Editable();
    // Set before the base class runs, so stopOnDrag already answers for this gesture.
    dragging = object != nullptr && pointer != nullptr && object->HitTest(pointer->position);
    ToolScreen::StartGestureControl(pointer);
}

bool MapPositionToolScreen::UpdateGestureControl(engine::ui::PointerData* pointer, float) {
    if (dragging && pointer != nullptr) UpdatePosition(pointer->position);
    return true;
}

void MapPositionToolScreen::StopGestureControl(engine::ui::PointerData* pointer, float) {
    dragging = false;
    // The drag flag is not tested here, so a tap away from the object moves it as well.
    if (pointer != nullptr) UpdatePosition(pointer->position);
}

void MapPositionToolScreen::OnCreated() {
    ToolScreen::OnCreated();
    if (engine::ui::Button* button = confirmButton.Get()) confirmClick_.Listen(&button->Owner(), [this] { ConfirmEdit(); });
    if (engine::ui::Button* button = cancelButton.Get()) cancelClick_.Listen(&button->Owner(), [this] { CancelEdit(); });
}

void RegisterMapPositionToolTypes(engine::content::ContentTypes& types) {
    types.Component<MapPositionToolScreen>("MapPositionToolScreen");
    types.Invokable<MapPositionToolScreen>("ConfirmEdit", &MapPositionToolScreen::ConfirmEdit);
    types.Invokable<MapPositionToolScreen>("CancelEdit", &MapPositionToolScreen::CancelEdit);
}

}  // namespace tamrows::client
