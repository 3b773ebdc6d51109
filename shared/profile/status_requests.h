#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/contracts/billing_payments.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/response.h"
#include "shared/profile/status.h"

// The login request with its records, and the small session requests of the Status module.
namespace tamrows {

// The identities of a login.
struct AuthData {
    std::optional<std::string> deviceId;
    std::int32_t authType = 0;
    // The social or account identity, or the player id of a direct login.
    std::optional<std::string> authId;
    // The profile chosen after a profile conflict, else null.
    std::optional<std::string> profileId;

    // {deviceId = id, authType = Device}.
    static AuthData Device(std::string id);
    // {authType = 0, authId = id}.
    static AuthData Direct(std::string id);

    BOOST_DESCRIBE_CLASS(AuthData, (), (deviceId, authType, authId, profileId), (), ())
};

// What the client reports of its device at login.
struct DeviceInfo {
    std::optional<std::string> deviceModel, deviceName;
    std::int32_t deviceType = 0;
    std::optional<std::string> graphicsDeviceName;
    std::int32_t graphicsMemorySize = 0;
    std::optional<std::string> operatingSystem;
    std::int32_t systemMemorySize = 0, processorFrequency = 0, processorCount = 0;
    std::optional<std::string> processorType;
    std::int32_t screenWidth = 0, screenHeight = 0, networkReachibility = 0;
    std::optional<std::string> ip;
    PlatformStore store{};
    std::optional<std::string> clientVersion, advertisingId, idfa, idfv, androidId, deviceManufacturer,
        operatingSystemVersion, appsflyerId, firebaseId, deviceAvailableForAds, boardManufacturer, boardModel;

    BOOST_DESCRIBE_CLASS(DeviceInfo, (),
                          (deviceModel, deviceName, deviceType, graphicsDeviceName, graphicsMemorySize, operatingSystem,
                           systemMemorySize, processorFrequency, processorCount, processorType, screenWidth, screenHeight,
                           networkReachibility, ip, store, clientVersion, advertisingId, idfa, idfv, androidId,
                           deviceManufacturer, operatingSystemVersion, appsflyerId, firebaseId, deviceAvailableForAds,
                           boardManufacturer, boardModel), (), ())
};

// A profile's basic facts, shown when the player chooses between profiles.
struct BasicProfileInfo : korv::Response {
    std::int32_t level = 0;
    std::optional<std::string> nick;
    std::int32_t cash = 0, money = 0;
    // The player's character (the avatar module's body and clothes, a configs::AvatarBody); empty
    // without one.
    korv::AnyObjectWrapper avatar;
    korv::Timestamp lastAuth, created;
    BOOST_DESCRIBE_CLASS(BasicProfileInfo, (korv::Response), (level, nick, cash, money, avatar, lastAuth, created), (), ())
};

// One profile a login's identities lead to.
struct ProfileConflict {
    AuthPlatform platform = AuthPlatform::Device;
    std::optional<std::string> id;
    std::int32_t level = 0;
    // Carries the profile's BasicProfileInfo.
    korv::AnyObjectWrapper info;
    BOOST_DESCRIBE_CLASS(ProfileConflict, (), (platform, id, level, info), (), ())
};

// Session data the client needs once: news and admin offers for the login's store, both lists
// created empty. Their entries are the global documents' client forms (ClientNews,
// ClientAdminOffer), which sit above this layer: each is held typed in a wrapper by the login step
// that fills the lists and written as its document; a reader takes them with TryGetPtr.
struct AuthTransientData {
    std::vector<korv::AnyObjectWrapper> news;
    std::vector<korv::AnyObjectWrapper> offers;
    BOOST_DESCRIBE_CLASS(AuthTransientData, (), (news, offers), (), ())
};

// The login answer.
struct AuthResponseData : korv::Response {
    quarnel::billing::SubscriptionStatus prevSubState{};
    // Set only when the identities lead to two profiles.
    std::optional<std::vector<ProfileConflict>> profileConflict;
    std::shared_ptr<AuthTransientData> transientData;
    std::optional<std::string> serverVersion;
    std::shared_ptr<BanInfo> banInfo;
    std::int32_t softMinVersion = 0;
    std::optional<std::string> chJwt;
    bool isProd = false;
    korv::Guid serverSessionId;
    BOOST_DESCRIBE_CLASS(AuthResponseData, (korv::Response),
                          (prevSubState, profileConflict, transientData, serverVersion, banInfo, softMinVersion, chJwt,
                           isProd, serverSessionId), (), ())
};

// Keeps the connection alive; does nothing.
class Status::Ping : public korv::Module<Status>::Request<> {
public:
    void Process(Status&) override {}
    BOOST_DESCRIBE_CLASS(Ping, (korv::Module<Status>::Request<>), (), (), ())
};

// The player chooses a language.
class Status::UpdateSettings : public korv::Module<Status>::Request<> {
public:
    std::optional<std::string> lang;
    void Process(Status& status) override { status.language = lang; }
    BOOST_DESCRIBE_CLASS(UpdateSettings, (korv::Module<Status>::Request<>), (lang), (), ())
};

// The player accepts a terms-of-service version; sends "AcceptTos".
class Status::AcceptTos : public korv::Module<Status>::Request<> {
public:
    std::int32_t version = 0;
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(AcceptTos, (korv::Module<Status>::Request<>), (version), (), ())
};

// Stores the attribution media source.
class Status::SetMediaSource : public korv::Module<Status>::Request<> {
public:
    std::optional<std::string> source;
    void Process(Status& status) override { status.mediaSource = source; }
    BOOST_DESCRIBE_CLASS(SetMediaSource, (korv::Module<Status>::Request<>), (source), (), ())
};

// Runs Validate() of each named module, in order, taken for writing.
class Status::ValidateModules : public korv::Module<Status>::Request<> {
public:
    std::optional<std::vector<std::string>> validateList;
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(ValidateModules, (korv::Module<Status>::Request<>), (validateList), (), ())
};

// The session start: run once per connection, before any other request, with route service
// "Auth". Updates the session state and answers the server's facts for this session; the steps
// of higher modules run at their places through LoginSteps (login_steps.h).
class Status::AuthRequest : public korv::Module<Status>::AsyncRequest<AuthResponseData> {
public:
    AuthData auth;
    // The client asks for a test account (honoured in developer builds only).
    bool cheater = false;
    korv::Duration timezone;
    std::optional<std::string> platform;
    DeviceInfo deviceInfo;
    korv::SlotMap<std::string, std::string> deepLinkParameters;
    std::optional<std::string> defaultLanguage = std::string("English");
    // The player id this device last logged in with.
    std::optional<std::string> lastId;
    Country country = Country::Unknown;
    Country geoCountry = Country::Unknown;
    korv::Guid clientTelemetryId;

