/*
 * Runs cheat requests against the profile of a StatisticsWorld and checks who may use them, what
 * they change and how they fail. Most tests call Serve to choose between a test account and an
 * ordinary one, then Process a request with the fixture's Cheat module. Effects are read back
 * through the current Status, through the patch from SaveChanged or through the fakes that
 * recorded a call. The build's cheat flag is shared by all the tests here, so the fixture resets
 * it.
 */
#include "shared/profile/cheat.h"

#include <gtest/gtest.h>

#include "shared/contracts/partner_connector.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows {
namespace {

using testing::StatisticsWorld;

class CheatTest : public ::testing::Test {
protected:
    // The flag outlives the fixture. Resetting it in the destructor also covers a test that stops
    // early at a failed ASSERT, which would otherwise leave cheats enabled for the next test.
    ~CheatTest() override { korv::BuildVersion::Cheats = false; }
    // Can be called again within a test to switch the kind of account, as the reset and identity
    // tests do to check the refusal after the success.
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
    // A type with a known name puts that name in the message. The last case has none: the number
    // is cast to the enumeration unchanged and the message shows its digits.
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
            // Reached only when Process did not throw. ADD_FAILURE records the miss and lets the
            // loop go on to the remaining cases.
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
    // The difference is still the default rather than 60 seconds, so the account check has to come
    // before the write.
    EXPECT_EQ(Status::InstanceReadonly().timeDiff, korv::Duration());
    EXPECT_FALSE(Cheat::CanCheat());
}

TEST_F(CheatTest, ATestAccountShiftsItsClockButCanCheatNeedsADeveloperBuild) {
    Serve(true);
    Cheat::UpdateTimeDiff request;
    request.diff = korv::Duration::Seconds(60);
    request.Process(cheat);
    EXPECT_EQ(Status::InstanceReadonly().timeDiff, korv::Duration::Seconds(60));
    // The request still carries the 60 second difference, yet the clock answers exactly 5000: a
    // frozen time wins over the shift.
    request.frozenTime = korv::Timestamp(5000);
    request.Process(cheat);
    EXPECT_EQ(Status::InstanceReadonly().GetRealtime(), korv::Timestamp(5000));
    // A null frozen time lifts the freeze, so the clock must stop answering 5000.
    request.frozenTime = korv::Timestamp::Null;
    request.Process(cheat);
    EXPECT_NE(Status::InstanceReadonly().GetRealtime(), korv::Timestamp(5000));

    // The profile stays a test account for both checks, so only the build flag decides the answer.
    // It is set to false explicitly, to be independent of its earlier value.
    korv::BuildVersion::Cheats = false;
    EXPECT_FALSE(Cheat::CanCheat());
    korv::BuildVersion::Cheats = true;
    EXPECT_TRUE(Cheat::CanCheat());
}

TEST_F(CheatTest, SendDevTestEventWorksForAnyProfile) {
    Serve(false);
    world.InitSharedLogic();
    // With no current profile the event must still go out, through the global analytics. The
    // profile is removed only after the shared logic has been set up.
    korv::Profile::SetCurrent(nullptr);
    Cheat::SendDevTestEvent request;
    request.type = "crash";
    request.data = "after tap";
    request.Process(cheat);
    // ASSERT is needed here, because the next line takes the first received event and would read
    // past an empty list.
    ASSERT_EQ(world.globalAnalytics->received.size(), 1u);
    const auto& detail = *world.globalAnalytics->received[0]->event_detail;
    EXPECT_EQ(*detail.Find("event_type"), "crash");
    EXPECT_EQ(*detail.Find("event_info"), "after tap");
}

TEST_F(CheatTest, TheModuleIsRegisteredOnlyWhereTheBuildAllowsCheats) {
    // The library is registered once but Initialize runs twice. The build flag is read during
    // Initialize, so changing it has no effect on the registered types until the next run.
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

TEST_F(CheatTest, ResetProfileReplacesTheWholeProfileOnTheServerAndKeepsATestAccount) {
    Serve(true);
    world.profile->GetModule<ProfileExtra>(false).SetFlag(ProfileFlag::MusicDisabled, true);
    // Saves the music flag before the reset, so that it belongs to the earlier state and the patch
    // taken below as "h9" shows what the reset did.
    world.profile->SaveChanged("h1");
    Status replacement;
    // Only the session is filled in; the cheater flag is not set here, though the patch must show
    // it as true. The target also has no ProfileExtra, which is how the test covers a module the
    // target lacks.
    replacement.session = 7;
    korv::ProfileData target;
    target.Set("Status", korv::Serialization::Serialize(replacement));
    Cheat::ResetProfile reset;
    reset.target = target;
    reset.Process(cheat);

    const auto patch = world.profile->SaveChanged("h9");
    Status status;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(patch->Data.at("Status")), status);
    EXPECT_EQ(status.session, 7);
    EXPECT_TRUE(status.cheater) << "the reset profile stays a test account";
    EXPECT_EQ(status.serverVersion, korv::BuildVersion::Parameters().build) << "the session was initialised again";
    ProfileExtra extra;
    // at() throws for an absent entry, so this line also requires the patch to carry the renewed
    // ProfileExtra, even though the target had none.
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(patch->Data.at("ProfileExtra")), extra);
    EXPECT_FALSE(extra.HasFlag(ProfileFlag::MusicDisabled)) << "a module the target lacks starts anew";

