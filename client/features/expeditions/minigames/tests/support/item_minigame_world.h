#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/minigame_behaviour.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/screen_controller.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client::testing {

// The world of the item-dragging mini-games: a started mini-game node (its fee paid) whose client
// logic carries the entity's completion, a pointer module over the screens (taps and drags through
// the headless platform), the UI sounds recorded by clip name, and content templates built by the
// test in the scene-file form (the games' component types known to the host) and loaded by GUID. A screen's object carries an overlay canvas over the 1920 × 1080 screen
// with a full-screen container (a screen point and a world point of the content coincide), or a
// camera canvas.
// Main thread.
class ItemMinigameWorld {
public:
    static constexpr engine::math::Vector2 kMiddle{960, 540};

    ItemMinigameWorld();
    ~ItemMinigameWorld();

    // Loads a screen T named `name` with its canvas (an overlay, or with `camera` a camera canvas
    // shown by the screens' camera, as the screens' own canvases are) and its full-screen "Container".
    template <class T>
    T& LoadScreen(const std::string& name, bool camera = false) {
        engine::core::ObjectTable& table = w.entities.world.table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        table.SetRootScene(scene);
        engine::core::SceneObject& object = table.Create(name);
        T& screen = object.Add<T>();
        screen.container = &Canvas(object, camera);
        table.SetRootScene(previous);
        GUIProvider::HandleLoadedScene<T>(scene);
        return screen;
    }
    // The root of a content template read from the scene-file text `tree` (kept inactive, as the
    // bundles keep templates) for the GUID: the map behaviour's content reference loads a copy.
    engine::core::SceneObject& Template(const korv::Guid& guid, std::string_view tree);
    // The map behaviour T on the centre entity, bound to the node, its content the template's GUID.
    template <class T>
    T& Minigame(const korv::Guid& content) {
        EntityController& entity = w.CentreEntity("Game", [this, &content](EntityController& e) {
            T& behaviour = e.Owner().Add<T>();
            behaviour.node = node;
            behaviour.content = ObjectTemplateReference(content);
        });
        return *entity.GetBehaviour<T>();
    }
    // One object of a content tree in the scene-file form (object id `id`, its rect id + 1): a
    // rect of `size` whose centre lies `at` from its parent's centre, with a sprite image (id + 2)
    // when `graphic`, the further components (Component texts) and children (Node texts).
    static std::string Node(int id, const std::string& name, engine::math::Vector2 at, engine::math::Vector2 size, bool graphic,
                            const std::vector<std::string>& components = {}, const std::vector<std::string>& children = {},
                            bool active = true);
    // A component of a Node: its type and its fields' JSON text.
    static std::string Component(int id, const std::string& type, const std::string& fields = "{}");
    // A reference to the entry `id` of the tree, and a list of such.
    static std::string Ref(int id) { return "{\"ref\": " + std::to_string(id) + "}"; }
    static std::string Refs(const std::vector<int>& ids);
    // The tree text of one root.
    static std::string Tree(const std::string& root) { return "{\"objects\": [" + root + "]}"; }
    // Opens the screen by a tap on the map behaviour; the content TContent of this opening, or null.
    template <class TContent, class TScreen>
    TContent* Open(MinigameBehaviour& minigame, const TScreen& screen) {
        minigame.Tap(nullptr);
        w.Frames(3);
        engine::core::SceneObject* copy = screen.content.Get();
        return copy != nullptr ? copy->template Get<TContent>() : nullptr;
    }
    // A drag of the finger: pressed at `from`, moved 20 units right (the pick-up), then on to `to`
    // plus those 20 units, released there: the picked item ends `to - from` from where it was.
    void Drag(engine::math::Vector2 from, engine::math::Vector2 to);
    // The screen point of a world point of the content under `node`.
    static engine::math::Vector2 Screen(const engine::core::SceneObject& node, engine::math::Vector3 world);
    void Frames(int n = 1) { w.Frames(n); }
    bool Locked() const { return w.entities.screens->locked(); }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeMinigame> node;
    std::shared_ptr<ExpeditionClientLogic> logic;
    // The UI sounds played, by clip GUID text.
    std::vector<std::string> sounds;

private:
    engine::core::SceneObject& Canvas(engine::core::SceneObject& screen, bool camera);
    engine::core::SceneObject* holder_ = nullptr;
};

}  // namespace tamrows::client::testing
