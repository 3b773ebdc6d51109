#include "client/screens/home/stations/reward_video_button.h"

namespace tamrows::client {

korv::localization::StaticKeyClass RewardVideoButton::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "RewardVideoButton";
    type.fields = {StaticKeyField::Key("NoRewardTitle", NoRewardTitle), StaticKeyField::Key("NoRewardMessage", NoRewardMessage)};
    return type;
}

}  // namespace tamrows::client
