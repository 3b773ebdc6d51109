/*
 * Turns a leaderboard entry into the record and the name that a row draws, putting a default body
 * or a default name where the entry has none.
 */
#include "client/features/retention/prompts/leaderboard_row_user.h"

#include "shared/localization/lkey.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/obscene_filter.h"

namespace tamrows::client {

const std::shared_ptr<configs::AvatarBody>& LeaderboardDefaultAvatarBody() {
    // One instance serves all the records without an avatar, so a change made through one of them
    // would show in the others.
    static const std::shared_ptr<configs::AvatarBody> body =
        std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female, configs::AvatarBody::Modification::White);
    return body;
}

modules::LeaderboardUserInfo LeaderboardRowUser(const configs::LeaderboardUser& user) {
    modules::LeaderboardUserInfo info =
        user.payload ? modules::LeaderboardUserInfo::FromPayload(*user.payload) : modules::LeaderboardUserInfo();
    if (!info.avatar) {
        info.avatar = LeaderboardDefaultAvatarBody();
    } else {
        // Only an avatar the record already holds is validated; the shared default body is left as
        // it is.
        info.avatar->ValidateClothes();
    }
    return info;
}

korv::localization::LStringPtr LeaderboardRowName(const modules::LeaderboardUserInfo& info) {
    if (info.nick && !info.nick->empty()) return ObsceneFilter::ToFilteredUserInput(info.nick);
    return std::make_shared<korv::localization::Lkey<>>(modules::Roleplaying::DefaultNameInLeaderboardsOther);
}

}  // namespace tamrows::client
