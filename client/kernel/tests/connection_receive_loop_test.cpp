/*
 * Runs the connection's receive loop over a recording transport and checks how it treats each kind
 * of message and each kind of failure. A test runs requests, which are either executed locally at
 * once or block the queue, then pushes answers built by Echo or Accept, or drops the transport.
 * The loop reacts within the push, so the effects can be checked on the next line. Message ids go
 * on from the login of SetUp, which has id 1, so a test's first request has id 2. The seams record
 * critical errors and restarts instead of performing them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/kernel/connection_seams.h"
#include "client/kernel/tests/support/connection_world.h"
#include "client/kernel/tests/support/telemetry_fixture.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::client::testing {
namespace {

using korv::ErrorType;
using korv::RequestBase;

// An exception_ptr can be inspected only by rethrowing it, and it must not be null. Any exception
// of another type gives NoError, which then fails the comparison in the test.
ErrorType TypeOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const korv::SharedLogicException& error) {
        return error.errorType();
    } catch (...) {
    }
    return ErrorType::NoError;
}

// Holds the Counter module alone, as a server's correction of that one module.
std::shared_ptr<korv::ProfileData> CounterPatch(std::int32_t value) {
    Counter counter;
    counter.value = value;
    auto patch = std::make_shared<korv::ProfileData>();
    patch->Set("Counter", korv::Serialization::Serialize(counter));
    return patch;
}

// Leaves the route unset: an error is recognized by its Error member.
std::shared_ptr<korv::SharedMessage> ErrorMessage(std::int32_t id, ErrorType type) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = id;
    message->Error = std::make_shared<korv::SharedError>();
    message->Error->Type = type;
    return message;
}

// A logged-in connection whose receive loop runs over the recording transport; the transport
// answers every login with the counter profile at loginValue (or with loginError), and the
// start-up hooks record their calls.
class ReceiveLoopTest : public ConnectionTestOn<ClientTelemetryTest> {
protected:
    // Logs in and starts the loop, with the seams set first so that no failure reaches the real
    // hooks. Clearing the sent list at the end makes index 0 the first message of the test.
    void SetUp() override {
        ConnectionTestOn::SetUp();
        // Tests that run several cases set the fixture up again.
        loginValue = 0;
        loginError = ErrorType::NoError;
        startupCompleted = true;
        criticalErrors.clear();
        reinitializations.clear();
        ConnectionSeams& seams = ConnectionSeams::Current();
        seams.criticalError = [this](std::exception_ptr failure) { criticalErrors.push_back(TypeOf(failure)); };
        seams.reInitialize = [this](const std::string& reason) { reinitializations.push_back(reason); };
        seams.initializationCompleted = [this] { return startupCompleted; };
        // Reads loginValue and loginError at the time of each login, so a test that sets them
        // after SetUp changes only the reconnection's answer.
        transport->answer = [this](const korv::SharedMessage& sent) -> std::shared_ptr<korv::SharedMessage> {
            if (!sent.Route->IsAuth()) return nullptr;
            if (loginError != ErrorType::NoError) return ErrorMessage(sent.Id, loginError);
            auto answer = Accept(sent, CounterProfile(loginValue), korv::Serialization::Serialize(AuthResponseData()));
            answer->PostHash = "server-auth";
            answer->GameSessionTime = 1'700'000'000;
            return answer;
        };
        connection->SendAuthRequest().GetResult();
        connection->StartRequestLoop();
        transport->sent.clear();
    }
    void TearDown() override {
        // Closing ends the loop, which holds the connection.
        if (connection) (void)connection->Close();
        ConnectionSeams::Current() = ConnectionSeams();
        ConnectionTestOn::TearDown();
    }

    // The server's answer to the speculative request sent at index: the local body and patch,
    // unless a test gives its own.
    std::shared_ptr<korv::SharedMessage> Echo(std::size_t index) const {
        const auto& sent = *transport->sent.at(index);
        auto answer = Accept(sent);
        // Works only while the request is still pending. Once it has been answered it is no longer
        // found, and the plain accepted message is returned.
        const auto local = RequestFor(sent.Id);
        if (local && local->clientInfo->offlineResponse) {
            // Data and patch are shared with the local response and not copied, so a test that
            // wants to alter the patch in place has to copy it first.
            answer->Data = local->clientInfo->offlineResponse->Data;
            answer->ProfileData = local->clientInfo->offlineResponse->ProfileData;
        }
        return answer;
    }
    std::shared_ptr<RequestBase<void>> RequestFor(std::int32_t id) const {
        for (const auto& request : connection->requestsPendingResponse) {
            if (request->clientInfo->clientRequestId == id) return request;
        }
        return nullptr;
    }
    // Closes the transport beneath the connection, which the loop sees as a lost link. Calling
    // Close on the connection instead counts as intended and brings no reconnection.
    void Drop() { (void)transport->Close(); }

    std::int32_t loginValue = 0;
    ErrorType loginError = ErrorType::NoError;
    bool startupCompleted = true;
    std::vector<ErrorType> criticalErrors;
    std::vector<std::string> reinitializations;
};

// The loop loads the profile the login left in authProfile and clears that member, so it cannot be
// loaded a second time.
TEST_F(ReceiveLoopTest, StartLoadsTheLoginProfileAndOpensTheQueue) {
    EXPECT_TRUE(logger->Contains("Starting request loop"));
    EXPECT_TRUE(logger->Contains("Request loop activated"));
    EXPECT_TRUE(connection->connectedNormal);
    EXPECT_EQ(connection->authProfile, nullptr);
    EXPECT_EQ(korv::Profile::current(), connection->profile.get());
    EXPECT_EQ(counter().value, 0);
    EXPECT_EQ(Sent("connect").size(), 1u);
}

TEST_F(ReceiveLoopTest, ForgettingTheConnectionEndsTheLoopThatWaitsOnItsTransport) {
    // The loop waits for the transport's next message and holds the connection meanwhile; a
    // re-initialisation or a test's end forgets the connection without closing it.
    const std::weak_ptr<Connection> forgotten = connection;
    // The global instance and the fixture's pointer both have to go. If the weak pointer is still
    // alive after that, it is the waiting loop that holds the connection.
    Connection::ResetInstance();
    connection.reset();
    EXPECT_TRUE(forgotten.expired());
    // A message arriving later reaches nothing.
    transport->Push(std::make_shared<korv::SharedMessage>());
    Frame();
}

// The counter already stands at 2 from the local run. An answer that agrees must leave value and
// hash alone, and must not be logged as an ordinary response either.
TEST_F(ReceiveLoopTest, ConfirmedAnswerChangesNothing) {
    auto request = Run<Counter::Add>(2);
    auto answer = Echo(0);
    // The debug log is not compared.
    answer->ProfileData = std::make_shared<korv::ProfileData>(*answer->ProfileData);
    answer->ProfileData->Set("SDebug", korv::Bytes{5, 0, 0, 0, 0});
    const std::string localHash = *connection->hash;
    transport->Push(answer);

    EXPECT_TRUE(logger->Contains("Confirmation response 2"));
    EXPECT_FALSE(logger->Contains("DESYNC"));
    EXPECT_FALSE(logger->Contains("Response 2 <<<"));
    EXPECT_EQ(counter().value, 2);
    EXPECT_EQ(connection->hash, localHash);
    EXPECT_TRUE(connection->patchesPending.empty());
    EXPECT_TRUE(connection->requestsPendingResponse.empty());
    EXPECT_TRUE(SentParameters("desync").empty());
}

// The local result is compared with the answer in body and patch. A difference in either is logged
// and sent as an event, and the server's value replaces the local one.
TEST_F(ReceiveLoopTest, DifferingAnswerIsReportedAndItsPatchApplied) {
    struct Case {
        const char* name;
        bool otherBody;
        const char* separator;
    };
    // The first case changes body and patch, the second the patch alone, which the log line marks
    // as patch only.
    for (const Case& c : {Case{"body", true, "Add\n\nClient response:\n"}, Case{"patch", false, "Add (patch only)\n\n"}}) {
        SCOPED_TRACE(c.name);
        // Removes the first case's lines, so that a match below comes from the current case.
        logger->Clear();
        (void)Run<Counter::Add>(1);
        auto answer = Echo(transport->sent.size() - 1);
        // The first round takes the counter from 0 to 1 and the correction sets 40; the second
        // takes it to 41 and back to 40.
        answer->ProfileData = CounterPatch(40);
        if (c.otherBody) {
            CounterResponse other;
            other.value = 40;
            answer->Data = korv::Serialization::Serialize(other);
        }
        transport->Push(answer);
        EXPECT_TRUE(logger->Contains(std::string("Possible desync while async executing ") + c.separator));
        EXPECT_TRUE(logger->Contains("DESYNC"));
        // Nothing else awaits an answer: the server's state is taken at once.
        EXPECT_EQ(counter().value, 40);
    }
    const auto events = SentParameters("desync");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Text(*events[0], "request"), "Counter.Add");
    EXPECT_EQ(Text(*events[0], "location"), "data");
    EXPECT_NE(Text(*events[1], "diff").find("remote"), std::string::npos);
}

// A correction applied while another local request is unanswered would wipe out that request's
// effect. Patches are therefore held until the last such answer is in.
TEST_F(ReceiveLoopTest, HeldPatchesWaitForTheLocallyRunRequestsAndApplyInOrder) {
    (void)Run<Counter::Add>(1);
    (void)Run<Counter::Add>(1);
    // Both requests ran locally, so the counter is 2. The answer to the first is changed to claim
    // 10.
    auto first = Echo(0);
    first->ProfileData = CounterPatch(10);
    transport->Push(first);
    // The second still awaits its answer: the correction waits.
    EXPECT_EQ(counter().value, 2);
    EXPECT_EQ(connection->patchesPending.size(), 1u);

    // Confirmed, yet held behind the first and applied after it.
    transport->Push(Echo(1));
    EXPECT_TRUE(logger->Contains("Confirmation response 3"));
    EXPECT_TRUE(connection->patchesPending.empty());
    // The held 10 is applied first and the confirmed patch with 2 after it. Applied in the other
    // order, or without the second patch, the counter would end at 10.
    EXPECT_EQ(counter().value, 2);
}

// A blocking request has no local effect to protect, so it does not hold back patches. After the
// second answer 10 and then 20 are applied although the ping is still open.
TEST_F(ReceiveLoopTest, HeldPatchIsAppliedWhenOnlyABlockingRequestRemains) {
    (void)Run<Counter::Add>(1);
    (void)Run<Counter::Add>(1);
    auto ping = Run<Status::Ping>();
    ASSERT_EQ(transport->sent.size(), 3u);
    auto first = Echo(0);
    first->ProfileData = CounterPatch(10);
    transport->Push(first);
    EXPECT_EQ(counter().value, 2);
    auto second = Echo(1);
    second->ProfileData = CounterPatch(20);
    transport->Push(second);
    EXPECT_EQ(counter().value, 20);
    // The patches were applied without completing the ping, which needs its own answer.
    EXPECT_FALSE(ping->IsCompleted());

    transport->Push(Accept(*transport->sent[2]));
    EXPECT_EQ(ping->state, RequestBase<void>::RequestState::Completed);
    EXPECT_TRUE(logger->Contains("Response 4 <<< Status.Ping"));
    // The hash now comes from the answer to the ping, the message with id 4.
    EXPECT_EQ(connection->hash, "server-4");
}

// A push or an unknown message clears the block but does not send what is queued. Only the real
// answer completes the ping and moves the queue on.
TEST_F(ReceiveLoopTest, AnyOtherMessageLiftsTheBlockWithoutAdvancingTheQueue) {
    struct Case {
        const char* name;
        std::optional<std::string> service;
        const char* logged;
    };
    for (const Case& c : {Case{"push", "ServerPushNotification", "Got server push: Nobody.Nothing"},
                          Case{"unexpected", "SharedLogic", "UNEXPECTED MESSAGE RECEIVED rid = 99"}}) {
        SCOPED_TRACE(c.name);
        auto ping = Run<Status::Ping>();
        (void)Run<Counter::Add>();
        ASSERT_NE(connection->requestBlockingQueue, nullptr);
        // The Add waits behind the ping and has not been sent, so the last sent message below is
        // still the ping.
        ASSERT_EQ(connection->requestsQueue.size(), 1u);
        auto message = std::make_shared<korv::SharedMessage>();
        message->Id = 99;
        message->Route = std::make_shared<korv::MessageRoute>("pkg-1", c.service, "Nobody", "Nothing");
        transport->Push(message);
        EXPECT_TRUE(logger->Contains(c.logged));
        EXPECT_EQ(connection->requestBlockingQueue, nullptr);
        EXPECT_EQ(connection->requestsQueue.size(), 1u);
        EXPECT_FALSE(ping->IsCompleted());
        // The answer still completes the request and lets the queue go on.
        transport->Push(Accept(*transport->sent.back()));
        EXPECT_EQ(ping->state, RequestBase<void>::RequestState::Completed);
        EXPECT_TRUE(connection->requestsQueue.empty());
        // Answers the Add that has now gone out, so the next case starts with nothing pending.
        transport->Push(Echo(transport->sent.size() - 1));
    }
    // Both cases log at some level; an unexpected message has to be an error in the log, yet must
    // not reach the critical error hook.
    bool unexpectedIsError = false;
    for (const auto& entry : logger->Entries()) {
        if (entry.text.find("UNEXPECTED MESSAGE RECEIVED rid = 99") != std::string::npos)
            unexpectedIsError = entry.level == korv::MemoryLogger::Level::Error;
    }
    EXPECT_TRUE(unexpectedIsError);
    EXPECT_TRUE(criticalErrors.empty());
}

// A null message from the transport is the server's ping. It counts as a sign of life although the
// request itself is still unanswered.
TEST_F(ReceiveLoopTest, ServerPingIsLoggedAndRestartsTheIssuesTimer) {
    (void)Run<Status::Ping>();
    Frame(4);
    transport->Push(nullptr);
    EXPECT_TRUE(logger->Contains("Recieved ping request"));
    EXPECT_FALSE(connection->afterSleepState);
    // Eight seconds have passed since the request but only four since the ping, so the state is
    // still Pending. At 5.5 s after the ping it turns to Issues.
    Frame(4);
    EXPECT_EQ(connection->connectionIssuesState, Connection::ConnectionIssuesState::Pending);
    Frame(1.5f);
    EXPECT_EQ(connection->connectionIssuesState, Connection::ConnectionIssuesState::Issues);
}

// Two clocks are involved: clock->realtime measures how long an answer takes, and engineSeconds
// runs the cooldown of the event.
TEST_F(ReceiveLoopTest, SlowAnswersAreReportedAtMostOnceInTwentySeconds) {
    struct Step {
        float delay;
        double advanceTelemetry;
    };
    // The first answer is slow and reported. The second is slow but only 5 s later, the third
    // comes after 25 s but is quick, and the fourth, at 0.31 s, is slow with the cooldown over.
    for (const Step& step : {Step{0.5f, 0}, Step{0.5f, 5}, Step{0.1f, 20}, Step{0.31f, 0}}) {
        engineSeconds += step.advanceTelemetry;
        (void)Run<Status::Ping>();
        clock->realtime += step.delay;
        transport->Push(Accept(*transport->sent.back()));
    }
    const auto events = SentParameters("slowResponse");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Text(*events[0], "req"), "Ping");
    EXPECT_NE(events[0]->Find("time"), nullptr);
}

// One lost link is repaired without the player noticing: a new login, then the unanswered requests
// again in their old order with new ids.
TEST_F(ReceiveLoopTest, OneDropIsRecoveredByASilentReconnection) {
    auto local = Run<Counter::Add>(1);
    auto ping = Run<Status::Ping>();
    // The login profile carries the value the local Add has already reached, so the counter stays
    // at 1 through the reconnection.
    loginValue = 1;
    Drop();
    EXPECT_TRUE(logger->Contains("Disconnected, trying to reconnect"));
    EXPECT_TRUE(logger->Contains("Reconnected"));
    EXPECT_TRUE(logger->Contains("Resend request >>> Add"));
    EXPECT_TRUE(logger->Contains("Resend request >>> Ping"));
    EXPECT_TRUE(logger->Contains("Silent reconnect successfull"));
    EXPECT_TRUE(connection->connectedNormal);
    // Sent: the two requests, the login, the two resent requests with new ids.
    ASSERT_EQ(transport->sent.size(), 5u);
    const auto& resentAdd = *transport->sent[3];
    const auto& resentPing = *transport->sent[4];
    EXPECT_EQ(resentAdd.Route->Method, "Add");
    // The ids run on: 2 and 3 for the requests, 4 for the login, 5 and 6 for the resent ones.
    EXPECT_EQ(resentAdd.Id, 5);
    // The resent local request builds on the hash of the new login, while the blocking ping
    // carries none.
    EXPECT_EQ(resentAdd.PreHash, "server-auth");
    EXPECT_EQ(resentPing.Id, 6);
    EXPECT_EQ(resentPing.PreHash, std::nullopt);
    // The resent blocking request still blocks.
    EXPECT_EQ(connection->requestBlockingQueue, ping);

    transport->Push(Echo(3));
    transport->Push(Accept(resentPing));
    EXPECT_EQ(ping->state, RequestBase<void>::RequestState::Completed);
    EXPECT_EQ(counter().value, 1);
    EXPECT_TRUE(criticalErrors.empty());

    // The session was established again: the next drop gets its own attempt.
    Drop();
    EXPECT_TRUE(connection->connectedNormal);
    EXPECT_TRUE(criticalErrors.empty());
}

// The profile must reach the modules by one path only. If it were both applied as a patch and
// loaded, each subscriber would be called twice.
TEST_F(ReceiveLoopTest, AReconnectionsLoginProfileReachesEachModuleOnce) {
    std::int32_t counterChanges = 0, anyChanges = 0;
    korv::Subscription counterChanged = Counter::Changed([&] { ++counterChanges; }, "test");
    korv::Subscription any = korv::ModuleBase::AnyModuleChange([&] { ++anyChanges; });
    counterChanges = 0;  // a subscription to a loaded profile is called once at once
    loginValue = 4;
    Drop();
    EXPECT_TRUE(logger->Contains("Silent reconnect successfull"));
    EXPECT_EQ(counter().value, 4);
    EXPECT_EQ(counterChanges, 1);
    EXPECT_EQ(anyChanges, 1);
}

// A reconnection that fails ends the session: waiting and queued requests all fail with the same
// error, and the hook is called exactly once.
TEST_F(ReceiveLoopTest, FailuresWithoutRecoveryFlushAndReachTheCriticalErrorHook) {
    struct Case {
        const char* name;
        ErrorType loginError;
        std::optional<std::string> newDataHash;
        ErrorType expected;
    };
    for (const Case& c : {Case{"second drop", ErrorType::Disconnected, std::nullopt, ErrorType::Disconnected},
                          Case{"data update", ErrorType::NoError, "data-2", ErrorType::DataUpdate},
                          Case{"banned", ErrorType::UserBanned, std::nullopt, ErrorType::UserBanned}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto ping = Run<Status::Ping>();
        auto queued = Run<Counter::Add>();
        // Set after SetUp, whose own login has to succeed; from here on it affects only the
        // reconnection.
        loginError = c.loginError;
        // A data hash given on reconnecting ends in DataUpdate even though the login itself would
        // be accepted.
        transport->hashOnConnect = c.newDataHash;
        Drop();
        EXPECT_EQ(criticalErrors, std::vector<ErrorType>{c.expected});
        EXPECT_FALSE(connection->connectedNormal);
        for (const auto& request : {std::static_pointer_cast<RequestBase<void>>(ping),
                                    std::static_pointer_cast<RequestBase<void>>(queued)}) {
            ASSERT_EQ(request->state, RequestBase<void>::RequestState::Error);
            EXPECT_EQ(TypeOf(request->error), c.expected);
        }
        EXPECT_TRUE(reinitializations.empty());
    }
}

// Another device may have taken over the session while this one slept, so the client restarts
// quietly. That needs both a recent resume and a completed start-up; otherwise the error is
// critical.
TEST_F(ReceiveLoopTest, ConcurrentConnectionRightAfterAResumeRestartsTheClient) {
    struct Case {
        bool resumed;
        bool completed;
        bool restarts;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.resumed << c.completed);
        TearDown();
        SetUp();
        startupCompleted = c.completed;
        // A server message clears afterSleepState, so that only the explicit pause and resume
        // below can set it.
        transport->Push(nullptr);
        ASSERT_FALSE(connection->afterSleepState);
        if (c.resumed) {
            connection->OnPause(true);
            connection->OnPause(false);
        }
        loginError = ErrorType::ConcurrentConnection;
        Drop();
        EXPECT_EQ(reinitializations, c.restarts ? std::vector<std::string>{"disconnect"} : std::vector<std::string>{});
        EXPECT_EQ(criticalErrors.size(), c.restarts ? 0u : 1u);
        // The hash is dropped in all three cases, whether the client restarts or reports the
        // error.
        EXPECT_EQ(connection->hash, std::nullopt);
    }
}

// An error message is fatal to the loop, whereas closing the connection on purpose reports nothing
// and does not reconnect.
TEST_F(ReceiveLoopTest, ErrorAnswerEndsTheLoopAndAClosedConnectionEndsSilently) {
    auto ping = Run<Status::Ping>();
    // Id 1 belonged to the login, while the ping has id 2. The error still ends the loop, and the
    // pending ping fails with it.
    transport->Push(ErrorMessage(1, ErrorType::NotEnoughResources));
    EXPECT_TRUE(logger->Contains("Error response <<<"));
    EXPECT_EQ(criticalErrors, std::vector<ErrorType>{ErrorType::NotEnoughResources});
    EXPECT_EQ(TypeOf(ping->error), ErrorType::NotEnoughResources);

    TearDown();
    SetUp();
    (void)connection->Close();
    EXPECT_TRUE(logger->Contains("Connection reset: "));
    EXPECT_TRUE(criticalErrors.empty());
    // The single connect is the one made in SetUp, so no reconnection was tried after the close.
    EXPECT_EQ(transport->connects, 1);
}

}  // namespace
}  // namespace tamrows::client::testing
