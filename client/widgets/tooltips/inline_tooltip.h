#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/core/ui_object.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// A tooltip that is part of its screen: hidden when created, shown in place (or next to a
// target) as the selected object, closed as soon as the selection leaves it (a selection in the
// cash confirmation screen gives it back), and hidden again, never destroyed. Main thread.
class InlineTooltip : public UIObject, public engine::ui::SelectReceiver, public engine::ui::DeselectReceiver {
public:
    // Shows it, the fade restarted from hidden, refreshes it and selects it.
    void Show();
    // Hides it, places it on the middle of the target's top edge, then shows it.
    void ShowAt(engine::ui::UiRect& target);
    // Puts its anchor on the middle of the target's top edge, in its parent's space.
    void SetAnchoredPosition(engine::ui::UiRect& target);
    // Called on every Show; nothing in the base.
    virtual void Refresh() {}

    // Runs the close listeners, hides it when it was closing and clears the mark.
    void Die() override;
    void OnCreated() override;
    void OnFrame() override;
    void OnSelect(engine::ui::EventData&) override {}
    void OnDeselect(engine::ui::EventData&) override {}

    BOOST_DESCRIBE_CLASS(InlineTooltip, (), (), (), ())
};

}  // namespace tamrows::client
