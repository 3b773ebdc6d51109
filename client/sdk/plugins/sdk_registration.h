#pragma once

#include <memory>

#include "client/kernel/user_device_info.h"

namespace tamrows::client {

// The one explicit list of the SDK wrappers, run by the program's library registration before
// OptionalPlugin<>::InitAllPlugins: each wrapper whose Sdk is installed registers for its plug-in
// type, the FireBase wrapper only outside the Huawei and Amazon builds (SdkHost). This build
// installs no Sdk, so the plug-ins answer their defaults. Main thread.
void RegisterSdkWrappers();

// The device record's platform with the changing identifiers filled in: the advertising and
// vendor ids from the native helper (none before MobileNative::Init), the analytics id from the
// FireBase plug-in and the attribution id from the attribution SDK (kept as `inner`'s without one);
// everything else is `inner`'s. Main thread.
class MobileDevicePlatform final : public IDevicePlatform {
public:
    explicit MobileDevicePlatform(std::shared_ptr<IDevicePlatform> inner) : inner_(std::move(inner)) {}
    DeviceFacts Facts() const override;
    ChangingDeviceFacts Refresh() const override;

private:
    std::shared_ptr<IDevicePlatform> inner_;
};

}  // namespace tamrows::client
