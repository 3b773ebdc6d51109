// 1,000 speculative requests through the connection and its receive loop to the local server over
// the in-process pair (sent, confirmed), against the same messages sent straight over the pair and
// their answers received, without the connection.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/speculative_requests.h"
#include "client/localhost/local_host.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/status.h"

namespace {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;
using tamrows::client::Connection;

constexpr int kRequests = 1000;
constexpr const char* kPlayer = "bench-player";

void Prepare() {
    static const bool prepared = [] {
        tamrows::client::LocalHost::StartUp(tamrows::client::LocalHostOptions::DefaultContentDirectory());
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        tamrows::client::ConnectionSeams::Current().authData = [] { return tamrows::AuthData::Device(kPlayer); };
        // Only SetMediaSource counts as speculative here; it is the one request the benchmark
        // sends through the connection.
        tamrows::client::SpeculativeRequests::SetPolicy([](const korv::RequestBase<void>& request) {
            return dynamic_cast<const tamrows::Status::SetMediaSource*>(&request) != nullptr;
        });
        return true;
    }();
    (void)prepared;
}

// One server session on a fresh pair; the destructor waits for the session to end.
class Session {
public:
    Session() {
        auto services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
        auto game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        // The server loop receives copies of everything it needs, and the promise is shared, so
        // fulfilling it does not depend on the Session object still being there.
        transport = LocalTransport::CreatePair([game, services, folder = folder, done = ended](
                                                   std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
            co_await LocalServer::LocalServerLoop(game, server, folder, nullptr, services);
            done->set_value();
        });
    }
    ~Session() {
        (void)transport->Close();
        // The folder may go only after the server loop has finished with it. The wait is bounded,
        // so a stuck session cannot hang the bench.
        ended->get_future().wait_for(std::chrono::seconds(30));
        std::filesystem::remove_all(folder);
    }
    // The path is fixed, so only one Session may exist at a time. Removing the folder at the end
    // lets the next session begin without the player's stored data.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "tamrows-receive-loop-bench";
    std::shared_ptr<std::promise<void>> ended = std::make_shared<std::promise<void>>();
    std::shared_ptr<LocalTransport> transport;
};

// Runs the main thread's share (posted resumptions, a frame step) until done.
template <class Done>
void PumpUntil(Done&& done) {
    // The condition is tested first, so finished work costs no frame step. There is no time limit:
    // it must become true through the work pumped here or through another thread.
    while (!done()) {
        tamrows::client::MainThreadQueue::Shared()->Drain();
        tamrows::client::FrameSchedule::Get().Update();
    }
}

// Blocks until the task completes on the pair's worker, as the local host does.
template <class T>
void WaitFor(const korv::Task<T>& task) {
    // The promise is shared with the callback because the waiting thread can wake and return while
    // set_value is still finishing. Nothing is pumped during the wait, so a task that needs this
    // thread to resume would never complete.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    task.OnCompleted([done] { done->set_value(); });
    future.wait();
}

std::shared_ptr<tamrows::Status::SetMediaSource> MediaSource(int i) {
    auto request = std::make_shared<tamrows::Status::SetMediaSource>();
    // The index makes every request set a different source, such as "bench-7".
    request->source = "bench-" + std::to_string(i);
    return request;
}

void BM_SpeculativeThroughTheLoop(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        // Each iteration gets its own server session. Starting the connection, logging in and
        // reaching the normal state stay outside the measured time.
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        auto started = Connection::Start(session->transport);
        PumpUntil([&] { return started.IsCompleted(); });
        auto connection = started.GetResult();
        auto login = connection->SendAuthRequest();
        PumpUntil([&] { return login.IsCompleted(); });
        login.GetResult();
        connection->StartRequestLoop();
        PumpUntil([&] { return connection->connectedNormal; });
        state.ResumeTiming();
        for (int i = 0; i < kRequests; ++i) korv::RequestClientExtensions::Run(*MediaSource(i));
        // The requests are issued in one burst, and the measured span ends once none of them is
        // still waiting for its answer.
        PumpUntil([&] { return connection->requestsPendingResponse.empty(); });
        state.PauseTiming();
        // The connection is closed and both the shared instance and the local reference are
        // released before the session, whose destructor waits for the server loop to end. The next
        // iteration can then start a new connection from scratch.
        auto closed = connection->Close();
        PumpUntil([&] { return closed.IsCompleted(); });
        Connection::ResetInstance();
        connection.reset();
        session.reset();
        tamrows::client::FrameSchedule::Get().Update();
        // The timer has to run again before the body ends, because the next pass begins by pausing
        // it.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_SpeculativeThroughTheLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SameMessagesStraightOverThePair(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        auto& transport = *session->transport;
        transport.Connect().GetResult();
        auto login = std::make_shared<korv::SharedMessage>();
        login->Id = 1;
        tamrows::Status::AuthRequest auth;
        auth.auth = tamrows::AuthData::Device(kPlayer);
        login->Route = std::make_shared<korv::MessageRoute>(transport.slPackageId(), "Auth", "Status", "AuthRequest");
        login->Data = korv::Serialization::Serialize(auth);
        transport.Send(login).GetResult();
        auto loginAnswer = transport.Receive();
        WaitFor(loginAnswer);
        // The login's answer supplies the hash the first request builds on.
        std::optional<std::string> hash = loginAnswer.GetResult()->PostHash;
        state.ResumeTiming();
        for (int i = 0; i < kRequests; ++i) {
            auto message = std::make_shared<korv::SharedMessage>();
            // Id 1 went to the login, so the requests use 2 to 1001.
            message->Id = i + 2;
            message->Route =
                std::make_shared<korv::MessageRoute>(transport.slPackageId(), "SharedLogic", "Status", "SetMediaSource");
            message->Data = korv::Serialization::Serialize(*MediaSource(i));
            message->GameSessionTime = 1'700'000'000;
            // The hashes form a chain: each message names its predecessor's PostHash as its
            // PreHash, then brings a newly generated id as its own PostHash. Sending them out of
            // order would break the chain.
            message->PreHash = hash;
            hash = korv::ObjectId::GenerateNewId().ToString();
            message->PostHash = hash;
            transport.Send(message).GetResult();
        }
        // Answers are collected only after all requests are out, so both benchmarks send a burst
        // instead of waiting for one answer at a time.
        for (int i = 0; i < kRequests; ++i) {
            auto answer = transport.Receive();
            WaitFor(answer);
            if (!answer.GetResult()->IsOk()) state.SkipWithError("an answer carries an error");
        }
        state.PauseTiming();
        // Ends the session outside the measured time. The transport reference belongs to it and
        // must not be used after this.
        session.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_SameMessagesStraightOverThePair)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: receive_loop_speculative BM_SpeculativeThroughTheLoop/real_time BM_SameMessagesStraightOverThePair/real_time 1.5 time
