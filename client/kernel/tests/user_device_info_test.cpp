/*
 * Checks how facts about a device become the store and the DeviceInfo record that the client
 * reports. A fake platform supplies fixed facts and changing values; SetPlatform installs it for
 * the whole process, and GetDeviceInfo copies from it into one shared record.
 */
#include "client/kernel/user_device_info.h"

#include <gtest/gtest.h>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

using FakePlatform = testing::FakeDevicePlatform;

TEST(UserDeviceInfoTest, StoreFollowsPlatformFlavourAndEdition) {
    struct Case {
        DevicePlatform platform;
        AndroidStore flavour;
        // On iPhone this turns AppStore into ChineseAppStore; on Android with Google Play it
        // changes nothing.
        bool partner;
        PlatformStore expected;
    };
    // The flavour counts only on Android: the iPhone rows carry GooglePlay and still get an Apple
    // store, and an unknown platform with Amazon gets the default value.
    for (const Case& c : {Case{DevicePlatform::IPhone, AndroidStore::GooglePlay, false, PlatformStore::AppStore},
                          Case{DevicePlatform::IPhone, AndroidStore::GooglePlay, true, PlatformStore::ChineseAppStore},
                          Case{DevicePlatform::Android, AndroidStore::Huawei, false, PlatformStore::AppGallery},
                          Case{DevicePlatform::Android, AndroidStore::Samsung, false, PlatformStore::Samsung},
                          Case{DevicePlatform::Android, AndroidStore::GooglePlay, true, PlatformStore::GooglePlay},
                          Case{DevicePlatform::WindowsStore, AndroidStore::GooglePlay, false, PlatformStore::WindowsStore},
                          Case{DevicePlatform::Other, AndroidStore::Amazon, false, PlatformStore{}}}) {
        DeviceFacts facts;
        facts.platform = c.platform;
        facts.androidStore = c.flavour;
        EXPECT_EQ(UserDeviceInfo::StoreOf(facts, c.partner), c.expected) << static_cast<int>(c.platform);
    }
}

TEST(UserDeviceInfoTest, IdentifiersGoToThePlatformsFieldsAndRefresh) {
    auto platform = std::make_shared<FakePlatform>();
    platform->facts.platform = DevicePlatform::Android;
    platform->facts.deviceModel = "Model A";
    platform->changing.advertisingId = "ad-1";
    platform->changing.vendorId = "vendor-1";
    platform->changing.networkReachibility = 2;
    UserDeviceInfo::SetPlatform(platform);
    // Held by reference, so the checks after the second call look at the same record.
    DeviceInfo& info = UserDeviceInfo::GetDeviceInfo();
    EXPECT_EQ(info.deviceModel, "Model A");
    EXPECT_EQ(info.advertisingId, "ad-1");
    // On Android the vendor id goes into androidId, and idfa stays unset.
    EXPECT_EQ(info.androidId, "vendor-1");
    EXPECT_FALSE(info.idfa);
    EXPECT_EQ(info.networkReachibility, 2);
    EXPECT_FALSE(info.ip);
    platform->changing.advertisingId = "ad-2";
    // This call does the refreshing as well as proving that the address is unchanged, so the new
    // advertising id can be expected only after it.
    EXPECT_EQ(&UserDeviceInfo::GetDeviceInfo(), &info);
    EXPECT_EQ(info.advertisingId, "ad-2");

    // Without a platform the record falls back to neutral values; it also keeps the fake from
    // reaching later tests.
    UserDeviceInfo::SetPlatform(nullptr);
    const DeviceInfo& neutral = UserDeviceInfo::GetDeviceInfo();
    EXPECT_FALSE(neutral.deviceModel);
    EXPECT_EQ(neutral.store, PlatformStore{});
}

}  // namespace
}  // namespace tamrows::client
