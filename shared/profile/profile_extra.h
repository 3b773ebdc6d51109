#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// Settings and one-off facts of a profile, by bit number (6 and 10 are not assigned).
enum class ProfileFlag : std::int32_t {
    PushNotificationsRequested = 0,
    MusicDisabled = 1,
    SoundDisabled = 2,
    CashSpendConfirmEnabled = 3,
    CashSpendConfirmNotified = 4,
    PushNotificationsDisabled = 5,
    RateUsShown = 7,
    GameCenterEnabled = 8,
    GooglePlayGamesEnabled = 9,
    VibrationDisabled = 11,
    ForceLowQuality = 12,
    IsNonOrganicUser = 13,
};
BOOST_DESCRIBE_ENUM(ProfileFlag, PushNotificationsRequested, MusicDisabled, SoundDisabled, CashSpendConfirmEnabled,
                    CashSpendConfirmNotified, PushNotificationsDisabled, RateUsShown, GameCenterEnabled,
                    GooglePlayGamesEnabled, VibrationDisabled, ForceLowQuality, IsNonOrganicUser)

// The profile's flags. Minimal for now: the flag bits in one stand-in word; the persisted bit
// set, one-time awards, mini-game state and the flag requests come with the profile-flags work.
class ProfileExtra : public korv::Module<ProfileExtra> {
public:
    bool HasFlag(ProfileFlag flag) const noexcept { return (flagBits >> static_cast<std::int32_t>(flag)) & 1u; }
    void SetFlag(ProfileFlag flag, bool value) noexcept {
        const std::uint32_t bit = 1u << static_cast<std::int32_t>(flag);
        flagBits = value ? flagBits | bit : flagBits & ~bit;
    }

    std::uint32_t flagBits = 0;

    BOOST_DESCRIBE_CLASS(ProfileExtra, (), (flagBits), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::ProfileExtra> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
