/*
 * Builds the home world the tool tests run in and drives it with a single scripted pointer. The
 * constructor installs the effects, opens a main screen and makes the world controller ask this
 * object for its pointers. Down, MoveTo and Up then edit the pointer member, call the controller's
 * handlers and run a frame, so the controller sees the same state in its handlers and in its
 * updates. LoadEditor and LoadShop assemble screens object by object, and ScreenAt turns grid
 * points into the screen positions the gestures take.
 */
#include "client/screens/home/tools/tests/support/tool_world.h"

#include "client/gui/core/screen_controller.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world/world_controller.h"
#include "client/world_objects/home/home_object_services.h"
#include "engine/physics/shapes.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

ToolWorld::ToolWorld() {
    GameFeelParameters::ReplaceInstance(parameters);
    parameters->cantPlace.color = {1, 0, 0, 1};
    parameters->editing.color = {0, 1, 0, 1};
    mainScreen = &LoadTool<TestMainScreen>("Main");
    (void)UIScreen<>::ShowRaw<TestMainScreen>();
    WorldControllerTestAccess::SetScene(*world.controller, *home);
    // Both hooks capture this object, so it has to stay at its address for as long as the
    // controller may call them.
    world.controller->activePointer = [this] { return &pointer; };
    world.controller->touchingPointers = [this](engine::core::SceneObject*, engine::ui::PointerData*& first,
                                                engine::ui::PointerData*& second) {
        // A finger counts as touching only while an object is pressed. The second pointer stays
        // null, so two-finger gestures cannot occur.
        first = pointer.pressedObject ? &pointer : nullptr;
        second = nullptr;
    };
    Frames(3);
}

// Lifts a finger still down before closing screens, so no gesture outlives its tool. Screens above
// the main one are closed from the top, with 30 frames each for the next to surface.
ToolWorld::~ToolWorld() {
    if (pointer.pressedObject) Up();
    if (ScreenController* controller = ScreenController::Instance()) {
        // The bound of four ends the loop even when a screen refuses to close.
        for (int i = 0; i < 4; ++i) {
            UIScreen<>* top = controller->GetTopScreen();
            if (top == nullptr || top == mainScreen) break;
            top->Close();
            Frames(30);
        }
    }
    GameFeelParameters::ReplaceInstance(nullptr);
}

engine::ui::Button& ToolWorld::Button(engine::core::SceneObject& parent, const std::string& name) {
    engine::core::SceneObject& object = world.table().Create(name, &parent);
    object.Add<engine::ui::UiRect>();
    return object.Add<engine::ui::Button>();
}

EditEntityToolScreen& ToolWorld::LoadEditor() {
    return LoadTool<EditEntityToolScreen>("Editor", [this](EditEntityToolScreen& s, engine::core::SceneObject& o) {
        s.confirmButton = &Button(o, "Confirm");
        s.cancelButton = &Button(o, "Cancel");
        s.storeButton = &Button(o, "Store");
        s.rotateButton = &Button(o, "Rotate");
    });
}

ShopScreen& ToolWorld::LoadShop() {
    engine::core::ObjectTable& table = world.table();
    const engine::core::SceneHandle scene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    // Objects created without a parent land in the root scene, so the new scene is made root while
    // the shop is built and the former one is put back before the scene is handed over.
    table.SetRootScene(scene);
    engine::core::SceneObject& o = table.Create("Shop");
    // Switched off before its parts exist, so none of them is active in the hierarchy while
    // references are still being set.
    o.SetActive(false);
    ShopScreen& s = AddRead<ShopScreen>(o);
    s.headerText = &table.Create("Header", &o).Add<LText>();
    s.storageEmpty = &table.Create("Empty", &o);
    engine::core::SceneObject& tabBar = table.Create("Tabs", &o);
    engine::core::SceneObject& tabObject = table.Create("Tab", &tabBar);
    auto& tab = AddRead<ShopTab>(tabObject);
    tab.notification = &table.Create("Dot", &tabObject);
    // This tab and the card below are the templates their lists are filled from, not entries on
    // show.
    s.tabs.view = &tab;
    engine::core::SceneObject& cards = table.Create("Cards", &o);
    engine::core::SceneObject& cardObject = table.Create("Card", &cards);
    auto& card = AddRead<ShopItemView>(cardObject);
    card.caption = &table.Create("Caption", &cardObject).Add<LText>();
    card.counter = &table.Create("Counter", &cardObject).Add<LText>();
    card.newMarker = &table.Create("New", &cardObject);
    card.prerequisiteGroup = &table.Create("Requirement", &cardObject);
    engine::core::SceneObject& iconObject = table.Create("Icon", &cardObject);
    auto& icon = AddRead<ShopItemViewIcon>(iconObject);
    icon.iconView = &iconObject.Add<engine::ui::SpriteImage>();
    card.icon = &icon;
    s.shopItems.view = &card;
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<ShopScreen>(scene);
    return s;
}