    std::string service() const override { return "Auth"; }
    // Client side: the base success handling with the answer's profile data detached; the login
    // flow loads the profile (first login) or applies it (reconnection) itself, so the modules
    // hear of the login's data once, and not before the profile is loaded.
    void Success(const korv::SharedMessage& answer) override;
    korv::Task<void> Process(Status& status, AuthResponseData& response) override;

    BOOST_DESCRIBE_CLASS(AuthRequest, (korv::Module<Status>::AsyncRequest<AuthResponseData>),
                         (auth, cheater, timezone, platform, deviceInfo, deepLinkParameters, defaultLanguage, lastId,
                          country, geoCountry, clientTelemetryId),
                         (), ())

    // The application identifier put into the partner edition's session token.
    static constexpr const char* kPartnerAppId = "tamrows";

private:
    // The session information of this connection, from the device report, with a new server id.
    std::shared_ptr<SessionInfo> NewSessionInfo() const;
    // Languages, countries, store, edition, test flag and the session statistics, in login order.
    void UpdateSession(Status& status);
    // The deep-link statistics that leave with the request.
    void SendDeepLinkEvent() const;
    // The SDK statistics that leave with the request.
    void SendSdkEvents() const;
    // The host's token over {"player_id", "iat", "app"} (partner edition).
    static std::string PartnerSessionToken(const std::string& playerId);
    // The profile data version check; fails outside developer builds on a downgrade.
    static void CheckProfileVersion(Status& status);
};

// The profile's basic facts: level, money, cash, login and creation times.
class Status::QueryBasicInfo : public korv::Module<Status>::Request<BasicProfileInfo> {
public:
    void Process(Status& status, BasicProfileInfo& response) override;
    BOOST_DESCRIBE_CLASS(QueryBasicInfo, (korv::Module<Status>::Request<BasicProfileInfo>), (), (), ())
};

// Partner edition: erases the current profile through the host's profile cleaner; other
// editions: nothing.
class Status::DeleteUserAccount : public korv::Module<Status>::AsyncRequest<korv::VoidResponse> {
public:
    korv::Task<void> Process(Status& status, korv::VoidResponse& response) override;
    BOOST_DESCRIBE_CLASS(DeleteUserAccount, (korv::Module<Status>::AsyncRequest<korv::VoidResponse>), (), (), ())
};

// Links for uploading the support log.
struct UploadFileLinkResponse : korv::Response {
    std::optional<std::string> uploadUrl, linkUrl;
    BOOST_DESCRIBE_CLASS(UploadFileLinkResponse, (korv::Response), (uploadUrl, linkUrl), (), ())
};

// Asks the host's file-link service for an upload and a download link; a failure there is logged
// and the links stay unset.
class Status::GenerateUploadFileLink : public korv::Module<Status>::AsyncRequest<UploadFileLinkResponse> {
public:
    korv::Task<void> Process(Status& status, UploadFileLinkResponse& response) override;
    BOOST_DESCRIBE_CLASS(GenerateUploadFileLink, (korv::Module<Status>::AsyncRequest<UploadFileLinkResponse>), (), (),
                         ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::UploadFileLinkResponse> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::AuthData> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::DeviceInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::BasicProfileInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::ProfileConflict> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::AuthTransientData> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::AuthResponseData> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::BanInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
TAMROWS_STATUS_REQUEST_TRAITS(Ping)
TAMROWS_STATUS_REQUEST_TRAITS(UpdateSettings)
TAMROWS_STATUS_REQUEST_TRAITS(AcceptTos)
TAMROWS_STATUS_REQUEST_TRAITS(SetMediaSource)
TAMROWS_STATUS_REQUEST_TRAITS(ValidateModules)
TAMROWS_STATUS_REQUEST_TRAITS(AuthRequest)
TAMROWS_STATUS_REQUEST_TRAITS(QueryBasicInfo)
TAMROWS_STATUS_REQUEST_TRAITS(DeleteUserAccount)
TAMROWS_STATUS_REQUEST_TRAITS(GenerateUploadFileLink)
