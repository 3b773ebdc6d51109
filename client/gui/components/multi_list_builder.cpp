/*
 * Hands out, takes back and resets the element objects of a list. The elements and the builder's
 * own copies are kept in two lists, because a copy is destroyed on removal while a reused
 * prototype is only hidden.
 */
#include "client/gui/components/multi_list_builder.h"

#include <algorithm>

#include "engine/core/object_table.h"

namespace tamrows::client {

engine::core::SceneObject* MultiListBuilderHelper::AddOrCopyElement(engine::core::SceneObject* prototype) {
    if (prototype == nullptr) return nullptr;
    ++count_;
    engine::core::SceneObject* element = prototype;
    // Activating the prototype makes this test fail next time: three calls for one hidden
    // prototype give the prototype and two copies.
    if (prototype->Parent() != nullptr && prototype->Parent() == container.Get() && !prototype->ActiveSelf()) {
        prototype->MoveToLast();
        prototype->SetActive(true);
    } else {
        element = &engine::core::Instantiate(*prototype, prototype->Parent(), false);
        if (!copies) copies.emplace();
        copies->emplace_back(element);
    }
    elements.emplace_back(element);
    return element;
}

void MultiListBuilderHelper::RemoveElement(engine::core::SceneObject* element) {
    // An element that is already hidden is left alone, and one not in the list returns below, so
    // count_ drops once per element.
    if (element == nullptr || !element->ActiveInHierarchy()) return;
    const auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.Get() == element; });
    if (it == elements.end()) return;
    elements.erase(it);
    --count_;
    if (copies) {
        const auto copy = std::find_if(copies->begin(), copies->end(), [&](const auto& c) { return c.Get() == element; });
        if (copy != copies->end()) {
            copies->erase(copy);
            engine::core::Destroy(element);
            return;
        }
    }
    element->SetActive(false);
}

void MultiListBuilderHelper::Clear() {
    count_ = 0;
    if (copies) {
        for (const auto& copy : *copies) {
            // A copy may have been destroyed elsewhere, which leaves its reference null.
            if (engine::core::SceneObject* object = copy.Get()) engine::core::Destroy(object);
        }
        copies->clear();
    }
    elements.clear();
    if (engine::core::SceneObject* parent = container.Get()) {
        for (engine::core::SceneObject* child : parent->Children()) child->SetActive(false);
    }
}

void ListPlaceholder::OnCreated() {
    engine::ui::SpriteImage::OnCreated();
    engine::core::Destroy(&Owner());
}

}  // namespace tamrows::client
