#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/core/ui_blueprint.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// Whether `node` is `root` or lies below it (false for none).
bool IsSelfOrBelow(const engine::core::SceneObject* node, const engine::core::SceneObject& root);

// A screen-space tooltip pointing at a target rect of the UI. On its own canvas (sorting order
// 100, with a hit tester), it picks a side of the target, keeps its panel (`tooltip`) inside its
// own rect, moves the arrow of that side to keep pointing at the target, follows the target every
// frame and closes as soon as the event system's selection leaves it and its target. Main thread.
class ToolTipLike : public UIBlueprint<bool>, public engine::ui::SelectReceiver, public engine::ui::DeselectReceiver {
public:
    // Asks to keep the position the template was authored with.
    static constexpr TooltipPosition UseDefault = static_cast<TooltipPosition>(-1);

    // The panel that is placed.
    engine::core::ObjectRef<engine::ui::UiRect> tooltip;
    // The arrows by side: Top at 0, Left 1, Right 2, Bottom 3.
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> arrows;
    // The requested side.
    TooltipPosition position = TooltipPosition::Top;
    // The side in use; −1 until the first placement.
    std::int32_t actualPosition = -1;
    // The panel's anchored position as last placed.
    engine::math::Vector2 anchorPos{};
    // The pivot along the pointing axis, and along the side.
    float pivotOffset = 0;
    float sideOffset = 0.5f;
    // How far the panel slides in when it fades in; 0: no slide.
    float animationDelta = 0;

    engine::ui::UiRect* target() const { return target_.Get(); }
    void SetTarget(engine::ui::UiRect* value) { target_ = value; }

    // Sets the side's pivot (and the slide of an animated layout element on the panel) when the
    // side changes.
    virtual void UpdateViewBasedOnPosition(TooltipPosition side, engine::math::Vector2 centre, engine::math::Rect bounds);
    // Places the panel against the target (nothing without a target).
    virtual void UpdateTooltipPosition();
    // The closing rules: the target gone or hidden, or the selection outside the tooltip and its
    // target (unless a tutorial points into the tooltip or a cash confirmation is shown over it).
    virtual bool ShouldCloseTooltip();
    // The offset that brings [pos + offsetMin, pos + offsetMax] inside [min, max]: back by the
    // excess over max, else forward by the shortfall under min, else 0.
    static float ClampInterval(float pos, float offsetMin, float offsetMax, float min, float max);

    // The tooltip of type T holding the selection: the nearest active T on the selected object or
    // its parents; none without a selection.
    template <class T>
    static T* GetCurrent() {
        engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current();
        engine::core::SceneObject* selected = events != nullptr ? events->Selected() : nullptr;
        return selected != nullptr ? selected->FindInParents<T>(false) : nullptr;
    }
    // Makes the tooltip the event system's selected object (nothing without an event system).
    void Select();
    // A selection receiver, so a press inside the tooltip keeps it selected; both do nothing.
    void OnSelect(engine::ui::EventData&) override {}
    void OnDeselect(engine::ui::EventData&) override {}

    // Gets or adds its own canvas (sorting order 100) and a hit tester.
    void OnCreated() override;
    // Places the panel, then fades in.
    korv::Task<void> OnOpen() override;
    // Closes (the panel left at anchorPos) when the rules say so, else places the panel again.
    void OnFrame() override;

protected:
    ToolTipLike() = default;
    ToolTipLike(const ToolTipLike& other) = default;

private:
    engine::core::ObjectRef<engine::ui::UiRect> target_;

public:
    BOOST_DESCRIBE_CLASS(ToolTipLike, (), (tooltip, arrows, position, pivotOffset, sideOffset, animationDelta), (), ())
};

// A tooltip opened with data for a target (items, awards, power, texts, quests). Its own layout
// passes do nothing, so a layout group above never moves its panel. Kinds add SetData of their data.
class GlobalToolTip : public ToolTipLike, public engine::ui::LayoutController {
public:
    void SetLayout(engine::ui::Axis) override {}

    // Opens a copy of TTooltip's template under `container` (when none, the target's root canvas:
    // its outermost ancestor holding a canvas, else the root of its hierarchy): sets `position`
    // unless it is UseDefault, the target, selects the copy, hands it the data and places it, then
    // it fades in.
    template <class TTooltip, class TData>
    static GUIPromise<TTooltip> ShowRaw(TData data, engine::ui::UiRect* target, engine::core::SceneObject* container,
                                        TooltipPosition position) {
        if (container == nullptr && target != nullptr) container = &RootCanvasOf(target->Owner());
        const engine::core::ObjectRef<engine::ui::UiRect> targetRef(target);
        return UIBlueprint<>::ShowRaw<TTooltip>(
            container, [data = std::move(data), targetRef, position](TTooltip& copy) {
                if (position != UseDefault) copy.position = position;
                copy.SetTarget(targetRef.Get());
                copy.Select();
                static_cast<IDataView<TData>&>(copy).SetData(data);
                copy.UpdateTooltipPosition();
            });
    }

    // The outermost ancestor of `object` (itself included) that holds a canvas; the root of its
    // hierarchy when none does. The screens hang below a holder without a canvas, and a tooltip
    // copied under that holder would draw on no canvas.
    static engine::core::SceneObject& RootCanvasOf(engine::core::SceneObject& object);

protected:
    GlobalToolTip() = default;
    GlobalToolTip(const GlobalToolTip& other) = default;

public:
    BOOST_DESCRIBE_CLASS(GlobalToolTip, (ToolTipLike), (), (), ())
};

}  // namespace tamrows::client
