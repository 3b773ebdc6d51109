/*
 * Builds the device record from an installed platform and keeps it current. GetDeviceInfo copies
 * the stable facts once, on the first call after the platform is set, and overwrites the changing
 * identifiers and reachability on each call. The platform and the record sit in one process-wide
 * state, where a neutral platform stands in until another is installed, so readers need no null
 * test.
 */
#include "client/kernel/user_device_info.h"

#include <utility>

#include "shared/runtime/build_version.h"

namespace tamrows::client {

namespace {

class NeutralPlatform final : public IDevicePlatform {
public:
    DeviceFacts Facts() const override { return {}; }
    ChangingDeviceFacts Refresh() const override { return {}; }
};

struct State {
    std::shared_ptr<IDevicePlatform> platform = std::make_shared<NeutralPlatform>();
    std::optional<DeviceInfo> info;
};

// The function-local static is built on first use, so the state is ready even for a call made
// during static initialisation.
State& Current() {
    static State state;
    return state;
}

DeviceInfo Build(const DeviceFacts& facts) {
    DeviceInfo info;
    info.deviceName = facts.deviceName;
    info.deviceType = facts.deviceType;
    info.graphicsDeviceName = facts.graphicsDeviceName;
    info.graphicsMemorySize = facts.graphicsMemorySize;
    info.systemMemorySize = facts.systemMemorySize;
    info.processorFrequency = facts.processorFrequency;
    info.processorCount = facts.processorCount;
    info.processorType = facts.processorType;
    info.screenWidth = facts.screenWidth;
    info.screenHeight = facts.screenHeight;
    info.clientVersion = korv::BuildVersion::fullVersion;
    info.deviceManufacturer = facts.deviceManufacturer;
    info.deviceModel = facts.deviceModel;
    info.operatingSystem = facts.operatingSystem;
    info.operatingSystemVersion = facts.operatingSystemVersion;
    info.boardManufacturer = facts.boardManufacturer;
    info.boardModel = facts.boardModel;
    info.store = UserDeviceInfo::StoreOf(facts, korv::BuildVersion::Chinese);
    return info;
}

}  // namespace

void UserDeviceInfo::SetPlatform(std::shared_ptr<IDevicePlatform> platform) {
    State& state = Current();
    state.platform = platform ? std::move(platform) : std::make_shared<NeutralPlatform>();
    // The old record holds the previous platform's facts; dropping it makes the next GetDeviceInfo
    // build a new one. It also destroys the object behind references handed out earlier, so they
    // must not be kept across this call.
    state.info.reset();
}

DeviceFacts UserDeviceInfo::Facts() { return Current().platform->Facts(); }

DeviceInfo& UserDeviceInfo::GetDeviceInfo() {
    State& state = Current();
    const DeviceFacts facts = state.platform->Facts();
    if (!state.info) state.info = Build(facts);
    DeviceInfo& info = *state.info;
    const ChangingDeviceFacts changing = state.platform->Refresh();
    // The platform decides which pair of fields takes the two identifiers; on other platforms
    // neither pair is touched.
    if (facts.platform == DevicePlatform::IPhone) {
        info.idfa = changing.advertisingId;
        info.idfv = changing.vendorId;
    } else if (facts.platform == DevicePlatform::Android) {
        info.advertisingId = changing.advertisingId;
        info.androidId = changing.vendorId;
    }
    info.appsflyerId = changing.appsflyerId;
    info.firebaseId = changing.firebaseId;
    info.networkReachibility = changing.networkReachibility;
    return info;
}

PlatformStore UserDeviceInfo::StoreOf(const DeviceFacts& facts, bool partnerEdition) {
    switch (facts.platform) {
        case DevicePlatform::IPhone: return partnerEdition ? PlatformStore::ChineseAppStore : PlatformStore::AppStore;
        case DevicePlatform::Android:
            switch (facts.androidStore) {
                case AndroidStore::Huawei: return PlatformStore::AppGallery;
                case AndroidStore::Amazon: return PlatformStore::Amazon;
                case AndroidStore::Samsung: return PlatformStore::Samsung;
                case AndroidStore::GooglePlay: return PlatformStore::GooglePlay;
            }
            // Reached by a flavour value outside the four enumerators, which counts as GooglePlay.
            return PlatformStore::GooglePlay;
        case DevicePlatform::WindowsStore: return PlatformStore::WindowsStore;
        case DevicePlatform::Other: break;
    }
    // Other, or a platform value outside the enumeration, ends here with the zero-initialised
    // store.
    return PlatformStore{};
}

}  // namespace tamrows::client
