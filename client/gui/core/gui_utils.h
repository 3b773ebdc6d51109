#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "client/gui/components/data_view.h"
#include "engine/content/content_types.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Helpers of views over scene objects: scrolling to an item, visibility in a scroll view, handing
// pointer events on to a parent, and stored event listeners. Main thread.
class GUIUtils {
public:
    // Scrolls `scrollRect` smoothly so that the point of `item` at (position, position) of its
    // rect comes to the same point of the viewport: along each scrolled axis whose content is
    // longer than the viewport, horizontal first, then vertical, the normalised position moves by
    // `smoothSpeed` a second (once per frame, scaled time) towards the target clamped to 0…1. The
    // content's layout is rebuilt first. One smooth scroll runs at a time: starting one stops the
    // one in progress, on whichever view it ran. `tcs` (optional) gets true when the scroll ends
    // and false when it is stopped before. Nothing without the view or the item (`tcs` gets false).
    static void ScrollToSmooth(engine::ui::ScrollView* scrollRect, engine::ui::UiRect* item, float position,
                               float smoothSpeed,
                               std::shared_ptr<korv::TaskCompletionSource<bool>> tcs = nullptr);
    // Stops the smooth scroll in progress, if any.
    static void StopSmoothScroll();
    // On the frame schedule's next step, scrolls at once (UIUtilities::ScrollTo), so that the
    // layouts built in this frame are in place first; nothing when the view or the item is gone by then.
    static void ScrollToDelayed(engine::ui::ScrollView* scrollRect, engine::ui::UiRect* item, float position);
    // Whether `item` shows in the rect of `scroll`'s own object. Along the scrolled axis (vertical
    // before horizontal): partly (`fullVisible` false) when its centre lies strictly inside;
    // fully when no edge lies outside. A view that scrolls in neither direction shows everything.
    static bool IsElementVisible(engine::ui::ScrollView& scroll, engine::ui::UiRect& item, bool fullVisible);
    // Sets the graphic's alpha, keeping red, green and blue; nothing without one.
    static void SetAlpha(engine::ui::UiGraphic* graphic, float alpha);
    // Whether the receiver of a drag's start should take it: true when the drag's main axis
    // (horizontal when |Δx| > |Δy| from the press) is captured. Otherwise the nearest begin-drag
    // receiver above the dragged object becomes the drag object and gets the start, and the
    // answer is false; true when there is none.
    static bool ShouldHandleDrag(engine::ui::PointerData& data, bool captureHorizontal, bool captureVertical);
    // Adds a stored listener to `evt`: `method` of `target`. A method that `types` has no
    // invokable of that name for (so the event could not call it) is still added after the
    // error "Serializable callback <method> is not public"; no target is ignored.
    static void AddSerializableEvent(const engine::content::ContentTypes& types, engine::content::PersistentEvent& evt,
                                     engine::core::Component* target, const std::string& method);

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
