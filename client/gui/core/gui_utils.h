#pragma once

#include <cstddef>

#include "client/gui/components/data_view.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// Helpers of views over scene objects.
class GUIUtils {
public:
    // Passes a click on to the nearest click receiver above the pressed object: the press objects
    // become its object and its receivers get the click. Nothing without a parent or a receiver.
    static void PropagateClick(engine::ui::PointerData& data) {
        engine::core::SceneObject* pressed = data.pressedObject.Get();
        if (pressed == nullptr || pressed->Parent() == nullptr) return;
        engine::core::SceneObject* handler =
            engine::ui::FindReceiverObject<engine::ui::PointerClickReceiver>(pressed->Parent());
        if (handler == nullptr) return;
        data.pressedObject = handler;
        data.rawPressedObject = handler;
        engine::ui::Deliver<engine::ui::PointerClickReceiver>(
            handler, data, [](engine::ui::PointerClickReceiver& r, engine::ui::PointerData& d) { r.OnPointerClick(d); });
    }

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
