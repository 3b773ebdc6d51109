#pragma once

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/core/object_ref.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// The map screen's inline tooltip of a time left (until a time-limited location opens). Main
// thread.
class MapTimerTooltip : public InlineTooltip {
public:
    engine::core::ObjectRef<LText> timeLeft;

    // Shows the time left; when it is shown already it closes instead (a second tap hides it).
    void Show(korv::localization::LStringPtr timeleft);
    // Whether it is shown and not closing.
    bool shown() const { return Owner().ActiveSelf() && !closing; }

    BOOST_DESCRIBE_CLASS(MapTimerTooltip, (InlineTooltip), (timeLeft), (), ())
};

}  // namespace tamrows::client
