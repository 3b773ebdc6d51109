#pragma once

#include <cstddef>

#include "client/gui/components/data_view.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// Helpers of views over scene objects.
class GUIUtils {
public:
    // Binds the items of `list` to the IDataView<TData> components placed at and under `container`
    // (inactive ones too, in hierarchy order): the i-th view is activated and given the i-th item;
    // items beyond the views are not shown, views beyond the items are deactivated.
    template <class TData, class List>
    static void SetData(engine::core::SceneObject& container, const List& list) {
        const auto views = container.FindAllInChildren<IDataView<TData>>(true);
        std::size_t index = 0;
        for (const auto& item : list) {
            if (index == views.size()) return;
            auto* component = dynamic_cast<engine::core::Component*>(views[index]);
            if (component != nullptr) component->Owner().SetActive(true);
            views[index]->SetData(TData(item));
            ++index;
        }
        for (; index < views.size(); ++index) {
            if (auto* component = dynamic_cast<engine::core::Component*>(views[index])) component->Owner().SetActive(false);
        }
    }
};

}  // namespace tamrows::client
