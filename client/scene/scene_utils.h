#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>
#include <utility>

#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace engine::assets {
class SceneInfo;
}

namespace tamrows::configs {
struct SceneIdRef;
}

namespace tamrows::client {

class EntityController;

// A button made non-interactable for the guard's lifetime: disposing it (or destroying the guard)
// makes the button interactable, whatever it was before; a destroyed button is left alone. Move-only.
class ButtonInteractableScope {
public:
    explicit ButtonInteractableScope(engine::ui::Button& button);
    ButtonInteractableScope(ButtonInteractableScope&& other) noexcept : button_(std::exchange(other.button_, nullptr)) {}
    ButtonInteractableScope& operator=(ButtonInteractableScope&& other) noexcept;
    ButtonInteractableScope(const ButtonInteractableScope&) = delete;
    ButtonInteractableScope& operator=(const ButtonInteractableScope&) = delete;
    ~ButtonInteractableScope() { Dispose(); }
    // Makes the button interactable, once.
    void Dispose();

private:
    engine::core::ObjectRef<engine::ui::Button> button_;
};

// What a scene search walks: a scene's path, whether it is loaded, and its root objects in order.
struct SceneRoots {
    std::string_view path;
    bool loaded = false;
    std::vector<engine::core::SceneObject*> roots;

    // The loaded scene's path, state and roots (the scene must outlive the value).
    static SceneRoots Of(const engine::assets::SceneInfo& scene);
};

// Scene-object helpers of the client: components and activity, the end-of-frame wait, and the
// conversions between screen pixels and the space of a node. The camera of a node is its
// canvas's (the root canvas's camera, none for an overlay canvas, whose coordinates are the
// screen's) or, off any canvas, the world camera; without one, screen points are world x and y.
// Main thread only.
class SceneUtils {
public:
    // The object's component T, added when missing.
    template <class T>
    static T& GetOrAddComponent(engine::core::SceneObject& node) {
        if (T* found = node.Get<T>()) return *found;
        return node.Add<T>();
    }

    // Destroys the object (a component: its whole scene object) at the end of the frame; nothing
    // for null or for one already destroyed.
    static void Destroy(engine::core::SceneObject* node);
    static void Destroy(engine::core::Component* component);
    // The node's direct children in order, taken when called (so destroying them while walking
    // the result is safe).
    static std::vector<engine::core::SceneObject*> GetAllChildren(const engine::core::SceneObject& node);
    // Anchors and pivot at the parent's bottom-left corner, offsets from (0, 0) to `size`, local
    // position 0, no rotation and scale 1.
    static void SetIdentity(engine::ui::UiRect& rect, engine::math::Vector2 size);

    // Every component T on the scene's roots and their descendants, root by root in order: a root
    // inactive itself is skipped, and inactive descendants are passed over, unless
    // `includeInactive`.
    template <class T>
    static std::vector<T*> FindComponents(const SceneRoots& scene, bool includeInactive) {
        std::vector<T*> found;
        for (engine::core::SceneObject* root : scene.roots) {
            if (root == nullptr || (!includeInactive && !root->ActiveSelf())) continue;
            for (T* component : root->FindAllInChildren<T>(includeInactive)) found.push_back(component);
        }
        return found;
    }
    // The same for components whose type is exactly `type`; a scene that is not loaded first logs
    // the warning "Scene <path> is not loaded" and its roots are walked all the same.
    static std::vector<engine::core::Component*> FindComponents(const SceneRoots& scene, const std::type_info& type,
                                                                bool includeInactive);
    // The first component T of FindComponents(scene, true), or null.
    template <class T>
    static T* FindComponent(const SceneRoots& scene) {
        for (engine::core::SceneObject* root : scene.roots) {
            if (root == nullptr) continue;
            if (T* found = root->FindInChildren<T>(true)) return found;
        }
        return nullptr;
    }

    // `obj` (unless missing or destroyed) active exactly when `condition`, `other` (likewise)
    // exactly when not; returns `condition`.
    static bool SetActiveIf(engine::core::SceneObject* obj, bool condition, engine::core::SceneObject* other = nullptr);
    // The same with the components' scene objects.
    static bool SetActiveIf(engine::core::Component* obj, bool condition, engine::core::Component* other = nullptr);
    // Each live object of `obj` active exactly when `condition`, each of `other` when not.
    static bool SetActiveIf(std::span<const engine::core::ObjectRef<engine::core::SceneObject>> obj, bool condition,
                            std::span<const engine::core::ObjectRef<engine::core::SceneObject>> other = {});

    // What a routine yields to resume after the frame has been drawn (phase 14); in batch mode
    // (Engine::BatchMode) the next frame instead, since no frame is drawn.
    static engine::loop::Yield EndOfFrameWait();

