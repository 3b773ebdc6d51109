/*
 * Builds the current player's public record and turns it into bytes and back. ToByteArray and
 * FromPayload are two halves of one round trip, so a change to the members also affects how stored
 * payloads are read.
 */
#include "shared/modules/events/leaderboard_user_info.h"

#include <exception>

#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/inventory_facts.h"

namespace tamrows::modules {

LeaderboardUserInfo LeaderboardUserInfo::CurrentPlayer() {
    LeaderboardUserInfo info;
    korv::Profile* profile = korv::Profile::current();
    // Without a current profile the record keeps its defaults: no nick, level 0, no avatar.
    if (!profile) return info;
    const auto& roleplaying = profile->GetModule<Roleplaying>(true);
    info.nick = roleplaying.nick;
    info.avatar = roleplaying.character;
    info.level = IInventoryFacts::Of(*profile).Level();
    return info;
}

std::vector<std::uint8_t> LeaderboardUserInfo::ToByteArray() const { return korv::Serialization::Serialize(*this); }

LeaderboardUserInfo LeaderboardUserInfo::FromPayload(std::span<const std::uint8_t> payload) {
    LeaderboardUserInfo info;
    try {
        korv::Serialization::Deserialize(payload, info);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("Error while loading user info from leaderboard: ") + error.what());
        // A fresh record is returned because info may already be partly filled when the error is
        // thrown.
        return LeaderboardUserInfo();
    }
    return info;
}

}  // namespace tamrows::modules
