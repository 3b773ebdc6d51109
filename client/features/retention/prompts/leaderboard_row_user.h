#pragma once

#include <memory>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/localization/lstring.h"
#include "shared/modules/events/leaderboard_user_info.h"

namespace tamrows::client {

// A leaderboard entry's player as a rating row shows it: the payload unpacked (an unreadable or
// missing one as an empty record), with the default body when it has no avatar and its clothes
// validated otherwise.
modules::LeaderboardUserInfo LeaderboardRowUser(const configs::LeaderboardUser& user);
// The name a row shows for a record: the nick through the obscene-words filter, or the "Player"
// text when the nick is empty.
korv::localization::LStringPtr LeaderboardRowName(const modules::LeaderboardUserInfo& info);
// The avatar of a record without one, shared by every row: body type 0, the white skin.
const std::shared_ptr<configs::AvatarBody>& LeaderboardDefaultAvatarBody();

}  // namespace tamrows::client
