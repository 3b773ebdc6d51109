#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/components/profile_widget.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/modules/progression/relations.h"

namespace tamrows::client {

// The HUD widget of the player's fame level: the level (from 1), the fame gained towards the next
// level on `bar` (the "Max" caption on a full bar at the last level), and `nextLevelRewards`
// shown only while a next level exists. Follows the relations module while enabled. Main thread.
class FameWidget : public ProfileWidget<modules::Relations> {
public:
    engine::core::ObjectRef<LText> level;
    ProgressBar bar;
    engine::core::ObjectRef<engine::core::SceneObject> nextLevelRewards;

    // The next fame level, or null at the last one (or before the first update).
    const configs::FameLevelData* nextLevel() const { return nextLevel_; }

    // Reads the relations module and the configured fame levels and shows them; nothing without a
    // current profile or loaded relations rules.
    void UpdateData() override;
    // With a next level, an award tooltip of its rewards below `nextLevelRewards`.
    void FameLevelRewardClick();

private:
    const configs::FameLevelData* nextLevel_ = nullptr;
};
BOOST_DESCRIBE_STRUCT(FameWidget, (), (level, bar, nextLevelRewards))

}  // namespace tamrows::client
