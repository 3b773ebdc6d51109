#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/core/ui_object.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// A popup that is part of its screen: shown in place, closed by a click on its own background
// (not on a child that takes the click), and hidden again, never destroyed. Main thread.
class InlinePopup : public UIObject, public engine::ui::PointerClickReceiver {
public:
    // Clears the closing mark, shows it and fades it in.
    void Show();
    // A click pressed on the popup's own object closes it.
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Only while closing: runs the close listeners and hides it.
    void Die() override;

    BOOST_DESCRIBE_CLASS(InlinePopup, (), (), (), ())
};

}  // namespace tamrows::client
