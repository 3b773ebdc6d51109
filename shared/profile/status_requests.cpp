/*
 * Carries out the Status requests that change the account, answer queries or log a player in. The
 * login is the centre: AuthRequest::Process renews the session fields in Status, stores the
 * connection's session information, and runs the LoginSteps between its own helpers, each step
 * receiving the same status, request and response. Its order matters, because later steps read
 * what earlier ones wrote. The other requests are short and independent of each other, and several
 * rely on a current profile being set.
 */
#include "shared/profile/status_requests.h"

#include <boost/describe/enumerators.hpp>
#include <boost/json.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/host_contract.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/ab_tests.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/player_nick.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/tamrows_meta_info.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/profile/telemetry.h"

namespace tamrows {
namespace {

// The enumerator name of a country ("Unknown" for a value without one).
std::string CountryName(Country country) {
    // Stays in place when no enumerator matches, so the caller gets a usable name for any value.
    std::string name = "Unknown";
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Country>>([&](auto member) {
        if (member.value == country) name = member.name;
    });
    return name;
}

}  // namespace

// Fills deviceId and leaves authId alone, the reverse of Direct; authType becomes 1, the value of
// AuthPlatform::Device.
AuthData AuthData::Device(std::string id) {
    AuthData data;
    data.deviceId = std::move(id);
    data.authType = static_cast<std::int32_t>(AuthPlatform::Device);
    return data;
}

// Leaves authType at its default, as no AuthPlatform enumerator stands for a login by player id.
AuthData AuthData::Direct(std::string id) {
    AuthData data;
    data.authId = std::move(id);
    return data;
}

void Status::AcceptTos::Process(Status& status) {
    StatEvent event("AcceptTos");
    event.Amount(static_cast<float>(version));
    event.Send();
    // Stored without comparing it to the previous value, so accepting version 2 after version 3
    // leaves 2.
    status.tosVersion = version;
}

void Status::ValidateModules::Process(Status&) {
    // A null list means nothing to validate. Names are handled in list order, and one listed twice
    // is validated twice.
    if (!validateList) return;
    korv::Profile& profile = *korv::Profile::current();
    for (const std::string& name : *validateList) profile.GetModule(name, false).Validate();
}

// The answer mixes three sources: level and balances from the current profile's inventory, nick
// and avatar from PlayerNick, and the two times from Status.
void Status::QueryBasicInfo::Process(Status& status, BasicProfileInfo& response) {
    const IInventoryFacts& inventory = IInventoryFacts::Of(*korv::Profile::current());
    response.level = inventory.Level();
    response.nick = PlayerNick::Current();
    response.avatar = PlayerNick::Character();
    response.cash = inventory.cash();
    response.money = inventory.money();
    response.lastAuth = status.lastAuth;
    response.created = status.created;
}

korv::Task<void> Status::DeleteUserAccount::Process(Status&, korv::VoidResponse&) {
    // Outside the Chinese build the request completes normally and erases nothing.
    if (!korv::BuildVersion::Chinese) co_return;
    auto cleaner = korv::SharedLogicBase::ContextService<korv::IProfileCleaner>();
    co_await cleaner->EraseProfile(korv::Profile::current()->id(), korv::CancellationToken());
}

korv::Task<void> Status::GenerateUploadFileLink::Process(Status&, UploadFileLinkResponse& response) {
    // A failure is logged and not passed on, so the request itself still succeeds. Both links are
    // assigned after the awaited call has returned the pair, so a failed call sets neither.
    try {
        auto links = korv::SharedLogicBase::ContextService<korv::IS3FileLifetimeManager>();
        auto [upload, download] = co_await links->GenerateUploadAndDownloadFileLinks(korv::CancellationToken());
        response.uploadUrl = std::move(upload);
        response.linkUrl = std::move(download);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[Status] Upload link failed: ") + error.what());
    }
}

// Works on a copy because the incoming message is const; the base class then handles the answer
// with its profile data removed.
void Status::AuthRequest::Success(const korv::SharedMessage& answer) {
    korv::SharedMessage withoutProfile = answer;
    withoutProfile.ProfileData = nullptr;
    korv::Module<Status>::AsyncRequest<AuthResponseData>::Success(withoutProfile);
}

korv::Task<void> Status::AuthRequest::Process(Status& status, AuthResponseData& response) {
    // An offset of +15 hours is stored as +12, one of -15 as -12.
    status.timezone = ClampTimezone(timezone);
    // Both read the previous login time, so they run before it is renewed.
    co_await LoginSteps::Run(LoginStep::ComebackCheck, status, *this, response);
    co_await LoginSteps::Run(LoginStep::LeaderboardTierFallback, status, *this, response);
    const korv::Timestamp now = korv::GameTime::time();
    status.lastAuth = now;
    // A creation time that is already set is kept, so repeated logins do not move it.
    if (status.created == korv::Timestamp::Null) status.created = now;
    status.session += 1;

    std::shared_ptr<SessionInfo> session = NewSessionInfo();
    response.serverSessionId = session->serverSessionId;
    korv::Profile* profile = korv::Profile::current();
    auto* server = profile && profile->IsServer() ? static_cast<korv::ServerProfile*>(profile) : nullptr;
    // Without a server profile that has connection information, the session keeps its empty ip and
    // nothing is written to the session data.
    if (server && server->sessionInfo()) {
        session->ip = server->sessionInfo()->Ip;
        deviceInfo.ip = server->sessionInfo()->Ip;
        auto sessionData = korv::SharedLogicBase::ContextService<korv::ISessionData>();
        // Stored under the profile id so that GetSessionInfo can restore the session later, when
        // the cached pointer is gone. The ip must be filled in before this, or the stored text
        // would lack it.
        co_await sessionData->SetUserData(profile->id(), korv::Serialization::Serialize(*session));
    }
    // The pointer is moved away here, so whatever needs the local session has to come earlier.
    status.sessionInfo = std::move(session);

    UpdateSession(status);
    // A ban is reported but does not end the login; the steps below still run.
    if (status.hasBan()) response.banInfo = status.banInfo;
    co_await LoginSteps::Run(LoginStep::PaymentSessionChecks, status, *this, response);
    co_await LoginSteps::Run(LoginStep::MailCheck, status, *this, response);
    ABTests::Instance().Check(deviceInfo.deviceModel);
    co_await LoginSteps::Run(LoginStep::NewPlayerExperience, status, *this, response);
    // May throw, in which case the migration and all later steps are skipped.
    CheckProfileVersion(status);
    co_await LoginSteps::Run(LoginStep::HomeSceneMigration, status, *this, response);
    co_await LoginSteps::Run(LoginStep::ObjectsRespawn, status, *this, response);
    co_await LoginSteps::Run(LoginStep::OrderboardValidation, status, *this, response);
    SendDeepLinkEvent();
    co_await LoginSteps::Run(LoginStep::MailCompensations, status, *this, response);
    SendSdkEvents();
    // Created before the TransientData step, which thus receives a response that already holds the
    // object.
    response.transientData = std::make_shared<AuthTransientData>();
    co_await LoginSteps::Run(LoginStep::TransientData, status, *this, response);
    response.serverVersion = korv::BuildVersion::fullVersion;
    co_await LoginSteps::Run(LoginStep::SoftMinVersion, status, *this, response);
    // Built from the request late in the login, after deviceInfo.ip has been taken from the
    // connection.
    profile->SetMetaInfo(std::make_shared<TamrowsMetaInfo>(*this));
    response.isProd = korv::ZEPHEntryPoint::IsProductionServer;
    if (korv::BuildVersion::Chinese && server) response.chJwt = PartnerSessionToken(profile->id());
}

std::shared_ptr<Status::SessionInfo> Status::AuthRequest::NewSessionInfo() const {
    auto session = std::make_shared<SessionInfo>();
    session->idfa = deviceInfo.idfa;
    session->idfv = deviceInfo.idfv;
    session->advertisingId = deviceInfo.advertisingId;
    session->androidId = deviceInfo.androidId;
    session->clientVersion = deviceInfo.clientVersion;
    session->deviceModel = deviceInfo.deviceModel;
    session->ip = std::string();
    session->clientSessionId = clientTelemetryId;
    // A new id for every login, whereas the client's session id is taken from the request.
    session->serverSessionId = korv::Guid::NewGuid();
    return session;
}

void Status::AuthRequest::SendDeepLinkEvent() const {
    if (deepLinkParameters.empty()) return;
    boost::json::object info;
    for (const auto& [key, value] : deepLinkParameters) info[key] = value;
    StatEvent event("DeeplinkEntry");
    event.Field("info", boost::json::serialize(info));
    event.Send();
}

void Status::AuthRequest::SendSdkEvents() const {
    // A missing id and an empty one both suppress the event. The two ids are checked separately,
    // so a login can send none, one or both.
    if (deviceInfo.appsflyerId && !deviceInfo.appsflyerId->empty()) {
        StatEvent event("Marketing", "appsflyer_sdk_initiated", true, 1);
        event.Field("appsflyer_id", deviceInfo.appsflyerId);
        event.Send();
    }
    if (deviceInfo.firebaseId && !deviceInfo.firebaseId->empty()) {
        StatEvent event("Marketing", "firebase_sdk_initiated", true, 1);
        event.Field("firebase_id", deviceInfo.firebaseId);
        event.Send();
    }
}

std::string Status::AuthRequest::PartnerSessionToken(const std::string& playerId) {
    auto generator = korv::SharedLogicBase::ContextService<korv::ITokenGenerator>();
    boost::json::object payload;
    payload["player_id"] = playerId;
    payload["iat"] = korv::GameTime::realtime().value;
    payload["app"] = kPartnerAppId;
    return generator->GenerateToken(boost::json::serialize(payload));
}

void Status::AuthRequest::UpdateSession(Status& status) {
    TelemetryEvent("serverSession", true).Send();
    TelemetryEvent("auth", false).P("country", CountryName(country)).Send();

    // The player's own choice wins; the login's default applies while none is made, and the result
    // is null if both are.
    status.useLanguage = status.language ? status.language : defaultLanguage;
    if (country != Country::Unknown) status.loginCountry = country;
    status.platform = platform;
    // Runs after loginCountry is renewed, since that is the fallback. If the request has both
    // countries Unknown, loginCountry keeps its earlier value and geoCountry takes it over.
    status.geoCountry = geoCountry != Country::Unknown ? geoCountry : status.loginCountry;
    status.pstore = deviceInfo.store;
    status.currentBuild = korv::BuildVersion::Chinese ? korv::BuildVersion::Build::China : korv::BuildVersion::Build::Global;
    // A login never clears the test-account flag.
    if (korv::BuildVersion::Cheats) status.cheater = status.cheater || cheater;

    TamrowsSharedLogic& shared = TamrowsSharedLogic::Instance();
    StatEvent start("Session", "SessionStart", false, 1);
    start.DetailSingle(korv::Serialization::ToJsonString(deviceInfo));
    shared.SendGlobalStat(start);
    StatEvent activity("Marketing", "activity", true, 1);
    activity.Field("activity_start", korv::Timestamp::Now());
    shared.SendGlobalStat(activity);

    korv::Profile* profile = korv::Profile::current();
    // Sent when the id the client last used differs from this profile's, so a repeated login with
    // the same id skips it.
    if (profile && lastId != profile->id()) {
        // The cheats build takes precedence: it reports "dev" even when the request's cheater flag
        // is set. Otherwise that flag selects "test" over "prod".
        const char* environment = korv::BuildVersion::Cheats ? "dev" : cheater ? "test" : "prod";
        StatEvent iam("Marketing", "iam", true, 2);
        iam.Field("device_category", "mobile")
            .Field("mobile_device_model", deviceInfo.deviceModel)
            .Field("mobile_device_manufacturer", deviceInfo.deviceManufacturer)
            .Field("os_name", deviceInfo.operatingSystem)
            .Field("os_version", deviceInfo.operatingSystemVersion)
            .Field("app_client_version", deviceInfo.clientVersion)
            .Field("client_app_environment", environment)
            .Field("store", StoreName(deviceInfo.store))
            .Field("media_source", status.mediaSource);
        shared.SendGlobalStat(iam);
    }
}

void Status::AuthRequest::CheckProfileVersion(Status& status) {
    const std::int32_t version = korv::BuildVersion::profileVersion;
    // A build version of 0 turns the check off and leaves the stored version as it is.
    if (version == 0 || version == status.profileVersion) return;
    // With server version 7 and profile version 9 the login fails with UpdateRequired. A cheats
    // build accepts the downgrade and stores 7; with server 9 and profile 7, either build stores
    // 9.
    if (!korv::BuildVersion::Cheats && version < status.profileVersion) {
        throw korv::SharedLogicException(
            korv::ErrorType::UpdateRequired,
            fmt::format("Profile downgrade not allowed, client update requried (server {} profile {})", version,
                        status.profileVersion));
    }
    status.profileVersion = version;
}

}  // namespace tamrows
