#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/status_module_interface.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

namespace tamrows {

// The kind of a login identity; 0 is a direct login by player id.
enum class AuthPlatform : std::int32_t {
    Device = 1,
    Googleplay = 2,
    Gamecenter = 3,
    Facebook = 4,
    Account = 5,
};
BOOST_DESCRIBE_ENUM(AuthPlatform, Device, Googleplay, Gamecenter, Facebook, Account)

// A ban that arrived with the stored profile: in force until `expiration`.
struct BanInfo {
    korv::Timestamp expiration;
    std::optional<std::string> comment;
    BOOST_DESCRIBE_CLASS(BanInfo, (), (expiration, comment), (), ())
};

// The account and session state of one player: creation and login times, sessions, store,
// platform, languages and countries, accepted terms, the test-account and debug-log flags, the
// build and profile versions seen, the developer clock offset and frozen time, a ban, the
// attribution source and the current connection's session information. Implements the server
// profile's status-module interface. Runs on the profile's thread.
class Status : public korv::Module<Status>, public korv::IStatusModule {
public:
    // The timezone a login may store is clamped to plus or minus this bound.
    static constexpr std::int32_t kTimezoneBoundHours = 12;

    // The current connection's session information (not persisted).
    struct SessionInfo {
        std::optional<std::string> advertisingId;
        std::optional<std::string> clientVersion;
        korv::Guid clientSessionId;
        korv::Guid serverSessionId;
        std::optional<std::string> androidId;
        std::optional<std::string> idfa;
        std::optional<std::string> idfv;
        std::optional<std::string> ip;
        std::optional<std::string> deviceModel;
        BOOST_DESCRIBE_CLASS(SessionInfo, (),
                             (advertisingId, clientVersion, clientSessionId, serverSessionId, androidId, idfa, idfv, ip,
                              deviceModel),
                             (), ())
    };

    // Requests of the module; defined in status_requests.h and status_reporting.h.
    class Ping;
    class UpdateSettings;
    class AcceptTos;
    class SetMediaSource;
    class ValidateModules;
    class AuthRequest;
    class QueryBasicInfo;
    class DeleteUserAccount;
    class GenerateUploadFileLink;
    class ReportException;
    class SendInstall;
    class SendEvent;
    class SendAdsMetrics;
    class PerformanceMetrics;
    // Defined with the update actions in the configuration model (it awards).
    class ClaimUpdateRewards;

    // The file ids of the update actions of the loaded configuration, in their order; none while
    // no update actions are loaded. Installed by the configuration model's registration.
    using UpdateActionsSource = std::function<std::optional<std::vector<korv::FileId>>()>;
    // Installs (or with an empty function removes) the source. The start-up thread, before any
    // request.
    static void SetUpdateActionsSource(UpdateActionsSource source);
    // The installed source's answer; none without a source.
    static std::optional<std::vector<korv::FileId>> CurrentUpdateActions();

    korv::Timestamp created;
    korv::Timestamp lastAuth;
    std::int32_t session = 0;
    std::optional<std::string> platform;
    PlatformStore pstore{};
    // Chosen by the player; null until chosen.
    std::optional<std::string> language;
    // `language`, or the login's default language while `language` is null.
    std::optional<std::string> useLanguage;
    Country loginCountry = Country::Unknown;
    Country geoCountry = Country::Unknown;
    std::int32_t tosVersion = 0;
    // Test account: cheats allowed, time not clamped, debug log kept.
    bool cheater = false;
    bool logEnabled = false;
    std::optional<std::string> installVersion;
    // Build number of the server that last loaded the profile (stamped by the server profile, so a
    // new build re-initialises the stored profile once).
    std::int32_t serverVersion = 0;
    // Offset from UTC, within plus or minus 12 hours.
    korv::Duration timezone;
    std::int32_t clientVersion = 0;
    std::int32_t lastAwardedServerVersion = 0;
    // Developer cheat: offset added to the real clock.
    korv::Duration timeDiff;
    // Developer cheat: when set, the profile's clock stands still here.
    korv::Timestamp frozenTime;
    std::int32_t profileVersion = 0;
    std::shared_ptr<BanInfo> banInfo;
    korv::BuildVersion::Build currentBuild{};
    std::optional<std::string> mediaSource;
    std::vector<korv::FileId> updateAppActions;

    // Not persisted: the session information, when the connection has given one.
    mutable std::shared_ptr<SessionInfo> sessionInfo;
    // Not persisted: the debug lines taken by DebugLog / DebugLogLazy in this request.
    std::vector<std::string> debugLines;

    // The session information: the cached one, else (on a server profile whose connection carries
    // user data) the one the login stored in the session data, cached; else null.
    const SessionInfo* GetSessionInfo() const;
    // Timestamp::Now() minus `created`.
    korv::Duration lifetime() const;

    // When the current profile has a Status module whose logEnabled or cheater is set, keeps the
    // text in its debug log; otherwise nothing.
    static void DebugLog(const std::string& text);
    // DebugLog of "[ERROR] " + text.
    static void DebugLogError(const std::string& text);
    // The same with a producer called only in that case; a null producer or produced null adds
    // nothing.
    static void DebugLogLazy(const std::function<std::optional<std::string>()>& producer);
    // Unknown for null or empty text, else the Country whose name matches ignoring case, or Unknown.
    static Country ParseCountry(const std::optional<std::string>& text);
    // The store's name in statistics ("Google Play", ...); "Unknown" for 0 and combinations.
    static std::string StoreName(PlatformStore store);
    // The timezone clamped to plus or minus 12 hours.
    static korv::Duration ClampTimezone(korv::Duration timezone);

    // `frozenTime` when set, else the real clock plus `timeDiff`.
    korv::Timestamp GetRealtime() const override;
    std::int32_t GetServerVersion() const override { return serverVersion; }
    void SetServerVersion(std::int32_t value) override { serverVersion = value; }
    // Nothing for a test account; else keeps the time within [real - 10 s, real + 5 s].
    void ValidateTime(korv::Timestamp& time) override;
    // Sends the global "Session"/"SessionEnd" event with the last request's time.
    void Disconnected(korv::Timestamp lastRequestTime) override;
    // Clears this request's debug lines and the debug-log module.
    void ResetLog() override;
    // A ban is present and has not expired.
    bool hasBan() const override;

    // True when the client build is newer than the one last claimed for and the server build
    // newer than the one last awarded; otherwise true when some loaded update action is not listed
    // in `updateAppActions`; else false.
    bool CanClaimUpdateRewards(std::int32_t client) const;

    // At profile creation: `created`, `installVersion`, `lastAwardedServerVersion`, and every
    // loaded update action listed as run (a new profile never runs them).
    void ServerCreate() override;
    // After loading: drops the listed update actions that the loaded configuration no longer has;
    // keeps the list while no update actions are loaded.
    void Validate() override;

    BOOST_DESCRIBE_CLASS(Status, (), (created, lastAuth, session, platform, pstore, language, useLanguage, loginCountry,
                                      geoCountry, tosVersion, cheater, logEnabled, installVersion, serverVersion, timezone,
                                      clientVersion, lastAwardedServerVersion, timeDiff, frozenTime, profileVersion, banInfo,
                                      currentBuild, mediaSource, updateAppActions),
                         (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Status::SessionInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Status> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("sessionInfo", "debugLines");
};

// Marks a request class of the Status module as shared-serializable with public setters.
#define TAMROWS_STATUS_REQUEST_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::Status::Name)
