#pragma once

#include <cstdint>
#include <functional>

#include <boost/describe/class.hpp>

#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/world_tooltip.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// The base of world tooltips, floating texts and icons over map entities: registered with the
// world controller from its opening until its closing, so the next world interaction closes it
// (except in the frame it opened). Layout groups above it leave it out. Main thread.
class TooltipBase : public UIBlueprint<>,
                    public IWorldTooltip,
                    public engine::ui::LayoutInput,
                    public engine::ui::SelectReceiver,
                    public engine::ui::DeselectReceiver {
public:
    // The frame number of its last opening.
    std::int64_t openFrame() const override { return openFrame_; }
    engine::core::SceneObject& tooltipObject() const override { return Owner(); }

    // Records the frame, registers with the world controller (when there is one), fades in.
    korv::Task<void> OnOpen() override;
    // Unregisters, then closes.
    void Close() override;
    void OnSelect(engine::ui::EventData&) override {}
    void OnDeselect(engine::ui::EventData&) override {}

    // Parent layouts ignore it.
    bool ignoreLayout() const { return true; }
    bool IgnoresLayout() const override { return true; }
    engine::ui::LayoutSizes Sizes(engine::ui::Axis) const override { return {}; }

    // Whether a selection of `selected` closes the tooltip `current`: false when `selected` lies in
    // the cash confirmation screen, which then gives the selection back to `current`; true
    // otherwise, and true without a selection.
    static bool IsTargetClosingTootlip(engine::core::SceneObject* selected, engine::core::SceneObject& current);
    // Whether an object lies inside the cash confirmation screen: the commerce screens fill it;
    // empty (nothing does) until then.
    static std::function<bool(const engine::core::SceneObject&)>& InsideCashConfirmation();

protected:
    TooltipBase() = default;
    TooltipBase(const TooltipBase& other) : UIBlueprint<>(other) {}

private:
    std::int64_t openFrame_ = -1;

public:
    BOOST_DESCRIBE_CLASS(TooltipBase, (), (), (), ())
};

}  // namespace tamrows::client
