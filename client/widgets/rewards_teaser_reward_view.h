#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {
class PlayerDecorData;
}

namespace tamrows::client {

// One reward line of a teaser: the award and the icon it is shown with.
struct RewardsTeaserRewardInfo {
    configs::ItemStack award;
    std::shared_ptr<Icon> icon;
};

// Shows a teaser's reward line: its icon, the award's description and, for a decor award, a
// button that opens the decor's screen. Main thread.
class RewardsTeaserRewardView : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<engine::core::SceneObject> previewButton;
    RewardsTeaserRewardInfo current;

    // Keeps `info` in `current`, shows its icon and the award's description; the preview button
    // is active iff the award is a special stack whose reward is a decor.
    void SetData(RewardsTeaserRewardInfo info);
    // Opens the decor screen for the current award; nothing when it is no decor.
    void PreviewClick();

    // The decor the current award gives, or null.
    std::shared_ptr<const configs::PlayerDecorData> currentDecor() const;
};
BOOST_DESCRIBE_STRUCT(RewardsTeaserRewardView, (), (icon, description, previewButton))

}  // namespace tamrows::client