    // Not for other profiles, and never on the client.
    Serve(false);
    EXPECT_THROW(reset.Process(cheat), korv::AssertionException);
    // Without a current profile the error is an invalid operation, not the assertion that an
    // ordinary account gets.
    korv::Profile::SetCurrent(nullptr);
    EXPECT_THROW(reset.Process(cheat), korv::InvalidOperationException);
    // The client drops the answer's patch and reloads the profile instead.
    korv::SharedMessage answer;
    answer.ProfileData = std::make_shared<korv::ProfileData>(target);
    // No profile is current at this point, so Success has to complete the request without one to
    // apply the patch to.
    reset.Success(answer);
    EXPECT_EQ(reset.state, Cheat::ResetProfile::RequestState::Completed);
}

// Answers the identities it was given, and keeps what it was asked for.
class FakeIdentities final : public quarnel::lorvane::IFakeRidsGeneratorClient {
public:
    // Hands back an already completed task holding whatever `answer` is at that moment, so a test
    // sets or changes `answer` before it calls Process. The cancellation token is ignored.
    korv::Task<std::shared_ptr<quarnel::lorvane::GetRinResponse>> GetRids(std::int32_t count,
                                                                          quarnel::lorvane::CharacterSet charset,
                                                                          quarnel::CancellationToken) override {
        asked.emplace_back(count, charset);
        return korv::Task<std::shared_ptr<quarnel::lorvane::GetRinResponse>>::FromResult(answer);
    }
    std::shared_ptr<quarnel::lorvane::GetRinResponse> answer;
    std::vector<std::pair<std::int32_t, quarnel::lorvane::CharacterSet>> asked;
};

TEST_F(CheatTest, AFakeIdentityIsTheFirstAdultOfOneLatinIdentity) {
    auto identities = std::make_shared<FakeIdentities>();
    world.services->Add<quarnel::lorvane::IFakeRidsGeneratorClient>(identities);
    world.InitSharedLogic();
    Serve(true);
    using quarnel::lorvane::ChineseFakeUser;
    identities->answer = std::make_shared<quarnel::lorvane::GetRinResponse>();
    // The teen entry and the second adult are decoys: a request that picked the wrong list or the
    // wrong position would return another name.
    identities->answer->Teen = std::vector{ChineseFakeUser{"Teen", "T-1", 15}};
    identities->answer->Adult = std::vector{ChineseFakeUser{"Name", "XXXXXXXXXXXXXXXXXX", 123}, ChineseFakeUser{"B", "B-2", 40}};
    Cheat::ChineseGenerateFakeRidAndPassport request;
    Cheat::ChineseFakePassport passport;
    // GetResult also rethrows what the task failed with, which the EXPECT_THROW lines below rely
    // on.
    request.Process(cheat, passport).GetResult();
    EXPECT_EQ(passport.name, "Name");
    EXPECT_EQ(passport.rin, "XXXXXXXXXXXXXXXXXX");
    ASSERT_EQ(identities->asked.size(), 1u);
    EXPECT_EQ(identities->asked[0], std::make_pair(1, quarnel::lorvane::CharacterSet::latin));

    // No adult identity (as the do-nothing stub answers), or a profile that is not a test account.
    identities->answer->Adult.reset();
    EXPECT_THROW(request.Process(cheat, passport).GetResult(), korv::InvalidOperationException);
    Serve(false);
    EXPECT_THROW(request.Process(cheat, passport).GetResult(), korv::AssertionException);
    // Three requests ran but only two reached the generator: the successful one and the one
    // answered without adults. The ordinary account was refused before the service was asked.
    EXPECT_EQ(identities->asked.size(), 2u);
}

}  // namespace
}  // namespace tamrows