    // The world scene's camera, for nodes on no canvas; set by the world scene, none by default.
    // Whoever sets it clears it before the camera's object table ends.
    static engine::view::Camera* WorldCamera() { return worldCamera_.Get(); }
    static void SetWorldCamera(engine::view::Camera* camera) { worldCamera_ = camera; }

    // The canvas that holds the node: for an active node, or one without a rect, the nearest on
    // it or its active ancestors; for an inactive rect, the first on it or any ancestor.
    static engine::ui::Canvas* GetCanvas(const engine::core::SceneObject& node);
    // The camera the node is seen through (see the class comment); null for none.
    static engine::view::Camera* CameraOf(const engine::core::SceneObject& node);

    // The point of the rect's local space under the screen point; none when the camera's ray
    // misses its plane.
    static std::optional<engine::math::Vector2> ScreenToLocalPoint(const engine::ui::UiRect& rect, engine::math::Vector2 screen);
    // The world point on the rect's plane under the screen point; none when the ray misses it.
    static std::optional<engine::math::Vector3> ScreenToWorldPoint(const engine::ui::UiRect& rect, engine::math::Vector2 screen);
    // Moves the node so it shows at the screen point: a rect onto its plane under the point; another
    // node to (x, y, 0) without a camera, else to the camera's point at depth (near + far) / 2. A
    // point the camera cannot map (an empty viewport) leaves the node where it was.
    static void SetScreenPos(engine::core::SceneObject& node, engine::math::Vector2 screen);
    // The screen point of a point of the node's local space; world x and y without a camera (or
    // with one that has an empty viewport).
    static engine::math::Vector2 GetScreenPos(const engine::core::SceneObject& node, engine::math::Vector3 local = {});
    // The camera's world point for the screen point at depth 0 ((x, y, 0) without a camera), in the
    // node's local space.
    static engine::math::Vector3 ScreenToLocalPos(const engine::core::SceneObject& node, engine::math::Vector2 screen);
    // Meets the ray with the node's local plane z = 0: false when parallel (local = the origin's
    // x, y) and otherwise whether the meeting point lies ahead (t > 0); local is its x, y.
    static bool RaycastLocal(const engine::core::SceneObject& node, const engine::math::Ray& ray, engine::math::Vector2& local);
    // The point where the screen point's ray meets the current world scene's ground plane (the
    // horizontal plane through `plane`'s position, the world origin for null), in the scene root's
    // space. The world installs it; without a world scene (or before the world exists) (0, 0, 0).
    static engine::math::Vector3 ScreenToWorldPos(engine::math::Vector2 screen, const engine::core::SceneObject* plane = nullptr) {
        return screenToWorldPos_ ? screenToWorldPos_(screen, plane) : engine::math::Vector3{};
    }
    // The home grid's fractional coordinates of ScreenToWorldPos(screen) (no terrain). Defined by
    // the world library, with the grid.
    static engine::math::Vector2 ScreenToGridPos(engine::math::Vector2 screen);
    using ScreenToWorldPosFunction = std::function<engine::math::Vector3(engine::math::Vector2, const engine::core::SceneObject*)>;
    // Installs ScreenToWorldPos (empty: none).
    static void SetScreenToWorldPos(ScreenToWorldPosFunction function) { screenToWorldPos_ = std::move(function); }
    // The pointer's world point through the camera that took the press, at depth 0; (x, y, 0)
    // without one.
    static engine::math::Vector3 WorldPos(const engine::ui::PointerData& data);
    // Whether the pointer drags an object with a component T: false and null when it drags nothing.
    template <class T>
    static bool IsDragging(const engine::ui::PointerData& data, T*& component) {
        component = nullptr;
        const engine::core::SceneObject* dragged = data.dragging ? data.dragObject.Get() : nullptr;
        if (dragged == nullptr) return false;
        component = dragged->Get<T>();
        return component != nullptr;
    }

    // The entity that the reference names in the current world scene; none without a current
    // scene. Defined by the world library (programs that call it link it).
    static EntityController* TryResolve(const configs::SceneIdRef& sceneRef);
    // The same as an out value; true when the entity exists.
    static bool TryResolve(const configs::SceneIdRef& sceneRef, EntityController*& entity);

    // Makes the button non-interactable until the returned scope is disposed.
    static ButtonInteractableScope NotInteractableScope(engine::ui::Button& button) { return ButtonInteractableScope(button); }

private:
    static inline engine::core::ObjectRef<engine::view::Camera> worldCamera_;
    static inline ScreenToWorldPosFunction screenToWorldPos_;
};

}  // namespace tamrows::client
