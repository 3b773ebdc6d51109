#pragma once

#include <memory>

#include "client/visuals/content/global_content.h"
#include "client/world/entity/world_ui.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::map_objects_detail {

// The shared view `reference` of the global content (named `name` for its load) as the whole
// overhead content: the T of the shown copy, or null (the content cleared) without a template or
// without a T on it. Main thread.
template <class T>
T* ShowGlobalView(WorldUIHolder& ui, const ObjectTemplateReference GlobalContent::*reference, const char* name) {
    const GlobalContent* content = GlobalContent::Loaded();
    const std::shared_ptr<engine::core::SceneObject> templ =
        content != nullptr ? GlobalContent::LoadedTemplate(content->*reference, name) : nullptr;
    const T* component = templ != nullptr ? templ->Get<T>() : nullptr;
    if (component == nullptr) {
        ui.ClearContent();
        return nullptr;
    }
    return ui.SetContent(component, true, false);
}

}  // namespace tamrows::client::map_objects_detail
