#include "shared/profile/status.h"

#include <gtest/gtest.h>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/extended/build_version.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tests/support/session_world.h"

namespace tamrows::testing {
namespace {

Status ReadStatus(korv::ServerProfile& profile) {
    Status status;
    const korv::Bytes* bytes = profile.source()["Status"];
    if (bytes) korv::Serialization::Deserialize(std::span<const std::uint8_t>(*bytes), status);
    return status;
}

class StatusTest : public ::testing::Test {
protected:
    void TearDown() override {
        korv::BuildVersion::Cheats = false;
        korv::BuildVersion::profileVersion = 0;
    }
    SessionWorld world;
};

TEST_F(StatusTest, LoginClampsTheTimezoneAndCountsTheSession) {
    struct Case {
        std::int32_t hours;
        std::int32_t stored;
    };
    for (const Case c : {Case{13, 12}, Case{-13, -12}, Case{-12, -12}, Case{0, 0}}) {
        world.Server();
        Status::AuthRequest login;
        login.auth = AuthData::Device("device-1");
        login.timezone = korv::Duration::Hours(c.hours);
        world.Handle("Status", "AuthRequest", login, true);
        const Status stored = ReadStatus(*world.profile);
        EXPECT_EQ(stored.timezone.value, korv::Duration::Hours(c.stored).value) << c.hours;
        EXPECT_EQ(stored.session, 1);
        EXPECT_EQ(stored.useLanguage, "English");
    }
}

TEST_F(StatusTest, ValidateTimeKeepsRequestTimesNearTheRealClock) {
    SessionWorld::SetRealTime(1000);
    struct Case {
        std::int32_t given;
        std::int32_t expected;
    };
    Status status;
    for (const Case c : {Case{985, 990}, Case{1006, 1005}, Case{990, 990}, Case{995, 995}, Case{1005, 1005}}) {
        korv::Timestamp time(c.given);
        status.ValidateTime(time);
        EXPECT_EQ(time.value, c.expected) << c.given;
    }
    status.cheater = true;
    for (std::int32_t given : {985, 1006}) {
        korv::Timestamp time(given);
        status.ValidateTime(time);
        EXPECT_EQ(time.value, given);
    }
}

TEST_F(StatusTest, RealtimeIsTheFrozenTimeWhenSetElseTheClockPlusTheOffset) {
    SessionWorld::SetRealTime(1000);
    Status status;
    status.timeDiff = korv::Duration::Seconds(50);
    EXPECT_EQ(status.GetRealtime().value, 1050);
    status.frozenTime = korv::Timestamp(700);
    EXPECT_EQ(status.GetRealtime().value, 700);
}

TEST_F(StatusTest, ProfileDowngradeFailsOutsideDeveloperBuilds) {
    Status stored;
    stored.profileVersion = 205;
    korv::BuildVersion::profileVersion = 204;
    world.Server(stored);
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");
    try {
        world.Handle("Status", "AuthRequest", login, true);
        ADD_FAILURE() << "the downgrade was allowed";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::UpdateRequired);
        EXPECT_STREQ(error.what(), "Profile downgrade not allowed, client update requried (server 204 profile 205)");
    }

    korv::BuildVersion::Cheats = true;
    world.Server(stored);
    world.Handle("Status", "AuthRequest", login, true);
    EXPECT_EQ(ReadStatus(*world.profile).profileVersion, 204);

    korv::BuildVersion::Cheats = false;
    korv::BuildVersion::profileVersion = 0;
    world.Server(stored);
    world.Handle("Status", "AuthRequest", login, true);
    EXPECT_EQ(ReadStatus(*world.profile).profileVersion, 205);
}

TEST_F(StatusTest, StoreNamesAndCountryParsing) {
    EXPECT_EQ(Status::StoreName(PlatformStore::GooglePlay), "Google Play");
    EXPECT_EQ(Status::StoreName(PlatformStore::ChineseAppStore), "App Store");
    EXPECT_EQ(Status::StoreName(static_cast<PlatformStore>(3)), "Unknown");
    EXPECT_EQ(Status::ParseCountry(std::nullopt), Country::Unknown);
    EXPECT_EQ(Status::ParseCountry("unknown"), Country::Unknown);
}

}  // namespace
}  // namespace tamrows::testing
