#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/screens/home/tools/shop_screen.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/core/object_table.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// Makes a test's game scene the world's current one, as a scene load does.
class WorldControllerTestAccess {
public:
    static void SetScene(WorldController& controller, GameScene& scene) { controller.SetScene(scene); }
};

}  // namespace tamrows::client

namespace tamrows::client::testing {

// The home object world as the world's current scene, with a main screen under the tools, the
// game-feel effects installed, and a scripted pointer: taps and drags at grid points go through
// the world controller as a finger would. Main thread.
class ToolWorld : public HomeObjectWorld {
public:
    ToolWorld();
    ~ToolWorld();

    // A screen T in a table scene of its own, its parts built by `parts` (buttons, texts).
    template <class T>
    T& LoadTool(const std::string& name, const std::function<void(T&, engine::core::SceneObject&)>& parts = {}) {
        engine::core::ObjectTable& table = world.table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        table.SetRootScene(scene);
        engine::core::SceneObject& object = table.Create(name);
        T& screen = object.Add<T>();
        if (parts) parts(screen, object);
        table.SetRootScene(previous);
        GUIProvider::HandleLoadedScene<T>(scene);
        return screen;
    }
    // A button object under `parent`.
    engine::ui::Button& Button(engine::core::SceneObject& parent, const std::string& name);
    // The entity editing tool with its four buttons, loaded.
    EditEntityToolScreen& LoadEditor();
    // The build shop, loaded: a header, the empty-page note, one tab with its dot and one card
    // (caption, counter, new marker, requirement group, icon), read as a scene file reads them so
    // the copies' references point at their own parts.
    ShopScreen& LoadShop();

    // A placed object with a small collider at its footprint's centre (taps there hit it).
    template <class T = PlayerEntityBehaviour>
    T& Placed(const std::string& name, std::int32_t id, std::int32_t sizeX, std::int32_t sizeY, engine::math::Vector2Int cell,
              bool owned = true) {
        T& object = Object<T>(name, id, sizeX, sizeY, cell, owned);
        AddCollider(object);
        return object;
    }
    static void AddCollider(PlayerEntityBehaviour& object);

    // The screen point over a fractional grid point on the ground.
    engine::math::Vector2 ScreenAt(engine::math::Vector2 grid) const;
    engine::math::Vector2 ScreenAtCentre(const PlayerEntityBehaviour& object) const;
    // The finger: down, frames, up (a tap when not dragged).
    void Down(engine::math::Vector2 screen);
    void MoveTo(engine::math::Vector2 screen, bool drag = true);
    void Up();
    void Tap(engine::math::Vector2 screen);
    // A press at `from`, a drag to `to` over a few frames, a release.
    void Drag(engine::math::Vector2 from, engine::math::Vector2 to);

    // The effect the object's renderer group carries.
    static const RendererGroupEffectTemplate* EffectOf(const EntityController& entity);
    const RendererGroupEffectTemplate* cantPlace() const { return &parameters->cantPlace; }
    const RendererGroupEffectTemplate* editing() const { return &parameters->editing; }

    // The top screen now.
    UIScreen<>* Top() const;

    std::shared_ptr<GameFeelParameters> parameters = std::make_shared<GameFeelParameters>();
    TestMainScreen* mainScreen = nullptr;
    engine::ui::PointerData pointer;
};

}  // namespace tamrows::client::testing
