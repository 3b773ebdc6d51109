// Feeds arbitrary bytes as the packed player record of a leaderboard entry, as the rating's and the
// event leaderboards' rows read it: unpacking never throws, an unreadable record is an empty one,
// the row always has an avatar (the shared default body when the record has none) and a name (the
// filtered nick, or the "Player" text when the nick is empty), and a record that was read packs
// and reads back to the same nick and level.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "client/features/retention/prompts/leaderboard_row_user.h"
#include "fuzz/fuzz_check.h"
#include "shared/modules/events/leaderboard_user_info.h"
#include "shared/modules/social/roleplaying.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace client = tamrows::client;
    namespace modules = tamrows::modules;
    tamrows::configs::LeaderboardUser user;
    user.id = "fuzzed";
    user.payload = std::vector<std::uint8_t>(data, data + size);

    const modules::LeaderboardUserInfo read = modules::LeaderboardUserInfo::FromPayload(std::span<const std::uint8_t>(data, size));
    const modules::LeaderboardUserInfo shown = client::LeaderboardRowUser(user);
    Check(shown.avatar != nullptr);
    Check(shown.nick == read.nick && shown.level == read.level);
    if (!read.avatar) Check(shown.avatar == client::LeaderboardDefaultAvatarBody());

    const korv::localization::LStringPtr name = client::LeaderboardRowName(shown);
    Check(name != nullptr);
    if (!shown.nick || shown.nick->empty()) {
        const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(name.get());
        Check(key != nullptr && key->SameKey(modules::Roleplaying::DefaultNameInLeaderboardsOther));
    } else {
        Check(name->Text().has_value());
    }

    const modules::LeaderboardUserInfo again = modules::LeaderboardUserInfo::FromPayload(read.ToByteArray());
    Check(again.nick == read.nick && again.level == read.level);
    return 0;
}