void ToolWorld::AddCollider(PlayerEntityBehaviour& object) {
    auto& box = object.Owner().Add<engine::physics::SolidBox>();
    const engine::math::Vector2Int size = object.GridSize();
    // Half the footprint, cast to float first because an integer 1 / 2 would give 0. A 2x2 object
    // gets its box at (1, 1), a 1x1 object at (0.5, 0.5). The box keeps its narrow width for any
    // footprint, so a tap near the edge of a large object misses it.
    box.centre = GameSceneCellGrid::GridToWorld({static_cast<float>(size.x) / 2, static_cast<float>(size.y) / 2});
    box.size = {0.6f, 2, 0.6f};
}

engine::math::Vector2 ToolWorld::ScreenAt(engine::math::Vector2 grid) const {
    const engine::math::Vector3 screen = world.controller->WorldToScreen(GameSceneCellGrid::GridToWorld(grid));
    return {screen.x, screen.y};
}

// A 2x2 object at cell (6, 6) gives the screen point over grid point (7, 7).
engine::math::Vector2 ToolWorld::ScreenAtCentre(const PlayerEntityBehaviour& object) const {
    const engine::math::Vector2Int at = object.gridPosition();
    const engine::math::Vector2Int size = object.GridSize();
    return ScreenAt({static_cast<float>(at.x) + static_cast<float>(size.x) / 2, static_cast<float>(at.y) + static_cast<float>(size.y) / 2});
}

void ToolWorld::Down(engine::math::Vector2 screen) {
    // Starting from a fresh pointer drops the drag flag and anything else left from the last
    // touch.
    pointer = engine::ui::PointerData();
    pointer.position = screen;
    pointer.pressPosition = screen;
    pointer.eligibleForClick = true;
    pointer.pressedObject = &world.controller->Owner();
    world.controller->OnPointerDown(pointer);
    Frames(1);
}

// The first dragging move also sends OnBeginDrag and gives up the click, so the release no longer
// counts as a tap. With drag false only the position changes and no handler is called.
void ToolWorld::MoveTo(engine::math::Vector2 screen, bool drag) {
    pointer.position = screen;
    if (drag && !pointer.dragging) {
        pointer.dragging = true;
        pointer.eligibleForClick = false;
        world.controller->OnBeginDrag(pointer);
    }
    if (drag) world.controller->OnDrag(pointer);
    Frames(1);
}

void ToolWorld::Up() {
    engine::ui::PointerData& lifted = pointer;
    // Cleared before the handler runs, so a query for touching pointers made from inside it finds
    // no finger. The drag flag is cleared only afterwards, which lets the handler see that a drag
    // has ended.
    lifted.pressedObject = nullptr;
    world.controller->OnPointerUp(lifted);
    pointer.dragging = false;
    Frames(1);
}

void ToolWorld::Tap(engine::math::Vector2 screen) {
    Down(screen);
    Up();
}

void ToolWorld::Drag(engine::math::Vector2 from, engine::math::Vector2 to) {
    Down(from);
    // Moves in quarters: a drag of 80 passes 20, 40, 60 and 80, the first of them starting the
    // drag.
    for (int step = 1; step <= 4; ++step) MoveTo(from + (to - from) * (static_cast<float>(step) / 4));
    Up();
}

// Null stands both for an object without a renderer group and for a group without an effect.
const RendererGroupEffectTemplate* ToolWorld::EffectOf(const EntityController& entity) {
    const RendererGroup* group = entity.rendererGroup();
    return group != nullptr ? group->currentEffect() : nullptr;
}

UIScreen<>* ToolWorld::Top() const {
    ScreenController* controller = ScreenController::Instance();
    return controller != nullptr ? controller->GetTopScreen() : nullptr;
}

}  // namespace tamrows::client::testing
