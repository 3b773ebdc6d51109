#include "shared/profile/status_requests.h"

#include <fmt/format.h>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/extended/game_time.h"
#include "shared/framework/extended/profile.h"
#include "shared/framework/extended/zeph_entry_point.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/ab_tests.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows {

AuthData AuthData::Device(std::string id) {
    AuthData data;
    data.deviceId = std::move(id);
    data.authType = static_cast<std::int32_t>(AuthPlatform::Device);
    return data;
}

AuthData AuthData::Direct(std::string id) {
    AuthData data;
    data.authId = std::move(id);
    return data;
}

void Status::AcceptTos::Process(Status& status) {
    StatEvent event("AcceptTos");
    event.Amount(static_cast<float>(version));
    event.Send();
    status.tosVersion = version;
}

void Status::ValidateModules::Process(Status&) {
    if (!validateList) return;
    korv::Profile& profile = *korv::Profile::current();
    for (const std::string& name : *validateList) profile.GetModule(name, false).Validate();
}

void Status::QueryBasicInfo::Process(Status& status, BasicProfileInfo& response) {
    const IInventoryFacts& inventory = IInventoryFacts::Of(*korv::Profile::current());
    response.level = inventory.Level();
    response.cash = inventory.cash();
    response.money = inventory.money();
    response.lastAuth = status.lastAuth;
    response.created = status.created;
}

korv::Task<void> Status::AuthRequest::Process(Status& status, AuthResponseData& response) {
    UpdateSession(status, response);
    if (status.hasBan()) response.banInfo = status.banInfo;
    ABTests::Instance().Check(deviceInfo.deviceModel);
    CheckProfileVersion(status);
    response.transientData = std::make_shared<AuthTransientData>();
    response.serverVersion = korv::BuildVersion::fullVersion;
    response.isProd = korv::ZEPHEntryPoint::IsProductionServer;
    co_return;
}

void Status::AuthRequest::UpdateSession(Status& status, AuthResponseData& response) {
    status.timezone = ClampTimezone(timezone);
    const korv::Timestamp now = korv::GameTime::time();
    status.lastAuth = now;
    if (status.created == korv::Timestamp::Null) status.created = now;
    status.session += 1;

    auto session = std::make_shared<SessionInfo>();
    session->idfa = deviceInfo.idfa;
    session->idfv = deviceInfo.idfv;
    session->advertisingId = deviceInfo.advertisingId;
    session->androidId = deviceInfo.androidId;
    session->clientVersion = deviceInfo.clientVersion;
    session->deviceModel = deviceInfo.deviceModel;
    session->ip = std::string();
    session->clientSessionId = clientTelemetryId;
    session->serverSessionId = korv::Guid::NewGuid();
    response.serverSessionId = session->serverSessionId;
    status.sessionInfo = std::move(session);

    status.useLanguage = status.language ? status.language : defaultLanguage;
    if (country != Country::Unknown) status.loginCountry = country;
    status.platform = platform;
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
    if (profile && lastId != profile->id()) {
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
    if (version == 0 || version == status.profileVersion) return;
    if (!korv::BuildVersion::Cheats && version < status.profileVersion) {
        throw korv::SharedLogicException(
            korv::ErrorType::UpdateRequired,
            fmt::format("Profile downgrade not allowed, client update requried (server {} profile {})", version,
                        status.profileVersion));
    }
    status.profileVersion = version;
}

}  // namespace tamrows
