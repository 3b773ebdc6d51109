/*
 * Checks the player record stored with a leaderboard entry: it is gathered from the current
 * profile's modules, written as a BSON document and read back. One test covers the full round
 * trip, the other a payload that cannot be read.
 */
#include "shared/modules/events/leaderboard_user_info.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/events/tests/support/game_events_world.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::modules {
namespace {

using configs::AvatarBody;

// The element names of a stored document, in order.
std::vector<std::string> ElementNames(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> names;
    bson_t document;
    // The document refers to the given bytes without copying them, so they must outlive it. Bytes
    // that do not form a document of this size give an empty list.
    if (!bson_init_static(&document, bytes.data(), bytes.size())) return names;
    bson_iter_t it;
    if (bson_iter_init(&it, &document)) {
        while (bson_iter_next(&it)) names.emplace_back(bson_iter_key(&it));
    }
    return names;
}

TEST(LeaderboardUserInfoTest, ThePlayersNickLevelAndAvatarAreStoredUnderTheirNames) {
    testing::GameEventsWorld world;
    auto& roleplaying = world.profile->GetModule<Roleplaying>(false);
    roleplaying.nick = "Ann";
    roleplaying.character = std::make_shared<AvatarBody>(AvatarBody::Gender::Male, AvatarBody::Modification::Black);
    // The level comes from the inventory, while nick and avatar come from the role-playing module.
    world.inventory().level = 7;

    const std::vector<std::uint8_t> bytes = LeaderboardUserInfo::CurrentPlayer().ToByteArray();
    // The names are read from the bytes themselves: a round trip alone would still pass if writer
    // and reader both changed a name.
    EXPECT_EQ(ElementNames(bytes), (std::vector<std::string>{"nick", "level", "avatar"}));
    const LeaderboardUserInfo read = LeaderboardUserInfo::FromPayload(bytes);
    EXPECT_EQ(read.nick, std::optional<std::string>("Ann"));
    EXPECT_EQ(read.level, 7);
    ASSERT_NE(read.avatar, nullptr);
    EXPECT_EQ(read.avatar->type, AvatarBody::Gender::Male);
    EXPECT_EQ(read.avatar->modification, AvatarBody::Modification::Black);
}

TEST(LeaderboardUserInfoTest, ADamagedPayloadGivesAnEmptyRecordAndAWarning) {
    auto logger = std::make_shared<configs::testing::RecordingLogger>();
    korv::Logger::SetCurrent(logger);
    const std::vector<std::uint8_t> damaged = {0x20, 0x00, 0x00, 0x00, 0x02, 'n', 'i', 'c', 'k', 0x00, 0xFF};
    // Damage does not throw to the caller; the reader gets default values and the cause goes to
    // the log.
    const LeaderboardUserInfo read = LeaderboardUserInfo::FromPayload(damaged);
    korv::Logger::SetCurrent(nullptr);  // the console stub, as before
    EXPECT_EQ(read.nick, std::nullopt);
    EXPECT_EQ(read.level, 0);
    EXPECT_EQ(read.avatar, nullptr);
    ASSERT_EQ(logger->warnings.size(), 1u);
    // Searching backwards from position 0 tests the prefix alone, so the reason after it may vary.
    EXPECT_EQ(logger->warnings[0].rfind("Error while loading user info from leaderboard: ", 0), 0u) << logger->warnings[0];
}

}  // namespace
}  // namespace tamrows::modules
