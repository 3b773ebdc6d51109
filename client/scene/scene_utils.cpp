/*
 * Provides the button guard and the scene helpers for destroying, searching and switching objects.
 * Pointers pass through Live before they are destroyed or switched, so callers may hand in null or
 * destroyed objects. The component and span forms of SetActiveIf reduce their arguments to the
 * scene-object form, which does the actual switching.
 */
#include "client/scene/scene_utils.h"

#include <string>

#include "client/kernel/engine_seams.h"
#include "engine/assets/scenes.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::core::SceneObject;

ButtonInteractableScope::ButtonInteractableScope(engine::ui::Button& button) : button_(&button) { button.interactable = false; }

ButtonInteractableScope& ButtonInteractableScope::operator=(ButtonInteractableScope&& other) noexcept {
    // Without this check, a self-move would dispose the guard and re-enable its button early.
    if (this != &other) {
        Dispose();
        button_ = std::exchange(other.button_, nullptr);
    }
    return *this;
}

void ButtonInteractableScope::Dispose() {
    // The reference is emptied before the button is touched, so a second call, or the destructor
    // of a moved-from guard, finds nothing to do.
    if (engine::ui::Button* button = std::exchange(button_, nullptr).Get()) button->interactable = true;
}

namespace {

bool Live(const engine::core::TableEntry* entry) { return entry != nullptr && entry->IsAlive(); }

}  // namespace

SceneRoots SceneRoots::Of(const engine::assets::SceneInfo& scene) { return {scene.path(), scene.loaded(), scene.Roots()}; }

void SceneUtils::Destroy(SceneObject* node) {
    if (Live(node)) engine::core::Destroy(node);
}

void SceneUtils::Destroy(engine::core::Component* component) {
    // The owner is read only from a live component, and the object overload then checks the owner
    // as well.
    if (Live(component)) Destroy(&component->Owner());
}

std::vector<SceneObject*> SceneUtils::GetAllChildren(const SceneObject& node) { return node.Children(); }

void SceneUtils::SetIdentity(engine::ui::UiRect& rect, engine::math::Vector2 size) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = size;
    SceneObject& node = rect.Owner();
    node.localPosition = {};
    node.localRotation = engine::math::Quaternion::Identity();
    node.localScale = {1, 1, 1};
}

std::vector<engine::core::Component*> SceneUtils::FindComponents(const SceneRoots& scene, const std::type_info& type,
                                                                 bool includeInactive) {
    if (!scene.loaded) korv::Logger::Current().LogWarning("Scene " + std::string(scene.path) + " is not loaded");
    std::vector<engine::core::Component*> found;
    for (SceneObject* root : scene.roots) {
        if (root == nullptr) continue;
        for (engine::core::Component* component : root->FindAllInChildren<engine::core::Component>(includeInactive)) {
            // Dereferencing inside typeid yields the component's dynamic type, so a class derived
            // from the requested one does not match, unlike a dynamic_cast test.
            if (typeid(*component) == type) found.push_back(component);
        }
    }
    return found;
}

bool SceneUtils::SetActiveIf(SceneObject* obj, bool condition, SceneObject* other) {
    // The second object is switched after the first, so if both are the same live object it ends
    // up with the opposite of the condition.
    if (Live(obj)) obj->SetActive(condition);
    if (Live(other)) other->SetActive(!condition);
    return condition;
}

bool SceneUtils::SetActiveIf(engine::core::Component* obj, bool condition, engine::core::Component* other) {
    // A null or dead component becomes a null object, which the other overload skips while still
    // handling its partner.
    return SetActiveIf(Live(obj) ? &obj->Owner() : nullptr, condition, Live(other) ? &other->Owner() : nullptr);
}

bool SceneUtils::SetActiveIf(std::span<const engine::core::ObjectRef<SceneObject>> obj, bool condition,
                             std::span<const engine::core::ObjectRef<SceneObject>> other) {
    for (const auto& each : obj) SetActiveIf(each.Get(), condition);
    // The negated condition goes in as the first argument, leaving the optional partner null; the
    // caller still gets the original condition back.
    for (const auto& each : other) SetActiveIf(each.Get(), !condition);
    return condition;
}

engine::loop::Yield SceneUtils::EndOfFrameWait() {
    if (Engine::BatchMode()) return engine::loop::NextFrame{};
    return engine::loop::EndOfFrame{};
}

}  // namespace tamrows::client
