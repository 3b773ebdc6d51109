/*
 * Checks what one login does to a connection, from the message sent to the hash, clock and profile
 * taken from the answer. The fixture's transport answers every auth message from loginAnswer,
 * loginProfile and serverTime, read at the moment of sending, so a test changes these members
 * between two logins to vary the answers. The receive loop is mostly not running here, which lets
 * the tests see the login profile while it is still held in authProfile. The last tests cover
 * inline requests, the masking of logged messages and the replacement of a live connection.
 */
#include <gtest/gtest.h>

#include "client/kernel/connection_seams.h"
#include "client/kernel/tests/support/connection_world.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::client::testing {
namespace {

class ConnectionLoginTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // Only logins are answered automatically. For any other message the null result means no
        // answer, and the test has to deliver one itself.
        transport->answer = [this](const korv::SharedMessage& sent) -> std::shared_ptr<korv::SharedMessage> {
            if (!sent.Route->IsAuth()) return nullptr;
            auto answer = Accept(sent, loginProfile, korv::Serialization::Serialize(loginAnswer));
            answer->PostHash = "server-auth";
            answer->GameSessionTime = serverTime;
            return answer;
        };
    }
    void TearDown() override {
        // A seam may hold a lambda that captures a test's locals by reference, so the defaults are
        // put back before the next test can call it.
        ConnectionSeams::Current() = ConnectionSeams();
        ConnectionTest::TearDown();
    }

    // Counts logins only, not other messages, and decodes the bytes that were sent, so a field
    // lost in serialization is noticed. An index without a login throws from at().
    std::shared_ptr<Status::AuthRequest> SentLogin(std::size_t index) const {
        const auto logins = transport->SentWithMethod("AuthRequest");
        auto body = std::make_shared<Status::AuthRequest>();
        korv::Serialization::Deserialize(*logins.at(index)->Data, *body);
        return body;
    }

    AuthResponseData loginAnswer;
    std::shared_ptr<korv::ProfileData> loginProfile = CounterProfile(3);
    std::int32_t serverTime = 1'700'000'000;
};

// The first login has neither a last profile id nor a hash to offer; the second offers both, as
// taken from the first answer.
TEST_F(ConnectionLoginTest, LoginTakesTheAnswersProfileHashAndClock) {
    loginAnswer.serverVersion = "server-9";
    connection->SendAuthRequest().GetResult();
    const auto& first = *transport->sent.at(0);
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.PreHash, std::nullopt);
    EXPECT_EQ(first.Route->Service, "Auth");
    EXPECT_EQ(first.Route->Module, "Status");
    EXPECT_EQ(SentLogin(0)->deviceInfo.deviceAvailableForAds, "0");
    EXPECT_EQ(SentLogin(0)->lastId, std::nullopt);
    EXPECT_TRUE(logger->Contains("Special request >>> AuthRequest"));
    EXPECT_TRUE(logger->Contains("Special response <<< AuthRequest"));

    EXPECT_EQ(connection->lastAuthResponse->serverVersion, "server-9");
    EXPECT_EQ(connection->authProfile, loginProfile);
    // Both members hold the very object of the answer: the login stores the profile and leaves
    // loading it to the receive loop.
    EXPECT_EQ(connection->syncProfile, loginProfile);
    EXPECT_EQ(connection->lastId, "player-1");
    EXPECT_EQ(connection->hash, "server-auth");
    // A login must not leave the queue blocked, or no later request could go out.
    EXPECT_EQ(connection->requestBlockingQueue, nullptr);
    EXPECT_EQ(connection->receivedResponses, 1);
    EXPECT_EQ(connection->profile->time().value, serverTime);

    // The next login names the profile of the last one.
    connection->SendAuthRequest().GetResult();
    EXPECT_EQ(SentLogin(1)->lastId, "player-1");
    EXPECT_EQ(transport->sent.at(1)->PreHash, "server-auth");
}

// Applying the answer as a patch to a profile that is not loaded yet would notify modules and log
// missing ones. The login therefore only keeps it.
TEST_F(ConnectionLoginTest, TheFirstLoginsProfileIsLoadedNotAppliedAsAPatch) {
    std::int32_t anyChanges = 0;
    korv::Subscription any = korv::ModuleBase::AnyModuleChange([&] { ++anyChanges; });
    connection->SendAuthRequest().GetResult();
    EXPECT_EQ(anyChanges, 0) << "no module hears of the answer before the profile is loaded from it";
    EXPECT_FALSE(logger->Contains("not exists but appears in patch"));
    EXPECT_EQ(connection->authProfile, loginProfile) << "the loop loads it";
}

