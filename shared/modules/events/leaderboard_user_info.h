#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"

namespace tamrows::modules {

// The player's public record stored with every leaderboard entry: the nick, the level and the
// avatar. One BSON document whose elements are named after the members; a member the serializer
// need not write is left out.
class LeaderboardUserInfo {
public:
    std::optional<std::string> nick;
    std::int32_t level = 0;
    std::shared_ptr<configs::AvatarBody> avatar;

    // The current profile's record, read from its Roleplaying and Inventory modules without
    // changing them. The profile's thread.
    static LeaderboardUserInfo CurrentPlayer();
    // The BSON bytes of the record.
    std::vector<std::uint8_t> ToByteArray() const;
    // The record read back from a leaderboard entry's payload; on any error logs the warning "Error
    // while loading user info from leaderboard: " and the error's message and answers an empty
    // record, so one bad entry never breaks a leaderboard view.
    static LeaderboardUserInfo FromPayload(std::span<const std::uint8_t> payload);

    BOOST_DESCRIBE_CLASS(LeaderboardUserInfo, (), (nick, level, avatar), (), ())
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::LeaderboardUserInfo)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::LeaderboardUserInfo)
