#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/runtime/profile_meta_info.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"
#include "shared/profile/status.h"

namespace tamrows {

// The latest login as the host's profile search sees it.
struct TamrowsMetaLastLoginInfo {
    korv::Timestamp time;
    std::optional<std::string> deviceModel;
    std::optional<std::string> language;
    std::optional<std::string> ip;
    BOOST_DESCRIBE_CLASS(TamrowsMetaLastLoginInfo, (), (time, deviceModel, language, ip), (), ())
};

// The game's searchable summary of a profile, kept by the server profile beside the modules and
// stored as text with the profile whenever it is stale: the player's level and nick, the creation
// time and the latest login. Built at every login; the profile's thread.
class TamrowsMetaInfo : public korv::ProfileMetaInfo {
public:
    // An empty summary with an empty login record.
    TamrowsMetaInfo();
    // The summary of a login on the current profile: the login record holds the current Status's
    // lastAuth and useLanguage, the request's device model and, on a server profile, the
    // connection's address; `created` is the Status's.
    explicit TamrowsMetaInfo(const Status::AuthRequest& request);

    std::int32_t level = 0;
    std::optional<std::string> nick;
    korv::Timestamp created;
    std::shared_ptr<TamrowsMetaLastLoginInfo> info;

    // The base update, then the current level and nick.
    void Update() override;
    // Stale when marked so, or when the level or the nick differs from the current one.
    bool IsStale() override;

    BOOST_DESCRIBE_CLASS(TamrowsMetaInfo, (), (level, nick, created, info), (), ())

private:
    static std::int32_t CurrentLevel();
    static std::optional<std::string> CurrentNick();
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::TamrowsMetaLastLoginInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::TamrowsMetaInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