TEST_F(ConnectionLoginTest, BanInTheAnswerFailsTheLogin) {
    // The mere presence of the ban record decides; its fields are left at their defaults.
    loginAnswer.banInfo = std::make_shared<BanInfo>();
    try {
        connection->SendAuthRequest().GetResult();
        // Without this line a login that wrongly succeeds would let the test pass, since the check
        // stands in the catch block.
        FAIL() << "the login succeeded";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::UserBanned);
    }
}

// A frozen time of 0 means not frozen, and the clock follows the server. Any other value holds,
// through the login and through a later synchronization.
TEST_F(ConnectionLoginTest, FrozenTimeOfTheProfileWinsOverTheServerClock) {
    struct Case {
        std::int32_t frozen;
        std::int32_t expected;
    };
    for (const Case c : {Case{0, 1'700'000'000}, Case{1'600'000'000, 1'600'000'000}}) {
        SCOPED_TRACE(c.frozen);
        Status status;
        status.frozenTime = korv::Timestamp(c.frozen);
        loginProfile = CounterProfile(0, status);
        // The frozen time is read from the loaded profile, and the login does not load its answer,
        // so the test loads it beforehand.
        connection->profile->LoadFromServer(loginProfile);
        connection->SendAuthRequest().GetResult();
        connection->profile->UpdateCurrentFrameTime();
        EXPECT_EQ(connection->profile->time().value, c.expected);
        connection->SyncWithServerTime(korv::Timestamp(1'800'000'000), false);
        elapsedSeconds += 2;
        connection->profile->UpdateCurrentFrameTime();
        // Two seconds after the synchronization the running clock shows 1'800'000'002, while the
        // frozen one still shows 1'600'000'000.
        EXPECT_EQ(connection->profile->time().value, c.frozen != 0 ? c.frozen : 1'800'000'002);
    }
}

// Two logins leave two handlers, so one resume asks for two pings. The first one blocks the queue,
// and the second goes out only after its answer.
TEST_F(ConnectionLoginTest, EachLoginAddsAPauseHandler) {
    connection->SendAuthRequest().GetResult();
    connection->SendAuthRequest().GetResult();
    LoadAndOpen();
    schedule().FakePause(true);
    EXPECT_TRUE(logger->Contains("PAUSED: True"));
    EXPECT_FALSE(connection->active);
    EXPECT_TRUE(transport->SentWithMethod("Ping").empty());

    // Cleared by hand so that the check below proves the resume sets it again.
    connection->afterSleepState = false;
    schedule().FakePause(false);
    EXPECT_TRUE(connection->active);
    EXPECT_TRUE(connection->afterSleepState);
    ASSERT_EQ(transport->SentWithMethod("Ping").size(), 1u);
    Deliver(*Accept(*transport->SentWithMethod("Ping")[0]));
    EXPECT_EQ(transport->SentWithMethod("Ping").size(), 2u);
}

// The chosen id goes into a second login as its profileId. The test then asks again to show that
// an answer without a conflict causes neither a dialog nor a login.
TEST_F(ConnectionLoginTest, ProfileConflictChoiceLogsInAgainWithTheChosenProfile) {
    ProfileConflict conflict;
    conflict.id = "profile-2";
    loginAnswer.profileConflict = std::vector<ProfileConflict>{conflict};
    std::shared_ptr<const AuthResponseData> shown;
    ConnectionSeams::Current().showProfileConflict = [&](std::shared_ptr<const AuthResponseData> answer) {
        shown = answer;
        return korv::Task<std::optional<std::string>>::FromResult(std::optional<std::string>("profile-2"));
    };
    connection->SendAuthRequest().GetResult();
    // The second login runs inside the call below and is answered from this member, so the
    // conflict has to be gone before it.
    loginAnswer.profileConflict.reset();
    connection->ShowProfileConflict().GetResult();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->profileConflict->size(), 1u);
    EXPECT_EQ(SentLogin(1)->auth.profileId, "profile-2");
    // The second answer has no conflict: nothing more happens.
    connection->ShowProfileConflict().GetResult();
    EXPECT_EQ(transport->SentWithMethod("AuthRequest").size(), 2u);
}

// An inline request waits for the answer with its own id, here 1. A null message and one with id
// 99 leave it waiting, and an error message with its id makes the task fail.
TEST_F(ConnectionLoginTest, InlineRequestSkipsStrangersAndFailsOnAnError) {
    transport->answer = nullptr;
    auto ping = std::make_shared<Status::Ping>();
    auto answer = connection->InlineRequestResponse(ping);
    transport->Push(nullptr);
    auto stranger = std::make_shared<korv::SharedMessage>();
    stranger->Id = 99;
    transport->Push(stranger);
    EXPECT_FALSE(answer.IsCompleted());
    auto error = std::make_shared<korv::SharedMessage>();
    error->Id = 1;
    error->Error = std::make_shared<korv::SharedError>();
    error->Error->Type = korv::ErrorType::AuthDesync;
    error->Error->Message = "hash mismatch";
    transport->Push(error);
    // Checked before GetResult, which is expected to throw the stored error rather than wait for
    // an answer.
    ASSERT_TRUE(answer.IsFaulted());
    try {
        answer.GetResult();
    } catch (const korv::SharedLogicException& failure) {
        EXPECT_EQ(failure.errorType(), korv::ErrorType::AuthDesync);
        EXPECT_EQ(failure.requestId(), 1);
        EXPECT_STREQ(failure.what(), "hash mismatch");
    }
    EXPECT_TRUE(logger->Contains("UNEXPECTED MESSAGE RECEIVED rid = 99"));
    // The stranger and the error count as responses; the null message does not.
    EXPECT_EQ(connection->receivedResponses, 2);
}

// Identifiers of the device and the account must be replaced by the marker, while harmless fields
// such as the model stay readable.
TEST_F(ConnectionLoginTest, MessageLogHidesTheLoginsIdentities) {
    auto login = std::make_shared<Status::AuthRequest>();
    login->auth.deviceId = "device-secret";
    login->auth.authId = "auth-secret";
    login->deviceInfo.advertisingId = "advertising-secret";
    login->deviceInfo.androidId = "android-secret";
    login->deviceInfo.idfv = "vendor-secret";
    login->deviceInfo.deviceModel = "Pixel 7";
    const auto message = connection->CreateMessage(*login);
    connection->LogResponse(*message, "Special request >>> AuthRequest", false, -1);
    // The copy has to stay alive as a local, because line below refers into it.
    const auto entries = logger->Entries();
    const std::string& line = entries.back().text;
    for (const char* secret : {"device-secret", "auth-secret", "advertising-secret", "android-secret", "vendor-secret"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(line.find("Pixel 7"), std::string::npos);
    EXPECT_NE(line.find(Connection::HiddenValueMarker), std::string::npos);
    // rfind with position 0 can match at the start only, so this checks the beginning of the line.
    EXPECT_EQ(line.rfind("Special request >>> AuthRequest\npstate: ", 0), 0u) << line;
    EXPECT_NE(line.find("\n\nProfile patch:\nnull"), std::string::npos) << line;
}

// Starting over a live connection closes it and fails its waiting requests, then moves the three
// global references (instance, request sender and profile) to the new one. The old connection
// stays readable because the fixture still holds it.
TEST_F(ConnectionLoginTest, StartReplacesTheLiveConnection) {
    auto queued = Run<Counter::Add>();
    auto next = std::make_shared<RecordingTransport>();
    next->country = "RU";
    auto replaced = Connection::Start(next).GetResult();
    EXPECT_EQ(transport->closes, 1);
    EXPECT_EQ(connection->state, Connection::State::Closed);
    EXPECT_EQ(queued->state, korv::RequestBase<void>::RequestState::Error);
    EXPECT_EQ(Connection::Instance(), replaced);
    EXPECT_EQ(korv::IRequestSender::Current(), replaced);
    EXPECT_EQ(korv::Profile::current(), replaced->profile.get());
    EXPECT_EQ(replaced->geoCountry, Country::RU);
    EXPECT_EQ(next->connects, 1);
    EXPECT_TRUE(logger->Contains("Starting new connection"));
    EXPECT_TRUE(logger->Contains("Connected, geoCountry = RU"));
}

}  // namespace
}  // namespace tamrows::client::testing
