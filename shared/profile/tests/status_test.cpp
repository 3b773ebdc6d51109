/*
 * Runs requests, mostly logins, through the Status module and checks what is saved, patched and
 * reported. A typical test stores a Status with world.Server, sends an AuthRequest with
 * world.Handle and decodes the result from the profile's source bytes, so it sees saved data and
 * not the live module. Several tests change process-wide state: the build parameters, the
 * LoginSteps handlers and the Telemetry context. TearDown resets two build fields, and the tests
 * that change the others reset them at their end.
 */
#include "shared/profile/status.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/sdebug.h"
#include "shared/profile/server_telemetry_context.h"
#include "shared/profile/telemetry.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_meta_info.h"
#include "shared/profile/tests/support/session_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::testing {
namespace {

// Decodes the saved bytes, so a change that was made in the live module but not saved does not
// show. A profile without a stored Status gives a default one.
Status ReadStatus(korv::ServerProfile& profile) {
    Status status;
    const korv::Bytes* bytes = profile.source()["Status"];
    if (bytes) korv::Serialization::Deserialize(std::span<const std::uint8_t>(*bytes), status);
    return status;
}

class StatusTest : public ::testing::Test {
protected:
    // Both fields are static and outlive the fixture. Left set, they would change the outcome of
    // the version check in later logins.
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
    // The offset is limited to 12 hours either way: 13 is stored as 12 and -13 as -12, while -12
    // lies on the limit and stays.
    for (const Case c : {Case{13, 12}, Case{-13, -12}, Case{-12, -12}, Case{0, 0}}) {
        // A new profile for each case, so the session count ends at 1 every time instead of
        // growing.
        world.Server();
        Status::AuthRequest login;
        login.auth = AuthData::Device("device-1");
        login.timezone = korv::Duration::Hours(c.hours);
        world.Handle("Status", "AuthRequest", login, true);
        const Status stored = ReadStatus(*world.profile);
        EXPECT_EQ(stored.timezone.value, korv::Duration::Hours(c.stored).value) << c.hours;
        EXPECT_EQ(stored.session, 1);
        // The request names no language, and English is what gets stored.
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
    // With the clock at 1000 the accepted range is 990 to 1005, both ends included. A time outside
    // it moves to the nearer end: 985 becomes 990 and 1006 becomes 1005.
    for (const Case c : {Case{985, 990}, Case{1006, 1005}, Case{990, 990}, Case{995, 995}, Case{1005, 1005}}) {
        korv::Timestamp time(c.given);
        status.ValidateTime(time);
        EXPECT_EQ(time.value, c.expected) << c.given;
    }
    // For a cheater the limits do not apply, so the same two times pass unchanged.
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
    // The frozen time replaces the whole sum, so the offset of 50 is not added: the result is 700,
    // not 750.
    status.frozenTime = korv::Timestamp(700);
    EXPECT_EQ(status.GetRealtime().value, 700);
}

TEST_F(StatusTest, ProfileDowngradeFailsOutsideDeveloperBuilds) {
    Status stored;
    // The stored version is one above the build's 204, which makes this login a downgrade.
    stored.profileVersion = 205;
    korv::BuildVersion::profileVersion = 204;
    world.Server(stored);
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");
    try {
        world.Handle("Status", "AuthRequest", login, true);
        // Reached only when no exception comes; without this line an allowed downgrade would pass
        // unnoticed.
        ADD_FAILURE() << "the downgrade was allowed";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::UpdateRequired);
        EXPECT_STREQ(error.what(), "Profile downgrade not allowed, client update requried (server 204 profile 205)");
    }

    // With Cheats on, the same login succeeds and saves the lower version 204 over 205.
    korv::BuildVersion::Cheats = true;
    world.Server(stored);
    world.Handle("Status", "AuthRequest", login, true);
    EXPECT_EQ(ReadStatus(*world.profile).profileVersion, 204);

