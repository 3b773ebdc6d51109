#include "shared/profile/cheat.h"

#include <gtest/gtest.h>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/extended/build_version.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/profile/status.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows {
namespace {

using testing::StatisticsWorld;

class CheatTest : public ::testing::Test {
protected:
    ~CheatTest() override { korv::BuildVersion::Cheats = false; }
    void Serve(bool cheater) {
        Status status;
        status.cheater = cheater;
        world.Server(status);
    }
    StatisticsWorld world;
    Cheat cheat;
};

TEST_F(CheatTest, CauseErrorFailsWithTheNamedErrorTypeForAnyProfile) {
    Serve(false);
    struct Case {
        std::int32_t type;
        korv::ErrorType expectedType;
        const char* message;
    };
    const Case cases[] = {
        {1000, korv::ErrorType::DataUpdate, "Test error - DataUpdate"},
        {2002, korv::ErrorType::Assert, "Test error - Assert"},
        {987654, static_cast<korv::ErrorType>(987654), "Test error - 987654"},
    };
    for (const Case& c : cases) {
        Cheat::CauseError request;
        request.type = c.type;
        try {
            request.Process(cheat);
            ADD_FAILURE() << "no failure for " << c.type;
        } catch (const korv::SharedLogicException& error) {
            EXPECT_EQ(error.errorType(), c.expectedType);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(CheatTest, TestAccountCheatsRefuseOtherProfilesAndChangeNothing) {
    Serve(false);
    Cheat::UpdateTimeDiff request;
    request.diff = korv::Duration::Seconds(60);
    try {
        request.Process(cheat);
        ADD_FAILURE() << "a profile that is not a test account cheated";
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Cheats are not allowed for this profile");
        EXPECT_EQ(error.errorType(), korv::ErrorType::Assert);
    }
    EXPECT_EQ(Status::InstanceReadonly().timeDiff, korv::Duration());
    EXPECT_FALSE(Cheat::CanCheat());
}

TEST_F(CheatTest, ATestAccountShiftsItsClockButCanCheatNeedsADeveloperBuild) {
    Serve(true);
    Cheat::UpdateTimeDiff request;
    request.diff = korv::Duration::Seconds(60);
    request.Process(cheat);
    EXPECT_EQ(Status::InstanceReadonly().timeDiff, korv::Duration::Seconds(60));
    request.frozenTime = korv::Timestamp(5000);
    request.Process(cheat);
    EXPECT_EQ(Status::InstanceReadonly().GetRealtime(), korv::Timestamp(5000));
    request.frozenTime = korv::Timestamp::Null;
    request.Process(cheat);
    EXPECT_NE(Status::InstanceReadonly().GetRealtime(), korv::Timestamp(5000));

    korv::BuildVersion::Cheats = false;
    EXPECT_FALSE(Cheat::CanCheat());
    korv::BuildVersion::Cheats = true;
    EXPECT_TRUE(Cheat::CanCheat());
}

TEST_F(CheatTest, SendDevTestEventWorksForAnyProfile) {
    Serve(false);
    world.InitSharedLogic();
    korv::Profile::SetCurrent(nullptr);
    Cheat::SendDevTestEvent request;
    request.type = "crash";
    request.data = "after tap";
    request.Process(cheat);
    ASSERT_EQ(world.globalAnalytics->received.size(), 1u);
    const auto& detail = *world.globalAnalytics->received[0]->event_detail;
    EXPECT_EQ(*detail.Find("event_type"), "crash");
    EXPECT_EQ(*detail.Find("event_info"), "after tap");
}

TEST_F(CheatTest, TheModuleIsRegisteredOnlyWhereTheBuildAllowsCheats) {
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.CheatTests", {"Korv.Core"}, RegisterCheatTypes);
    korv::BuildVersion::Cheats = false;
    korv::ReflectionInitialization::Initialize();
    EXPECT_EQ(korv::ModuleBase::GetModuleType("Cheat"), nullptr);
    EXPECT_EQ(korv::ReflectionInitialization::GetSubType(typeid(korv::RequestBase<void>), "Cheat.CauseError"), nullptr);

    korv::BuildVersion::Cheats = true;
    korv::ReflectionInitialization::Initialize();
    EXPECT_NE(korv::ModuleBase::GetModuleType("Cheat"), nullptr);
    EXPECT_NE(korv::ReflectionInitialization::GetSubType(typeid(korv::RequestBase<void>), "Cheat.CauseError"), nullptr);
}

}  // namespace
}  // namespace tamrows
