/*
 * Gives the plug-ins one process-wide host record and resolves their settings anew at each call:
 * the installed function first, then the launch parameters, then default settings.
 */
#include "client/sdk/plugins/sdk_host.h"

namespace tamrows::client {

SdkHost& SdkHost::Current() {
    static SdkHost current;
    return current;
}

SdkSettings SdkHost::Settings() {
    const SdkHost& current = Current();
    if (current.settings) return current.settings();
    const std::shared_ptr<LaunchParameters> launch = LaunchParameters::Get();
    return launch ? launch->sdkSettings : SdkSettings();
}

}  // namespace tamrows::client
