/*
 * Builds the shared fixture for the item-dragging mini-games. The constructor starts the node,
 * redirects the completion and sound hooks to this object and registers the games' component
 * types; templates can then be read from JSON text assembled by the static helpers, and screens
 * get their canvas here. Drag finally feeds pointer input through the host. The hooks are global,
 * so the destructor has to detach them.
 */
#include "client/features/expeditions/minigames/tests/support/item_minigame_world.h"

#include <gtest/gtest.h>

#include "client/features/expeditions/minigames/detail/item_drag.h"
#include "client/features/expeditions/minigames/fill_up_minigame.h"
#include "client/features/expeditions/minigames/slot_minigame.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/world/world_services.h"
#include "engine/content/tree_reader.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"

namespace tamrows::client::testing {

using configs::testing::MakeNode;
using engine::core::SceneObject;

namespace {

// The request is taken by value, so the coroutine's frame keeps it alive while it is awaited. A
// null request means nothing was sent and gives false.
template <class T>
korv::Task<bool> Sent(std::shared_ptr<T> request) {
    if (request == nullptr) co_return false;
    co_await *request;
    co_return true;
}

}  // namespace

ItemMinigameWorld::ItemMinigameWorld() {
    node = MakeNode<configs::ENodeMinigame>(1, "game");
    w.Run({node});
    w.Record(*node);
    logic = std::make_shared<ExpeditionClientLogic>(node);
    WorldServices::Current().completeExpeditionNode = [this](const configs::ExpeditionNode&) { return Sent(logic->Complete(0, 0)); };
    GuiServices::Current().playUiClip = [this](const std::string& clip) { sounds.push_back(clip); };
    // Types must be registered before Template is called, because the tree reader looks up
    // component names among them.
    RegisterFillUpMinigameTypes(w.entities.world.host().Types());
    RegisterSlotMinigameTypes(w.entities.world.host().Types());
    engine::core::ObjectTable& table = w.entities.world.table();
    SceneObject& events = table.Create("Events");
    events.Add<engine::ui::PointerEvents>();
    events.Add<InputModuleWithTutorial>();
    holder_ = &table.Create("Templates");
    // Templates are read in under this inactive parent, so they stay inactive in the scene
    // whatever their own flag says.
    holder_->SetActive(false);
    w.Frames(1);
}

ItemMinigameWorld::~ItemMinigameWorld() {
    // Both hooks captured this object. The sound hook becomes a function that does nothing, so a
    // late sound still has something to call.
    GuiServices::Current().playUiClip = [](const std::string&) {};
    WorldServices::Reset();
}

SceneObject& ItemMinigameWorld::Canvas(SceneObject& screen, bool camera) {
    // Added after the screen's creation hook, the canvas stays an overlay unless asked; the
    // screens' controller names its camera when the screen opens.
    auto& rect = screen.Add<engine::ui::UiRect>();
    // Anchors on opposite corners with no size delta stretch the rectangle over its whole parent;
    // the container below does the same.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    if (camera) {
        screen.Add<engine::ui::Canvas>().mode = engine::ui::CanvasMode::Camera;
    } else {
        screen.Add<engine::ui::Canvas>();
    }
    screen.Add<engine::ui::GraphicHitTester>();
    SceneObject& container = w.entities.world.table().Create("Container", &screen);
    auto& inner = container.Add<engine::ui::UiRect>();
    inner.anchorMin = {0, 0};
    inner.anchorMax = {1, 1};
    inner.sizeDelta = {0, 0};
    return container;
}

SceneObject& ItemMinigameWorld::Template(const korv::Guid& guid, std::string_view tree) {
    const engine::content::TreeReadResult read =
        engine::content::ReadTree(w.entities.world.host().Types(), tree, "content", w.entities.world.table(), holder_);
    // The first warning is read only when the check fails, so an empty list is never accessed.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    // A tree without a root object throws here instead of giving a bad reference.
    SceneObject& root = *read.roots.at(0);
    w.AddTemplate(guid, root);
    return root;
}

namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

std::string Pair(engine::math::Vector2 v) {
    return "{\"x\": " + std::to_string(v.x) + ", \"y\": " + std::to_string(v.y) + "}";
}

}  // namespace

// The ids id + 1 and id + 2 belong to the rect and the image, so further components start at id +
// 3: an item with id 20 has rect 21, image 22 and its own component 23. Node ids therefore need
// gaps between them. Names and field texts are inserted as they are, without escaping.
std::string ItemMinigameWorld::Node(int id, const std::string& name, engine::math::Vector2 at, engine::math::Vector2 size, bool graphic,
                                    const std::vector<std::string>& components, const std::vector<std::string>& children, bool active) {
    std::vector<std::string> all{Component(id + 1, "UiRect", "{\"sizeDelta\": " + Pair(size) + ", \"anchoredPosition\": " + Pair(at) + "}")};
    if (graphic) all.push_back(Component(id + 2, "SpriteImage"));
    for (const std::string& component : components) all.push_back(component);
    return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\", \"active\": " + (active ? "true" : "false") +
           ", \"components\": [" + Join(all) + "], \"children\": [" + Join(children) + "]}";
}

std::string ItemMinigameWorld::Component(int id, const std::string& type, const std::string& fields) {
    return "{\"type\": \"" + type + "\", \"id\": " + std::to_string(id) + ", \"fields\": " + fields + "}";
}

// The ids 4 and 7 become a list of two reference objects; no ids give an empty list.
std::string ItemMinigameWorld::Refs(const std::vector<int>& ids) {
    std::vector<std::string> refs;
    for (const int id : ids) refs.push_back(Ref(id));
    return "[" + Join(refs) + "]";
}

engine::math::Vector2 ItemMinigameWorld::Screen(const SceneObject& node, engine::math::Vector3 world) {
    return minigame_detail::ItemDrag::ScreenPoint(node, world);
}

void ItemMinigameWorld::Drag(engine::math::Vector2 from, engine::math::Vector2 to) {
    // The destination carries the same offset as the pick-up. Without it an item would end 20
    // units left of its goal, outside the slot game's snap distance of 10.
    const engine::math::Vector2 pickUp{20, 0};
    engine::host::testing::InputScript script(w.entities.world.host());
    script.Press(from).Then().Move(from + pickUp).Then().Move(to + pickUp).Then().Release(to + pickUp).Then(2);
    script.Run();
}

}  // namespace tamrows::client::testing
