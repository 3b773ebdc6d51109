#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "client/kernel/local_storage.h"
#include "client/startup/launch_parameters.h"
#include "shared/framework/core/task.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

// The client's login identity, one set for the whole process (re-initialisation keeps it): the
// device id, the launch parameters that steer the login, the profile the player picked after a
// profile conflict and the platform of the last login data built. It builds the login data the
// connection puts into every login request and restarts the client after a social sign-in.
// Main thread only.
class LogInSystem {
public:
    // What the record LastLogIn holds: the profile id of the last initialisation and the platform
    // of the login data used for it.
    struct LastProfileInfo {
        std::optional<std::string> id;
        AuthPlatform type{};
    };
    // The local-storage record "LogInSystem.LastLogIn", written at every initialisation.
    struct LastLogIn : LocalStorageData<LastLogIn, LastProfileInfo> {
        static constexpr std::string_view owner = "LogInSystem";
        static constexpr std::string_view name = "LastLogIn";
    };

    // The device id: the platform's name, "-", the device's unique identifier (see DeviceIdSource),
    // made at the first call and the same for the rest of the process.
    static const std::string& deviceId();
    // The profile chosen after a profile conflict; none until a choice.
    static const std::optional<std::string>& selectedProfileId();
    // The platform of the last login data built by Create (0 before).
    static AuthPlatform usedAuthTokenType();
    // The launch parameters read by Init (defaults before).
    static const LaunchParameters& parameters();

    // Where the device id comes from, read once at the first deviceId(): by default the platform
    // name and the engine host's unique identifier of the install (the SDK plug-ins' host; "" without
    // one). Local play installs its player's id as the whole device id, so the device's
    // profile is the local player's. Set it before the first deviceId().
    static std::function<std::string()>& DeviceIdSource();
    // Restarts the client with a reason (default: Initialization::ReInitialize).
    static std::function<void(const std::string&)>& ReInitializeSlot();

    // Once per process, at the first initialisation: reads the launch parameters (none: the
    // defaults), adds Sign in with Apple's initialisation on iPhone, logs "Waiting for login systems
    // to complete init...", awaits every task of SdkStartTasks::PreFirstInitLoadTasks(), logs "Login
    // systems ok" and hooks CheckAuthProfileChanged to every shared initialisation. A failing task
    // fails Init with its error.
    static korv::Task<void> Init();
    // The login data, first rule that applies: no launch player id: the first signed-in social kind's
    // (Facebook, Apple, Google), else Create(Device, none); a launch player id without customAuth:
    // AuthData::Direct(id); with customAuth and the Device token type: AuthData::Device(id);
    // otherwise Create(tokenType, id).
    static AuthData GetAuthData();
    // {deviceId, type, id, selectedProfileId}; remembers type as usedAuthTokenType.
    static AuthData Create(AuthPlatform type, std::optional<std::string> id);
    // Keeps the chosen profile for every later login data built by Create.
    static void SelectProfile(const std::string& id);
    // Restarts the client with the reason "social_login" (after a successful social sign-in).
    static void UpdateAndReinitialize();
    // Writes the current profile's id and usedAuthTokenType into LastLogIn; nothing without a
    // current profile.
    static void CheckAuthProfileChanged();

    // Forgets the whole identity (a new client in the same process: the client program's run and
    // tests), the slots too.
    static void Reset();
};
BOOST_DESCRIBE_STRUCT(LogInSystem::LastProfileInfo, (), (id, type))

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::LogInSystem::LastProfileInfo)
