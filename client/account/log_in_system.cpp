/*
 * Holds the process-wide login identity and builds login data from it. Init reads the launch
 * parameters and waits for the sign-in plug-ins; GetAuthData then uses those parameters to choose
 * the kind of login, and Create fills in the device id and selected profile while recording the
 * platform. After each shared initialisation that record is saved with the current profile's id.
 * All methods work on one static object, which Reset replaces with defaults.
 */
#include "client/account/log_in_system.h"

#include <exception>
#include <utility>
#include <vector>

#include "client/account/sign_in_with_apple.h"
#include "client/account/social_login.h"
#include "client/kernel/user_device_info.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/sdk_start_tasks.h"
#include "client/startup/initialization.h"
#include "engine/host/host.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client {
namespace {

// The platform's name in the device id.
std::string LoginPlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Android: return "Android";
        case DevicePlatform::IPhone: return "IPhone";
        case DevicePlatform::WindowsStore: return "WindowsStore";
        case DevicePlatform::Other: break;
    }
    // Reached for Other and for a value outside the enumeration.
    return "Standalone";
}

std::string DefaultLoginDeviceId() {
    const engine::host::Host* host = SdkHost::Current().host;
    // Without a host the id is just the platform name and the dash; with the identifier "abc" on
    // Android it is "Android-abc".
    const std::string unique = host != nullptr ? host->Device().deviceUniqueIdentifier : std::string();
    return LoginPlatformName(UserDeviceInfo::Facts().platform) + "-" + unique;
}

// The state behind the static methods. An empty deviceId means not asked for yet, and an empty
// selectedProfileId means no choice was made.
struct LoginIdentity {
    std::optional<std::string> deviceId;
    std::optional<std::string> selectedProfileId;
    AuthPlatform usedAuthTokenType{};
    LaunchParameters parameters;
    bool initStarted = false;
    std::function<std::string()> deviceIdSource = DefaultLoginDeviceId;
    std::function<void(const std::string&)> reInitialize = [](const std::string& reason) {
        Initialization::ReInitialize(reason);
    };
};

LoginIdentity& Identity() {
    // Built at first use, so it doesn't depend on the initialisation order of other static
    // objects.
    static LoginIdentity identity;
    return identity;
}

}  // namespace

const std::string& LogInSystem::deviceId() {
    LoginIdentity& identity = Identity();
    // Once stored, the id no longer follows changes to the source. An emptied source slot falls
    // back to the default instead of calling an empty function, which would throw.
    if (!identity.deviceId) identity.deviceId = identity.deviceIdSource ? identity.deviceIdSource() : DefaultLoginDeviceId();
    return *identity.deviceId;
}

const std::optional<std::string>& LogInSystem::selectedProfileId() { return Identity().selectedProfileId; }

AuthPlatform LogInSystem::usedAuthTokenType() { return Identity().usedAuthTokenType; }

const LaunchParameters& LogInSystem::parameters() { return Identity().parameters; }

std::function<std::string()>& LogInSystem::DeviceIdSource() { return Identity().deviceIdSource; }

std::function<void(const std::string&)>& LogInSystem::ReInitializeSlot() { return Identity().reInitialize; }

korv::Task<void> LogInSystem::Init() {
    LoginIdentity& identity = Identity();
    // The flag is set before the first await, so a second call made while the first is still
    // waiting returns at once and does not wait for it.
    if (identity.initStarted) co_return;
    identity.initStarted = true;
    const std::shared_ptr<LaunchParameters> launch = LaunchParameters::Get();
    identity.parameters = launch ? *launch : LaunchParameters();
    std::vector<korv::Task<>>& tasks = SdkStartTasks::PreFirstInitLoadTasks();
    // Added to the shared list before the copy below is taken, so it is awaited together with the
    // other tasks.
    if (UserDeviceInfo::Facts().platform == DevicePlatform::IPhone) tasks.push_back(SignInWithApple::Current().Init());
    korv::Logger::Current().Log("Waiting for login systems to complete init...");
    // Every task has started already; awaiting them in turn waits for all of them.
    const std::vector<korv::Task<>> waiting = tasks;
    for (const korv::Task<>& task : waiting) {
        if (task.IsValid()) co_await task;
    }
    korv::Logger::Current().Log("Login systems ok");
    // Registered only after every wait has succeeded; a task that throws leaves Init before this
    // line.
    korv::SharedInitialization::OnEachInitialization([] { CheckAuthProfileChanged(); });
}

AuthData LogInSystem::GetAuthData() {
    const LaunchParameters& launch = Identity().parameters;
    if (launch.playerId.empty()) {
        // A signed-in social account matters only when no player id was given at launch.
        if (SocialLogin* active = SocialLogin::Active()) return active->auth();
        return Create(AuthPlatform::Device, std::nullopt);
    }
    if (!launch.customAuth) return AuthData::Direct(launch.playerId);
    if (launch.tokenType == AuthPlatform::Device) return AuthData::Device(launch.playerId);
    return Create(launch.tokenType, launch.playerId);
}

AuthData LogInSystem::Create(AuthPlatform type, std::optional<std::string> id) {
    // This is where the platform for the next LastLogIn record is noted, so calling Create has an
    // effect beyond its result.
    Identity().usedAuthTokenType = type;
    AuthData data;
    data.deviceId = deviceId();
    data.authType = static_cast<std::int32_t>(type);
    data.authId = std::move(id);
    data.profileId = Identity().selectedProfileId;
    return data;
}

void LogInSystem::SelectProfile(const std::string& id) { Identity().selectedProfileId = id; }

void LogInSystem::UpdateAndReinitialize() {
    const auto& reInitialize = Identity().reInitialize;
    // An emptied slot turns the restart into a no-op.
    if (reInitialize) reInitialize("social_login");
}

void LogInSystem::CheckAuthProfileChanged() {
    const korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return;
    // Get returns a reference to the stored record, so the assignments below change it in place.
    LastProfileInfo& last = LastLogIn::Get();
    last.id = profile->id();
    last.type = Identity().usedAuthTokenType;
}

// Also clears initStarted, so Init can run again. The cached device id is destroyed, so a
// reference obtained from deviceId() must not be kept across this call.
void LogInSystem::Reset() { Identity() = LoginIdentity(); }

}  // namespace tamrows::client
