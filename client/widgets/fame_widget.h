#pragma once

#include <boost/describe/class.hpp>

#include <functional>

#include "client/gui/components/profile_widget.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/modules/progression/relations.h"

namespace tamrows::client {

// The HUD widget of the player's fame level: the level (from 1), the fame gained towards the next
// level on `bar` (the "Max" caption on a full bar at the last level), and `nextLevelRewards`
// shown only while a next level exists; its help button opens `fameTooltip` (the relations' fame
// tooltip). Follows the relations module while enabled. Main thread.
class FameWidget : public ProfileWidget<modules::Relations> {
public:
    engine::core::ObjectRef<LText> level;
    ProgressBar bar;
    // The fame tooltip the help button opens (the relations' tooltip type, above this library).
    engine::core::ObjectRef<InlineTooltip> fameTooltip;
    engine::core::ObjectRef<engine::core::SceneObject> nextLevelRewards;

    // Opens a fame tooltip. Filled by the retention features (which own the tooltip's type);
    // default: nothing.
    static std::function<void(InlineTooltip&)>& ShowFameTooltip();

    // The next fame level, or null at the last one (or before the first update).
    const configs::FameLevelData* nextLevel() const { return nextLevel_; }

    // Reads the relations module and the configured fame levels and shows them; nothing without a
    // current profile or loaded relations rules.
    void UpdateData() override;
    // With a next level, an award tooltip of its rewards below `nextLevelRewards`.
    void FameLevelRewardClick();
    // Opens `fameTooltip` through ShowFameTooltip; nothing without one.
    void FameLevelHelp();

private:
    const configs::FameLevelData* nextLevel_ = nullptr;
};
BOOST_DESCRIBE_STRUCT(FameWidget, (), (level, bar, fameTooltip, nextLevelRewards))

}  // namespace tamrows::client
