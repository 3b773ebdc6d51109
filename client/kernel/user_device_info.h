#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/profile/status_requests.h"

namespace tamrows::client {

// The platform a build runs on, as far as the device record cares.
enum class DevicePlatform : std::int32_t { Other = 0, IPhone = 1, Android = 2, WindowsStore = 3 };
// The store flavour of an Android build.
enum class AndroidStore : std::int32_t { GooglePlay = 0, Huawei = 1, Amazon = 2, Samsung = 3 };

// What the platform and the native plug-ins report of the device. Every fact has a neutral default.
struct DeviceFacts {
    DevicePlatform platform = DevicePlatform::Other;
    AndroidStore androidStore = AndroidStore::GooglePlay;
    std::optional<std::string> deviceName, deviceModel, graphicsDeviceName, processorType, operatingSystem,
        operatingSystemVersion, deviceManufacturer, boardManufacturer, boardModel;
    std::int32_t deviceType = 0;  // 0 unknown, 1 handheld, 2 console, 3 desktop
    std::int32_t graphicsMemorySize = 0, systemMemorySize = 0, processorFrequency = 0, processorCount = 0;
    std::int32_t screenWidth = 0, screenHeight = 0;
};

// The facts that change while the client runs.
struct ChangingDeviceFacts {
    std::optional<std::string> advertisingId, vendorId, appsflyerId, firebaseId;
    std::int32_t networkReachibility = 0;  // 0 not reachable, 1 carrier data network, 2 local network
};

// The platform side of the device record (the engine wave installs an adapter).
class IDevicePlatform {
public:
    virtual ~IDevicePlatform() = default;
    virtual DeviceFacts Facts() const = 0;
    virtual ChangingDeviceFacts Refresh() const = 0;
};

// The one device record the client sends with its login and in telemetry. Main thread only.
class UserDeviceInfo {
public:
    // Installs the platform (none: neutral facts) and rebuilds the record.
    static void SetPlatform(std::shared_ptr<IDevicePlatform> platform);
    // The installed platform's facts, read afresh (neutral facts without a platform); the sign-in
    // kinds test the platform and the store with it.
    static DeviceFacts Facts();
    // The record after refreshing its changing fields: the advertising and vendor identifiers (as
    // idfa and idfv on iPhone, advertisingId and androidId on Android), the attribution and
    // analytics ids and the network reachability. ip and deviceAvailableForAds are never set here.
    static DeviceInfo& GetDeviceInfo();
    // The store of the build: on iPhone ChineseAppStore in the partner edition, else AppStore; on
    // Android AppGallery, Amazon, Samsung or GooglePlay by flavour; WindowsStore there; else unset.
    static PlatformStore StoreOf(const DeviceFacts& facts, bool partnerEdition);
};

}  // namespace tamrows::client
