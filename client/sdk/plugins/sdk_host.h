#pragma once

#include <functional>

#include "client/startup/launch_parameters.h"
#include "shared/runtime/build_version.h"

namespace engine::host {
class Host;
}

namespace tamrows::client {

using SdkSettings = LaunchParameters::SdkSettings;

// What the SDK plug-ins take from the program: the engine host whose device bridge, browser,
// object table, device facts, display and input they use (none: no native side, nothing opened,
// no helper object), and the deployment settings (default: the launch parameters' sdkSettings,
// empty without launch parameters) and the store flavour (the build's: BuildVersion). The client program installs its host at pre-initialisation;
// tests install theirs. Main thread.
struct SdkHost {
    engine::host::Host* host = nullptr;
    std::function<SdkSettings()> settings;
    bool huaweiBuild = korv::BuildVersion::IsHuawei();
    bool amazonBuild = korv::BuildVersion::IsAmazon();

    // The installed seams.
    static SdkHost& Current();
    // The settings as the seam answers them.
    static SdkSettings Settings();
};

}  // namespace tamrows::client
