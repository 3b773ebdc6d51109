#include "client/scene/scene_utils.h"

#include "client/kernel/engine_seams.h"

namespace tamrows::client {

using engine::core::SceneObject;

ButtonInteractableScope::ButtonInteractableScope(engine::ui::Button& button) : button_(&button) { button.interactable = false; }

ButtonInteractableScope& ButtonInteractableScope::operator=(ButtonInteractableScope&& other) noexcept {
    if (this != &other) {
        Dispose();
        button_ = std::exchange(other.button_, nullptr);
    }
    return *this;
}

void ButtonInteractableScope::Dispose() {
    if (engine::ui::Button* button = std::exchange(button_, nullptr).Get()) button->interactable = true;
}

namespace {

bool Live(const engine::core::TableEntry* entry) { return entry != nullptr && entry->IsAlive(); }

}  // namespace

bool SceneUtils::SetActiveIf(SceneObject* obj, bool condition, SceneObject* other) {
    if (Live(obj)) obj->SetActive(condition);
    if (Live(other)) other->SetActive(!condition);
    return condition;
}

bool SceneUtils::SetActiveIf(engine::core::Component* obj, bool condition, engine::core::Component* other) {
    return SetActiveIf(Live(obj) ? &obj->Owner() : nullptr, condition, Live(other) ? &other->Owner() : nullptr);
}

bool SceneUtils::SetActiveIf(std::span<const engine::core::ObjectRef<SceneObject>> obj, bool condition,
                             std::span<const engine::core::ObjectRef<SceneObject>> other) {
    for (const auto& each : obj) SetActiveIf(each.Get(), condition);
    for (const auto& each : other) SetActiveIf(each.Get(), !condition);
    return condition;
}

engine::loop::Yield SceneUtils::EndOfFrameWait() {
    if (Engine::BatchMode()) return engine::loop::NextFrame{};
    return engine::loop::EndOfFrame{};
}

}  // namespace tamrows::client
