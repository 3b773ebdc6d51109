#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/guid.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/extended/status_module_interface.h"
#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"
#include "shared/profile/platform_store.h"

namespace tamrows {

// The account and session state of one player. Minimal for now: only what the statistics and
// telemetry events read, and the status-module interface the server profile needs (plain real
// time, no time correction, no ban). The login, the session requests and the rest of the module
// come with the session-status work.
class Status : public korv::Module<Status>, public korv::IStatusModule {
public:
    // The current connection's session information (not persisted).
    struct SessionInfo {
        std::optional<std::string> advertisingId;
        std::optional<std::string> clientVersion;
        std::optional<korv::Guid> clientSessionId;
        std::optional<korv::Guid> serverSessionId;
        std::optional<std::string> androidId;
        std::optional<std::string> idfa;
        std::optional<std::string> idfv;
        std::optional<std::string> ip;
        std::optional<std::string> deviceModel;
    };

    // Creation time of the account.
    korv::Timestamp created;
    // Number of logins so far.
    std::int32_t session = 0;
    // Platform name sent with the latest login.
    std::optional<std::string> platform;
    // Store of the device of the latest login.
    PlatformStore pstore{};
    // Test account: cheats allowed, debug log kept.
    bool cheater = false;
    // Keep the per-profile debug log.
    bool logEnabled = false;
    // BuildVersion::fullVersion at profile creation.
    std::optional<std::string> installVersion;
    // Build number of the server that last loaded the profile.
    std::int32_t serverVersion_ = 0;

    // Not persisted: the session information, when the connection has given one.
    std::shared_ptr<SessionInfo> sessionInfo;
    // Not persisted: the debug lines taken by DebugLog / DebugLogLazy (the debug-log module takes
    // them over once it exists).
    std::vector<std::string> debugLines;

    // The session information, or null.
    const SessionInfo* GetSessionInfo() const { return sessionInfo.get(); }

    // When the current profile has a Status module whose logEnabled or cheater is set, keeps the
    // text in its debug log; otherwise nothing.
    static void DebugLog(const std::string& text);
    // The same with a producer called only in that case; a null producer or produced null adds
    // nothing.
    static void DebugLogLazy(const std::function<std::optional<std::string>()>& producer);

    korv::Timestamp GetRealtime() const override;
    std::int32_t serverVersion() const override { return serverVersion_; }
    void setServerVersion(std::int32_t value) override { serverVersion_ = value; }
    void ValidateTime(korv::Timestamp&) override {}
    void Disconnected(korv::Timestamp) override {}
    void ResetLog() override { debugLines.clear(); }
    bool hasBan() const override { return false; }

    BOOST_DESCRIBE_CLASS(Status, (), (created, session, platform, pstore, cheater, logEnabled, installVersion), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Status> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("serverVersion_", "sessionInfo", "debugLines");
};
