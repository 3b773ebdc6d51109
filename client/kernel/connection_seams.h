#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/task.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"
#include "shared/runtime/request_base.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

// What the connection's login takes from systems outside the kernel (the login system, deep links,
// the device, the ads controller, the profile-conflict screen). Each empty function keeps its
// neutral default, given beside it. Install at start-up; main thread only.
struct ConnectionSeams {
    // The login data (default: an empty record carrying the selected profile id).
    std::function<AuthData()> authData;
    // Stores the profile the player chose after a profile conflict (default: kept here, in
    // selectedProfileId, which the default login data carries).
    std::function<void(const std::string&)> setSelectedProfileId;
    // The deep-link system's parameters (default: none).
    std::function<korv::SlotMap<std::string, std::string>()> deepLinkParameters;
    // The device's country text (default: none, Unknown).
    std::function<std::optional<std::string>()> deviceCountry;
    // Whether ads can be shown on this device for the store and country (default: false).
    std::function<bool(PlatformStore, Country)> deviceAvailableForAds;
    // The running platform's name (default: "Android", the platform of this build).
    std::function<std::string()> platformName;
    // Shows the profile-conflict screen with the login answer and yields the chosen profile id, or
    // none when no choice was made (default: none at once).
    std::function<korv::Task<std::optional<std::string>>(std::shared_ptr<const AuthResponseData>)> showProfileConflict;

    // Start-up's error and recovery entries, where the receive loop ends after a failure it does
    // not recover from. The critical-error handler shows the dialog for the error (default:
    // nothing; the loop has logged it); re-initialisation restarts the client with the reason (default: nothing);
    // whether start-up has completed (default: false).
    std::function<void(std::exception_ptr)> criticalError;
    std::function<void(const std::string&)> reInitialize;
    std::function<bool()> initializationCompleted;

    // Test hosts only: called inside each local run's capture right after the request ran, so what
    // it changes in the client profile is part of the local result (default: nothing).
    std::function<void(const korv::RequestBase<void>&)> afterLocalRun;

    // The profile chosen last through the default setSelectedProfileId.
    std::optional<std::string> selectedProfileId;

    // The installed seams.
    static ConnectionSeams& Current();
};

}  // namespace tamrows::client
