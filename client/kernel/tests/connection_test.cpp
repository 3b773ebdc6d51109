/*
 * Runs Counter requests through a Connection whose transport records what is sent, then checks the
 * queue, the hash chain and the counter. A speculative request completes from its local run and
 * then awaits the server only in requestsPendingResponse. A blocking request occupies
 * requestBlockingQueue until Deliver hands in its answer, and later requests wait behind it. Tests
 * pick the road with SpeculativeRequests::SetPolicy or take the fixture's default. A profile must
 * be loaded and the queue opened before a run sends anything.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <thread>

#include "client/kernel/main_thread_queue.h"
#include "client/kernel/tests/support/connection_world.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/request_scope.h"

namespace tamrows::client::testing {
namespace {

using korv::RequestBase;

// Meant for requests that should have succeeded: GetResult throws for one in the Error state, and
// the expectation before it does not stop the call.
std::int32_t ValueOf(const std::shared_ptr<Counter::Add>& request) {
    EXPECT_TRUE(request->IsCompleted());
    return request->GetResult()->value;
}

// Turns the stored failure into a value that can be compared. An exception of another type also
// ends as NoError, so callers compare with a specific error type rather than take NoError as
// success.
korv::ErrorType ErrorTypeOf(const RequestBase<void>& request) {
    try {
        request.ThrowOnError();
    } catch (const korv::SharedLogicException& error) {
        return error.errorType();
    } catch (...) {
    }
    return korv::ErrorType::NoError;
}

TEST_F(ConnectionTest, SpeculativeRequestsChainTheirHashesAndNeverQueue) {
    LoadAndOpen(10);
    std::vector<std::shared_ptr<Counter::Add>> requests;
    // From 10, the amounts 1, 2 and 3 give 11, 13 and 16: each local run builds on the result of
    // the one before, with no answer from the server in between.
    for (std::int32_t amount : {1, 2, 3}) {
        requests.push_back(Run<Counter::Add>(amount));
        // Completed for its caller at once, with the local result.
        EXPECT_EQ(ValueOf(requests.back()), 10 + (amount * (amount + 1)) / 2);
    }
    EXPECT_EQ(counter().value, 16);
    EXPECT_FALSE(logger->Contains("Request queued"));
    EXPECT_TRUE(connection->requestsQueue.empty());
    EXPECT_EQ(connection->requestBlockingQueue, nullptr);
    // Fatal on purpose, since the loop below indexes the three sent messages.
    ASSERT_EQ(transport->sent.size(), 3u);

    const std::regex objectIdText("[0-9a-f]{24}");
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& message = *transport->sent[i];
        EXPECT_EQ(message.Id, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(message.Route->VersionId, "pkg-1");
        EXPECT_EQ(message.Route->Service, "SharedLogic");
        EXPECT_EQ(message.Route->Module, "Counter");
        EXPECT_EQ(message.Route->Method, "Add");
        EXPECT_EQ(message.GameSessionTime, connection->profile->time().value);
        ASSERT_TRUE(message.PostHash);
        EXPECT_TRUE(std::regex_match(*message.PostHash, objectIdText)) << *message.PostHash;
        // No login answer has set a hash: the first message has none; each next one chains on.
        EXPECT_EQ(message.PreHash, i == 0 ? std::nullopt : transport->sent[i - 1]->PostHash);
        // Reads the payload back from its bytes, so the amount is checked as the server would
        // receive it.
        Counter::Add body;
        korv::Serialization::Deserialize(*message.Data, body);
        EXPECT_EQ(body.amount, static_cast<std::int32_t>(i + 1));
        // The request keeps the id of its message and the hashes of its local run; these have to
        // match what was sent.
        EXPECT_EQ(requests[i]->clientInfo->clientRequestId, message.Id);
        EXPECT_EQ(requests[i]->clientInfo->offlineResponse->PostHash, message.PostHash);
        EXPECT_EQ(requests[i]->clientInfo->offlineResponse->PreHash, message.PreHash);
    }
    EXPECT_EQ(connection->hash, transport->sent[2]->PostHash);
    EXPECT_EQ(connection->profile->hash(), *transport->sent[2]->PostHash);
    // All three still await the server although their callers are done. The wait below is complete
    // all the same, so it covers blocking and queued requests, not awaited answers.
    EXPECT_EQ(connection->requestsPendingResponse.size(), 3u);
    EXPECT_TRUE(connection->WaitForAllRequests().IsCompleted());
}

TEST_F(ConnectionTest, LocalRunsLeaveTheCallersRequestScopeAlone) {
    // A local run makes its request scope current; the code that ran the request must not see it
    // afterwards (its random draws would come from that request's seed), whether the send is done
    // at once or later.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held send" : "immediate send");
        // The framework has already called SetUp and will call TearDown after the body, so each
        // pass closes the current world before it opens a new one. That keeps the calls paired.
        TearDown();
        SetUp();
        LoadAndOpen();
        transport->holdSends = held;
        // Must hold before the run, or the null checks after it would say nothing about what the
        // run left behind.
        ASSERT_EQ(korv::RequestScope::Current(), nullptr);
        auto request = Run<Counter::Add>();
        EXPECT_EQ(request->IsCompleted(), !held);
        EXPECT_EQ(korv::RequestScope::Current(), nullptr);
        if (held) {
            // Releasing the send only makes its continuation ready; Drain resumes it. The scope is
            // checked again because the resumed part could leave it set as well.
            transport->ReleaseSends();
            MainThreadQueue::Shared()->Drain();
            EXPECT_TRUE(request->IsCompleted());
            EXPECT_EQ(korv::RequestScope::Current(), nullptr);
        }
    }
}

TEST_F(ConnectionTest, MessageRoutesFollowTheRequestClassAndThePackage) {
    LoadAndOpen(0);
    Counter::Add add;
    Counter::Refuse refuse;
    struct Step {
        // A base pointer, so the method name in the route has to come from the object's actual
        // class.
        korv::RequestBase<void>* request;
        const char* package;
        const char* method;
    };
    // Classes alternate, repeat and meet a package change in both orders.
    const Step steps[] = {{&add, "pkg-1", "Add"},    {&refuse, "pkg-1", "Refuse"}, {&refuse, "pkg-1", "Refuse"},
                          {&add, "pkg-1", "Add"},    {&add, "pkg-2", "Add"},       {&refuse, "pkg-2", "Refuse"},
                          {&refuse, "pkg-1", "Refuse"}, {&add, "pkg-1", "Add"}};
    for (const auto& step : steps) {
        // Set before each message because the route must follow both keys. From the fourth step to
        // the fifth the class stays Add while the package becomes pkg-2; from the sixth to the
        // seventh Refuse goes back to pkg-1. A route remembered by class alone would be stale at
        // both points.
        transport->packageId = std::string(step.package);
        const auto message = connection->CreateMessage(*step.request);
        EXPECT_EQ(message->Route->VersionId, step.package) << step.method;
        EXPECT_EQ(message->Route->Module, "Counter");
        EXPECT_EQ(message->Route->Method, step.method);
    }
}

TEST_F(ConnectionTest, MessageLogIsWrittenOnlyAtLevelsTheLoggerTakes) {
    LoadAndOpen(10);
    // Only the information level is turned off; the error response below must still reach the log.
    logger->SetEnabled(korv::LogLevel::Info, false);
    EXPECT_EQ(ValueOf(Run<Counter::Add>(1)), 11) << "the request's road does not depend on its log";
    EXPECT_EQ(transport->sent.size(), 1u);
    korv::SharedMessage failed;
    failed.Error = std::make_shared<korv::SharedError>();
    failed.Error->Message = "refused";
    connection->LogResponse(failed, "Error response <<<", false, -1);
    EXPECT_TRUE(logger->Contains("Error response <<<")) << "a warning is still taken";

    logger->SetEnabled(korv::LogLevel::Info, true);
    // 10 + 1 + 2 = 13. This request is logged as number 2, so ids advance even while nothing is
    // written.
    EXPECT_EQ(ValueOf(Run<Counter::Add>(2)), 13);
    EXPECT_FALSE(logger->Contains("Request 1 >>>")) << "dropped while information was off";
    for (const char* line : {"Request 2 >>> Counter.Add\npstate", "Offline response <<< Counter.Add\npstate"}) {
        EXPECT_TRUE(logger->Contains(line)) << line;
    }
}

TEST_F(ConnectionTest, BlockingRequestHoldsTheQueueUntilItsAnswer) {
    LoadAndOpen();
    // Refuses the local run to every request, so each one needs its answer before the next is
    // sent.
    SpeculativeRequests::SetPolicy([](const RequestBase<void>&) { return false; });
    auto first = Run<Counter::Add>(1);
    auto second = Run<Counter::Add>(2);
    // The first request takes the blocking slot and is sent; the second stays in the queue, so one
    // message is out.
    EXPECT_EQ(connection->requestBlockingQueue, first);
    EXPECT_FALSE(first->IsCompleted());
    EXPECT_TRUE(logger->Contains("Request queued >>> Counter.Add"));
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_TRUE(connection->hasIncompleteRequests());

    // The server's value 7 goes into both the patch and the response body. The profile and the
    // request's result therefore show separately that each part was applied.
    auto patch = std::make_shared<korv::ProfileData>();
    Counter changed;
    changed.value = 7;
    patch->Set("Counter", korv::Serialization::Serialize(changed));
    CounterResponse response;
    response.value = 7;
    Deliver(*Accept(*transport->sent[0], patch, korv::Serialization::Serialize(response)));
    EXPECT_EQ(ValueOf(first), 7);
    EXPECT_EQ(counter().value, 7);
    EXPECT_EQ(connection->hash, "server-1");
    ASSERT_EQ(transport->sent.size(), 2u);
    // The same Deliver call finishes the first request and sends the second. The server's hash has
    // to be adopted before that send, or the second message would chain on an outdated one.
    EXPECT_EQ(transport->sent[1]->PreHash, "server-1");
    EXPECT_EQ(connection->requestBlockingQueue, second);

    // An answer body that cannot be read fails only its own request.
    auto third = Run<Counter::Add>(3);
    // These three bytes do not read as a response. The second request ends in Error, yet the queue
    // moves on and sends the third.
    Deliver(*Accept(*transport->sent[1], nullptr, korv::Bytes{1, 2, 3}));
    EXPECT_EQ(second->state, RequestBase<void>::RequestState::Error);
    EXPECT_THROW(second->GetResult(), std::exception);
    ASSERT_EQ(transport->sent.size(), 3u);
    // So does a patch that cannot be read.
    auto fourth = Run<Counter::Add>(4);
    auto unreadable = std::make_shared<korv::ProfileData>();
    unreadable->Set("Counter", korv::Bytes{9, 9, 9});
    Deliver(*Accept(*transport->sent[2], unreadable));
    EXPECT_EQ(third->state, RequestBase<void>::RequestState::Error);
    // Still 7 from the first answer: the unreadable patch changed nothing in the counter.
    EXPECT_EQ(counter().value, 7);
    ASSERT_EQ(transport->sent.size(), 4u);
    // This answer carries no new value, so only the state of the fourth request is checked, not
    // its result.
    Deliver(*Accept(*transport->sent[3]));
    EXPECT_EQ(fourth->state, RequestBase<void>::RequestState::Completed);
    EXPECT_FALSE(connection->hasIncompleteRequests());
}

TEST_F(ConnectionTest, RequestsWaitForTheRequestLoop) {
    // Connected, but the request loop has not opened the queue yet.
    connection->profile->LoadFromServer(CounterProfile(0));
    ASSERT_TRUE(connection->connected());
    auto request = Run<Counter::Add>();
    EXPECT_TRUE(transport->sent.empty());
    EXPECT_TRUE(logger->Contains("Request queued >>> Counter.Add"));
    EXPECT_FALSE(request->IsCompleted());

    // Does by hand what opens the queue: the flag permits sending, and NextRequest takes the
    // waiting request. It then completes locally with 0 + 1 = 1.
    connection->connectedNormal = true;
    connection->NextRequest();
    EXPECT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(ValueOf(request), 1);

    // A request object runs once.
    korv::RequestClientExtensions::Run(*request);
    EXPECT_EQ(transport->sent.size(), 1u);
}

TEST_F(ConnectionTest, UnansweredBlockingRequestRaisesConnectionIssuesOnce) {
    LoadAndOpen();
    std::vector<bool> raised;
    // The event is static and outlives a single connection, so handlers left from elsewhere are
    // removed before this one is added.
    Connection::connectionIssuesStateChanged.Clear();
    Connection::connectionIssuesStateChanged.Add(Delegate<bool>([&](bool issues) { raised.push_back(issues); }));
    EXPECT_TRUE(connection->WaitForAllRequests().IsCompleted());

    // Refuse holds the queue here, which keeps the Add behind it and both waiters unfinished until
    // the answer.
    auto blocking = Run<Counter::Refuse>();
    auto queued = Run<Counter::Add>();
    auto firstWaiter = connection->WaitForAllRequests();
    auto secondWaiter = connection->WaitForAllRequests();
    // 4.9 is still below the limit and 4.9 + 0.2 = 5.1 is past it, so the two frames bracket the
    // moment the issue is raised.
    Frame(4.9f);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(connection->connectionIssuesState, Connection::ConnectionIssuesState::Pending);
    Frame(0.2f);
    EXPECT_TRUE(logger->Contains("Connection issues! Requests in queue: Counter.Refuse"));
    EXPECT_EQ(raised, std::vector<bool>{true});
    // Neither a direct timeout call nor more elapsed time reports the issue again while it is
    // already raised.
    connection->ConnectionIssuesTimeout();
    Frame(10);
    EXPECT_EQ(raised, std::vector<bool>{true});

    Deliver(*Accept(*transport->sent[0]));
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    // Re-armed: the speculative request that went out next still awaits its answer.
    EXPECT_EQ(connection->connectionIssuesState, Connection::ConnectionIssuesState::Pending);
    // The queued speculative request went out and completed, and the queue drained.
    EXPECT_EQ(ValueOf(queued), 1);
    ASSERT_TRUE(firstWaiter.IsCompleted());
    ASSERT_TRUE(secondWaiter.IsCompleted());
    EXPECT_TRUE(firstWaiter.GetResult());
    // One drain completes both waiters, and the shared wait is then cleared.
    EXPECT_EQ(connection->allRequests, nullptr);
    // The handler captures the local vector by reference, so it must be gone before the test
    // returns.
    Connection::connectionIssuesStateChanged.Clear();
}

TEST_F(ConnectionTest, FailedLocalRunIsSentBlockingAndTheServerResultStands) {
    LoadAndOpen(5);
    // Allows the local run, so the blocking send below follows from the failure of that run and
    // not from the policy.
    SpeculativeRequests::SetPolicy([](const RequestBase<void>&) { return true; });
    auto refused = Run<Counter::Refuse>();
    // The caller has the rule's failure at once, and the local change did not stay.
    EXPECT_EQ(ErrorTypeOf(*refused), korv::ErrorType::Assert);
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(connection->requestBlockingQueue, refused);
    EXPECT_TRUE(refused->clientInfo->executedOffline);

    auto patch = std::make_shared<korv::ProfileData>();
    Counter accepted;
    // 42 can only come from the server's patch, as the profile was loaded with 5.
    accepted.value = 42;
    patch->Set("Counter", korv::Serialization::Serialize(accepted));
    Deliver(*Accept(*transport->sent[0], patch));
    EXPECT_EQ(counter().value, 42);
    EXPECT_EQ(connection->hash, "server-1");
    // The server accepted the request, but the caller was already told of the failure; the late
    // answer updates the profile and leaves that outcome alone.
    EXPECT_EQ(ErrorTypeOf(*refused), korv::ErrorType::Assert);
    EXPECT_FALSE(connection->hasIncompleteRequests());
}

TEST_F(ConnectionTest, SendFailures) {
    struct Case {
        const char* name;
        bool speculative;
        std::exception_ptr failure;
        // Connection kinds close the transport and leave the request to the reconnection.
        bool closes;
        RequestBase<void>::RequestState state;
        // Whether the request is still first in requestsPendingResponse after its send has failed.
        bool staysAwaited;
    };
    const Case cases[] = {
        {"speculative, link lost", true, std::make_exception_ptr(korv::UnexpectedDisconnectException()), true,
         RequestBase<void>::RequestState::Completed, true},
        {"blocking, link lost", false, std::make_exception_ptr(korv::UnexpectedDisconnectException()), true,
         RequestBase<void>::RequestState::InQueue, true},
        {"speculative, other failure", true, std::make_exception_ptr(std::runtime_error("boom")), false,
         RequestBase<void>::RequestState::Completed, false},
        {"blocking, other failure", false, std::make_exception_ptr(std::runtime_error("boom")), false,
         RequestBase<void>::RequestState::Error, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoadAndOpen();
        const bool speculative = c.speculative;
        SpeculativeRequests::SetPolicy([speculative](const RequestBase<void>&) { return speculative; });
        std::vector<std::string> order;
        auto subscription = Counter::Changed([&] { order.push_back("changed"); });
        // Drops whatever was recorded while subscribing, so the list covers only the run below.
        order.clear();
        transport->failNextSend = c.failure;
        // Built by hand because the handler must be attached before Run: a speculative request can
        // complete inside that call.
        auto request = std::make_shared<Counter::Add>();
        request->OnCompleted([&] { order.push_back("completed"); });
        korv::RequestClientExtensions::Run(*request);
        // Copied before the next request runs, since that one may add events of its own.
        const auto firstEvents = order;
        auto next = Run<Counter::Add>();

        EXPECT_EQ(request->state, c.state);
        EXPECT_EQ(transport->closes, c.closes ? 1 : 0);
        // The emptiness check comes first to keep the index valid.
        EXPECT_EQ(!connection->requestsPendingResponse.empty() && connection->requestsPendingResponse[0] == request,
                  c.staysAwaited);
        if (c.speculative) {
            // The change is announced before the completion, so a completion handler already finds
            // the new counter value.
            EXPECT_EQ(firstEvents, (std::vector<std::string>{"changed", "completed"}));
        }
        if (c.closes) {
            // Reported as a disconnect; the next request waits for the reconnection.
            EXPECT_EQ(connection->sentRequests, 0);
            // The transport records a failed send too. One entry therefore means the next request
            // was held back, and two in the other branch mean it went out.
            EXPECT_EQ(transport->sent.size(), 1u);
        } else {
            // The queue goes on with the next request.
            EXPECT_EQ(transport->sent.size(), 2u);
        }
        (void)next;
    }
}

TEST_F(ConnectionTest, TransportCompletionsResumeOnTheMainThread) {
    LoadAndOpen();
    transport->holdSends = true;
    auto request = Run<Counter::Add>();
    std::thread::id completedOn;
    request->OnCompleted([&] { completedOn = std::this_thread::get_id(); });
    ASSERT_EQ(transport->sent.size(), 1u);
    std::thread worker([&] { transport->ReleaseSends(); });
    // After the join the release is known to be finished. A request that is still incomplete then
    // shows that the worker only posted the continuation, which Drain runs on this thread.
    worker.join();
    EXPECT_FALSE(request->IsCompleted());
    MainThreadQueue::Shared()->Drain();
    EXPECT_TRUE(request->IsCompleted());
    EXPECT_EQ(completedOn, std::this_thread::get_id());
}

TEST_F(ConnectionTest, FlushFailsBlockingAndQueuedAndDropsTheAwaited) {
    LoadAndOpen();
    // One request for each position: answered locally and awaited, holding the queue, and waiting
    // behind it.
    auto speculative = Run<Counter::Add>();
    auto blocking = Run<Counter::Refuse>();
    auto queued = Run<Counter::Add>();
    auto waiter = connection->WaitForAllRequests();
    connection->FlushRequestQueue(korv::ErrorType::Disconnected);
    // Its caller already has a result, so the flush forgets the pending answer without turning the
    // request into a failure.
    EXPECT_EQ(speculative->state, RequestBase<void>::RequestState::Completed);
    EXPECT_EQ(ErrorTypeOf(*blocking), korv::ErrorType::Disconnected);
    EXPECT_EQ(ErrorTypeOf(*queued), korv::ErrorType::Disconnected);
    EXPECT_TRUE(connection->requestsPendingResponse.empty());
    EXPECT_FALSE(connection->hasIncompleteRequests());
    // Completing it would resume flows of a session that is gone.
    EXPECT_FALSE(waiter.IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