    korv::BuildVersion::Cheats = false;
    // A build version of 0 switches the comparison off, and the stored 205 is kept rather than
    // overwritten with 0.
    korv::BuildVersion::profileVersion = 0;
    world.Server(stored);
    world.Handle("Status", "AuthRequest", login, true);
    EXPECT_EQ(ReadStatus(*world.profile).profileVersion, 205);
}

// Every login step of the higher modules runs once, in its order; the two that judge the absence
// see the previous login time, the rest the renewed one; a failing step fails the login.
TEST_F(StatusTest, LoginStepsRunInOrderAndTheAbsenceStepsSeeThePreviousLogin) {
    // Serves both as the set of steps to install and as the expected order. The first two entries
    // are the steps that judge the absence, which the index check below relies on.
    const std::vector<LoginStep> steps = {
        LoginStep::ComebackCheck,        LoginStep::LeaderboardTierFallback, LoginStep::PaymentSessionChecks,
        LoginStep::MailCheck,            LoginStep::NewPlayerExperience,     LoginStep::HomeSceneMigration,
        LoginStep::ObjectsRespawn,       LoginStep::OrderboardValidation,    LoginStep::MailCompensations,
        LoginStep::TransientData,        LoginStep::SoftMinVersion};
    std::vector<std::pair<LoginStep, std::int32_t>> seen;
    for (const LoginStep step : steps) {
        // The handlers are kept outside the test and hold a reference to the local list, so they
        // must be removed before the test returns.
        LoginSteps::Set(step, [step, &seen](Status& status, const Status::AuthRequest&, AuthResponseData& response) {
            seen.emplace_back(step, status.lastAuth.value);
            // The response must already have its transient data object by the time this step runs.
            if (step == LoginStep::TransientData) {
                EXPECT_NE(response.transientData, nullptr);
            }
            return korv::Task<void>::Completed();
        });
    }
    Status stored;
    stored.lastAuth = korv::Timestamp(500);
    world.Server(stored);
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");
    world.Handle("Status", "AuthRequest", login, true);

    // The counts must match before the loop below indexes both lists; a step that ran twice or not
    // at all stops the test here.
    ASSERT_EQ(seen.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(seen[i].first, steps[i]) << i;
        // Steps 0 and 1 still see the stored 500; from step 2 on the login time has been renewed
        // to 1000.
        EXPECT_EQ(seen[i].second, i < 2 ? 500 : 1000) << i;
    }

    // Set replaces the recording handler of this step. The handler returns a failed task instead
    // of throwing, and the error must still come out of Handle.
    LoginSteps::Set(LoginStep::MailCheck, [](Status&, const Status::AuthRequest&, AuthResponseData&) {
        return korv::Task<void>::FromException(std::make_exception_ptr(korv::SharedLogicException(korv::ErrorType::ExternalServiceException, "mail down")));
    });
    world.Server(stored);
    EXPECT_THROW(world.Handle("Status", "AuthRequest", login, true), korv::SharedLogicException);
    // A null handler removes the step, which also drops the references to the local list.
    for (const LoginStep step : steps) LoginSteps::Set(step, nullptr);
}

// The names of the modules a patch holds, in patch order.
std::vector<std::string> PatchedModules(const korv::SharedLogicResult& result) {
    std::vector<std::string> names;
    // May be null when nothing was patched, in which case the list stays empty.
    const auto& patch = result.Message()->ProfileData;
    if (patch) {
        for (const auto& entry : patch->Data) names.push_back(entry.first);
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(StatusTest, TheStoredBuildNumberReinitialisesTheProfileOncePerBuild) {
    // Init sets the parameters for the whole process, so the chosen build lasts until the next
    // call.
    const auto useBuild = [](std::int32_t build) {
        korv::BuildVersion parameters;
        parameters.build = build;
        parameters.flags = korv::BuildVersion::Flags{};
        korv::BuildVersion::Init(parameters);
    };
    // A stored module in a form its serializer no longer writes (an empty document, without its
    // always-written containers): re-saved only when re-initialised.
    const korv::Bytes staleExtra{5, 0, 0, 0, 0};
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");

    useBuild(7);
    world.Server();
    // Carries the saved modules from one round to the next, as a stored profile would between
    // sessions.
    std::shared_ptr<korv::ProfileData> stored = std::make_shared<korv::ProfileData>(world.profile->source());
    struct Step {
        std::int32_t build;
        bool reinitialised;
    };
    // The first session of a build re-saves every module whose validated form differs; later
    // sessions of the same build save only what the login itself changes.
    for (const Step step : {Step{7, true}, Step{7, false}, Step{8, true}, Step{8, false}}) {
        useBuild(step.build);
        // A re-initialising login has replaced these bytes, so they are put back before each
        // round.
        stored->Set("ProfileExtra", staleExtra);
        // The session works on a copy, which leaves the kept data as it was until the round is
        // over.
        world.Open(std::make_shared<korv::ProfileData>(*stored));
        const std::vector<std::string> patched = PatchedModules(world.Handle("Status", "AuthRequest", login, true));
        stored = std::make_shared<korv::ProfileData>(world.profile->source());
        EXPECT_EQ(Holds(patched, "ProfileExtra"), step.reinitialised) << step.build;
        if (!step.reinitialised) {
            // Compares the whole list, so a needless save of any other module fails as well.
            EXPECT_EQ(patched, std::vector<std::string>{"Status"}) << step.build;
        }
        EXPECT_EQ(StoredDocument(*stored->operator[]("Status")).Int32({}, "serverVersion"), step.build);
    }
    // TearDown does not reset the build number, so it is set here for the tests that follow.
    useBuild(1);
}

// Keeps what the login stores for the session.
class RecordingSessionData final : public korv::ISessionData {
public:
    // Records the call and returns a finished task, so a login waiting for it can go on at once.
    korv::Task<void> SetUserData(const std::string& playerId, korv::Bytes data) override {
        stored.emplace_back(playerId, std::move(data));
        return korv::Task<void>::Completed();
    }
    // Returns empty information, so the address a test expects has to come from the connection it
    // opened the profile with.
    korv::Task<korv::PlayerSessionInformation> GetPlayerSessionInformation(const std::string&) override {
        return korv::Task<korv::PlayerSessionInformation>::FromResult(korv::PlayerSessionInformation());
    }
    std::vector<std::pair<std::string, korv::Bytes>> stored;
};

TEST_F(StatusTest, AServerLoginStoresTheSessionWithTheConnectionsAddressAndReportsTheDeepLink) {
    Telemetry::SetContext(std::make_shared<ServerTelemetryContext>());
    auto sessionData = std::make_shared<RecordingSessionData>();
    world.services->Add<korv::ISessionData>(sessionData);
    korv::PlayerSessionInformation connection;
    // The address is set on the connection alone and not in the request, so finding it in the
    // stored session shows where it came from.
    connection.Ip = "10.0.0.7";
    world.Server(Status(), 1, connection);
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");
    login.deviceInfo.deviceModel = "phone";
    login.deepLinkParameters = {{"campaign", "spring"}};
    world.Handle("Status", "AuthRequest", login, true);

    ASSERT_EQ(sessionData->stored.size(), 1u);
    EXPECT_EQ(sessionData->stored[0].first, "player-1");
    Status::SessionInfo session;
    // The stored data is a serialized SessionInfo, and decoding it is the way to check its fields.
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(sessionData->stored[0].second), session);
    EXPECT_EQ(session.ip, "10.0.0.7");
    EXPECT_EQ(session.deviceModel, "phone");
    // The request carries no such id, so a value other than the default Guid was assigned during
    // the login.
    EXPECT_NE(session.serverSessionId, korv::Guid());
    bool deepLink = false;
    for (const auto& event : world.events->received) {
        const std::string text = StatisticsWorld::Text(*event);
        // Name and parameter must occur in the same event; two separate events with one each do
        // not count.
        deepLink = deepLink || (text.find("DeeplinkEntry") != std::string::npos && text.find("spring") != std::string::npos);
    }
    EXPECT_TRUE(deepLink);
    std::vector<std::string> telemetry;
    for (const auto& record : world.telemetry->received) telemetry.push_back(record->EventName.value_or(""));
    // Comparing the full list fixes the order as well: serverSession comes before auth, with
    // nothing else sent.
    EXPECT_EQ(telemetry, (std::vector<std::string>{"serverSession", "auth"}));
    // The context is process-wide and would otherwise stay set for later tests.
    Telemetry::SetContext(nullptr);
}

TEST_F(StatusTest, TheLoginStoresTheSessionThroughItsOwnPlayersServicesAndFailsWithoutThem) {
    // A decoy: it is registered globally and must stay empty while a player's own services are in
    // use.
    auto global = std::make_shared<RecordingSessionData>();
    world.services->Add<korv::ISessionData>(global);
    // Builds a separate service collection for one player that shares the world's receivers. With
    // null the session data is left unregistered, which is the failing case below.
    const auto playerServices = [&](std::shared_ptr<korv::ISessionData> sessionData) {
        auto own = std::make_shared<korv::ServiceCollection>();
        own->Add<korv::ServerProfile::EventReceiver>(world.events);
        own->Add<korv::ServerProfile::StatReceiver>(world.stats);
        own->Add<korv::ServerProfile::TelemetryReceiver>(world.telemetry);
        if (sessionData) own->Add<korv::ISessionData>(std::move(sessionData));
        return own;
    };
    korv::PlayerSessionInformation connection;
    connection.Ip = "10.0.0.7";
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");

    auto own = std::make_shared<RecordingSessionData>();
    world.Server();
    // Reopens the saved data of the profile just created, this time with the player's own
    // services.
    world.Open(std::make_shared<korv::ProfileData>(world.profile->source()), connection, playerServices(own));
    EXPECT_EQ(korv::SharedLogicBase::Instance()->contextServiceLocator().get(),
              world.profile->serviceProvider().get());
    world.Handle("Status", "AuthRequest", login, true);
    EXPECT_EQ(own->stored.size(), 1u);
    EXPECT_TRUE(global->stored.empty()) << "the global session data served a player's rule";

    // The player's services lack the session data the login awaits: the login fails, saving nothing.
    world.Server();
    world.Open(std::make_shared<korv::ProfileData>(world.profile->source()), connection, playerServices(nullptr));
    const korv::Bytes before = *world.profile->source()["Status"];
    try {
        world.Handle("Status", "AuthRequest", login, true);
        ADD_FAILURE() << "the missing session data was skipped";
    } catch (const korv::InvalidOperationException& error) {
        // Matches part of the message to tell a missing registration from another invalid
        // operation.
        EXPECT_NE(std::string(error.what()).find("has been registered."), std::string::npos) << error.what();
    }
    EXPECT_EQ(*world.profile->source()["Status"], before);
    // The failed lookup must not fall back to the global service.
    EXPECT_TRUE(global->stored.empty());

    // Outside a server profile the global services answer.
    korv::Profile::SetCurrent(nullptr);
    EXPECT_EQ(korv::SharedLogicBase::Instance()->contextServiceLocator(), world.services);
}

TEST_F(StatusTest, EveryLoginWritesTheProfilesSearchSummary) {
    auto sessionData = std::make_shared<RecordingSessionData>();
    world.services->Add<korv::ISessionData>(sessionData);
    korv::PlayerSessionInformation connection;
    connection.Ip = "10.0.0.7";
    Status stored;
    stored.created = korv::Timestamp(500);
    stored.language = "German";
    world.Server(stored, 4, connection);
    Status::AuthRequest login;
    login.auth = AuthData::Device("device-1");
    login.deviceInfo.deviceModel = "phone";
    const korv::SharedLogicResult result = world.Handle("Status", "AuthRequest", login, true);

    const auto& patch = result.Message()->ProfileData;
    // The checks run left to right and stop at the first null, so each pointer is tested before
    // the next one is followed.
    ASSERT_TRUE(patch && patch->AdditionalInfo && patch->AdditionalInfo->Info);
    EXPECT_EQ(world.profile->source().AdditionalInfo, patch->AdditionalInfo);
    TamrowsMetaInfo summary;
    // The summary travels as text inside the info and has to be decoded before its fields can be
    // compared.
    korv::Serialization::DeserializeFromString(*patch->AdditionalInfo->Info, summary);
    EXPECT_EQ(summary.level, 4);
    EXPECT_FALSE(summary.nick);
    EXPECT_EQ(summary.created, korv::Timestamp(500));
    ASSERT_TRUE(summary.info);
    // The time of this login, unlike the creation time of 500, which was stored earlier.
    EXPECT_EQ(summary.info->time, korv::Timestamp(1000));
    // The summary gathers its facts from three places: the model from the request, the language
    // from the stored Status and the address from the connection.
    EXPECT_EQ(summary.info->deviceModel, "phone");
    EXPECT_EQ(summary.info->language, "German");
    EXPECT_EQ(summary.info->ip, "10.0.0.7");
}

TEST_F(StatusTest, AReloadedProfileRestoresTheSessionFromTheSessionData) {
    Status::SessionInfo stored;
    stored.deviceModel = "tablet";
    korv::PlayerSessionInformation connection;
    // The same form that a login passes to SetUserData, a serialized SessionInfo.
    connection.UserData = korv::Serialization::Serialize(stored);
    world.Server(Status(), 1, connection);
    // No login is sent here, so the session can only come from the connection's data.
    const Status::SessionInfo* session = world.profile->GetModule<Status>(true).GetSessionInfo();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->deviceModel, "tablet");
}

TEST_F(StatusTest, TheDebugLogKeepsLinesOnlyForLoggingProfiles) {
    world.Server();
    Status::DebugLog("quiet");
    // Logging is off by default: the line is dropped and the log stays null, not an empty text.
    EXPECT_FALSE(world.profile->GetModule<SDebug>(true).debugLog);

    world.profile->GetModule<Status>(false).logEnabled = true;
    Status::DebugLog("a");
    Status::DebugLog("b");
    Status::DebugLogError("c");
    // A lazy line that yields nullopt adds nothing, not even a line break, so the log still ends
    // with "c".
    Status::DebugLogLazy([] { return std::optional<std::string>(); });
    EXPECT_EQ(world.profile->GetModule<SDebug>(true).debugLog, "a\nb\n[ERROR] c");
    // Resetting brings the log back to null.
    world.profile->GetModule<Status>(false).ResetLog();
    EXPECT_FALSE(world.profile->GetModule<SDebug>(true).debugLog);
}

TEST_F(StatusTest, StoreNamesAndCountryParsing) {
    EXPECT_EQ(Status::StoreName(PlatformStore::GooglePlay), "Google Play");
    EXPECT_EQ(Status::StoreName(PlatformStore::ChineseAppStore), "App Store");
    // The value 3 names no single store and gives "Unknown" instead of failing.
    EXPECT_EQ(Status::StoreName(static_cast<PlatformStore>(3)), "Unknown");
    EXPECT_EQ(Status::ParseCountry(std::nullopt), Country::Unknown);
    EXPECT_EQ(Status::ParseCountry("unknown"), Country::Unknown);
}

}  // namespace
}  // namespace tamrows::testing
