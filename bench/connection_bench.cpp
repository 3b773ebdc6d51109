// Speculative requests through the connection over a transport whose sends complete at once,
// against the same local runs (capture, PerformOffline, patch) without the connection.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "client/kernel/connection.h"
#include "client/kernel/speculative_requests.h"
#include "client/kernel/tests/support/counter_module.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/request_client_extensions.h"

namespace {

using tamrows::client::Connection;
using tamrows::client::testing::Counter;

constexpr int kRequests = 10000;

// The profile as the server sends it: its hash has the 24 hex digits of every hash the server or
// the connection makes, so both benchmarks copy a hash of real length into each patch.
std::shared_ptr<korv::ProfileData> StartProfile() {
    auto data = tamrows::client::testing::CounterProfile(0);
    data->Hash = "65f1c0a2b3d4e5f607182930";
    return data;
}

// Sends complete at once; nothing is received.
class ConfirmingTransport final : public quarnel::zeph::ITransportBase {
public:
    korv::Task<void> Connect() override { return korv::Task<void>::Completed(); }
    korv::Task<void> Send(std::shared_ptr<korv::SharedMessage>) override { return korv::Task<void>::Completed(); }
    korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(korv::CancellationToken) override {
        return korv::Task<std::shared_ptr<korv::SharedMessage>>::FromResult(nullptr);
    }
    korv::Task<void> Close() override { return korv::Task<void>::Completed(); }
    bool connected() const override { return true; }
    std::optional<std::string> dataHash() const override { return std::nullopt; }
    std::optional<std::string> slPackageId() const override { return std::string("pkg"); }
    std::optional<std::string> geoCountry() const override { return std::nullopt; }
    std::optional<std::string> statisticsUrl() const override { return std::nullopt; }
    std::optional<std::string> statisticsUrlAuthToken() const override { return std::nullopt; }
};

void Prepare() {
    static const bool prepared = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::client::testing::RegisterConnectionWorld();
        tamrows::client::SpeculativeRequests::SetPolicy([](const korv::RequestBase<void>&) { return true; });
        return true;
    }();
    (void)prepared;
}

void BM_SpeculativeThroughConnection(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        auto connection = Connection::Start(std::make_shared<ConfirmingTransport>()).GetResult();
        connection->profile->LoadFromServer(StartProfile());
        connection->connectedNormal = true;
        state.ResumeTiming();
        for (int i = 0; i < kRequests; ++i) {
            auto request = std::make_shared<Counter::Add>();
            korv::RequestClientExtensions::Run(*request);
            benchmark::DoNotOptimize(request->response);
            // The server confirms at once: the receive loop's confirmation drops it from the
            // requests awaiting an answer.
            connection->requestsPendingResponse.clear();
        }
        state.PauseTiming();
        if (connection->profile->GetModule<Counter>(true).value != kRequests) state.SkipWithError("lost requests");
        Connection::ResetInstance();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_SpeculativeLocalRunsOnly(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        auto profile = std::make_unique<korv::ClientProfile>();
        profile->SetAsGlobal();
        profile->LoadFromServer(StartProfile());
        state.ResumeTiming();
        for (int i = 0; i < kRequests; ++i) {
            auto request = std::make_shared<Counter::Add>();
            auto message = std::make_shared<korv::SharedMessage>();
            message->GameSessionTime = 1700000000;
            korv::SharedMessage answer;
            profile->BeginCaptureForClientChanges();
            request->clientInfo->executedOffline = true;
            request->PerformOffline(message, answer, message->GameSessionTime);
            answer.ProfileData = profile->EndCaptureForClientChanges();
            benchmark::DoNotOptimize(answer.ProfileData);
        }
        state.PauseTiming();
        if (profile->GetModule<Counter>(true).value != kRequests) state.SkipWithError("lost requests");
        korv::Profile::SetCurrent(nullptr);
        profile.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

}  // namespace

BENCHMARK(BM_SpeculativeThroughConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeculativeLocalRunsOnly)->Unit(benchmark::kMillisecond);

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: connection_speculative BM_SpeculativeThroughConnection BM_SpeculativeLocalRunsOnly 1.5
