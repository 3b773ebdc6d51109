/*
 * Runs the client's start-up against recording fakes and reads back what it sent and showed. SetUp
 * resets the process-wide state, then installs the services and a transport factory; StartUp
 * drives the sequence by hand-run frames. Each connection asks the factory for a transport, which
 * answers requests through a lambda tied to this fixture and is kept in a list. The query methods
 * then gather results from those transports, the telemetry and the recorded dialogs. TearDown
 * undoes the static state so that the next test starts afresh.
 */
#include "client/startup/tests/support/startup_world.h"

#include <chrono>
#include <thread>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/bundler.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/main_thread_queue.h"
#include "client/kernel/speculative_requests.h"
#include "client/startup/chinese_requirements.h"
#include "client/kernel/tests/support/counter_module.h"
#include "shared/runtime/build_version.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {

namespace {

// Builds the plain acceptance of a request: it echoes the id and PreHash and derives PostHash from
// the id, so request 7 is answered with "server-7".
std::shared_ptr<korv::SharedMessage> Answer(const korv::SharedMessage& sent) {
    auto answer = std::make_shared<korv::SharedMessage>();
    answer->Id = sent.Id;
    answer->PreHash = sent.PreHash;
    answer->PostHash = "server-" + std::to_string(sent.Id);
    return answer;
}

// The two flags are statics of the class, so they are cleared beside the Init call that installs a
// default version. Both SetUp and TearDown run this.
void PutBackBuild() {
    korv::BuildVersion::Chinese = false;
    korv::BuildVersion::Debug = false;
    korv::BuildVersion::Init(korv::BuildVersion());
}

}  // namespace

void StartupWorld::SetUp() {
    ClientTelemetryTest::SetUp();
    // Pre-initialisation starts the client's flush thread; its short sleeps end it at once.
    TelemetryClient::Clock clock{[] { return std::chrono::system_clock::now(); },
                                 [](std::chrono::system_clock::time_point) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }};
    client = std::make_shared<TelemetryClient>(
        ClientTelemetry::AppName,
        [](const std::string&, const std::string&, const std::pair<std::string, std::string>&, bool) -> korv::Task<bool> {
            // The sender does no network work and reports false for whatever it is given.
            co_return false;
        },
        clock);
    SetUpWith([](ClientTelemetry::Environment& env) { env.sendingAllowed = [] { return false; }; });
    Engine::SetFolders(folders);
    quarnel::bundler::Bundler::Reset();
    RegisterConnectionWorld();
    PutBackBuild();
    // Must precede SetServices and SetTransportFactory below, which put the fakes into the freshly
    // reset state.
    Initialization::ResetToTypeInitialization();
    ConnectionSeams::Current() = ConnectionSeams();
    ChineseRequirements::SetInstance(nullptr);
    ChineseRequirements::SetPreferences(nullptr);
    // Fixed times keep the login profile the same from run to run.
    loginStatus.created = korv::Timestamp(1000);
    loginStatus.lastAuth = korv::Timestamp(2000);
    services->debugLogger = logger;
    Initialization::SetServices(services);
    transports.clear();
    // The lambdas capture the fixture, so the factory must not outlive it; TearDown resets
    // Initialization for that reason too.
    Initialization::SetTransportFactory([this] {
        auto transport = std::make_shared<RecordingTransport>();
        // Read when the transport is made: changing dataHash later affects later transports. The
        // login fields are read when a login is answered, so a change to them also reaches
        // existing transports.
        transport->hashValue = dataHash;
        transport->answer = [this](const korv::SharedMessage& sent) -> std::shared_ptr<korv::SharedMessage> {
            auto answer = Answer(sent);
            // A login gets the ordinary answer plus the profile and the serialized login data, and
            // its PostHash is replaced by a fixed one that doesn't depend on the request id.
            if (sent.Route->IsAuth()) {
                answer->ProfileData = CounterProfile(0, loginStatus);
                answer->Data = korv::Serialization::Serialize(loginAnswer);
                answer->PostHash = "server-auth";
            }
            return answer;
        };
        // Kept in order of creation, so the first connection's transport is transports[0]. The
        // shared ownership lets a test read it after the connection has let it go.
        transports.push_back(transport);
        return std::shared_ptr<quarnel::zeph::ITransportBase>(transport);
    });
}

void StartupWorld::TearDown() {
    Connection::ResetInstance();
    Initialization::ResetToTypeInitialization();
    ConnectionSeams::Current() = ConnectionSeams();
    ChineseRequirements::SetInstance(nullptr);
    ChineseRequirements::SetPreferences(nullptr);
    SpeculativeRequests::SetPolicy(nullptr);
    PutBackBuild();
    LogCollector::Shutdown();
    // The queue is shared by the whole process, so what this test left in it is drained here,
    // before the base fixture goes, and not during the next test.
    MainThreadQueue::Shared()->Drain();
    quarnel::bundler::Bundler::Reset();
    quarnel::bundler::BundleEngine::Reset();
    ClientTelemetryTest::TearDown();
}

korv::Task<void> StartupWorld::StartUp() {
    Initialization::PreInitialization();
    auto task = Initialization::FirstInitializationSequence();
    Frames();
    // The task is handed back without being awaited, so the caller can check whether it completed
    // or failed.
    return task;
}

void StartupWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // Draining first lets work that is already queued run before the frame step that follows
        // it.
        MainThreadQueue::Shared()->Drain();
        Frame();
    }
}

std::vector<std::int32_t> StartupWorld::FunnelStages() const {
    std::vector<std::int32_t> stages;
    // std::stoi throws on a stage that isn't a number, which fails the test instead of hiding the
    // broken event.
    for (const auto& detail : Sent("funnel")) stages.push_back(std::stoi(Value(detail, "stage")));
    return stages;
}

std::vector<std::shared_ptr<korv::SharedMessage>> StartupWorld::SentWithMethod(const std::string& method) const {
    std::vector<std::shared_ptr<korv::SharedMessage>> sent;
    // Results are grouped by transport in order of creation, so they follow the order of sending
    // only as long as the connections didn't overlap.
    for (const auto& transport : transports) {
        for (auto& message : transport->SentWithMethod(method)) sent.push_back(std::move(message));
    }
    return sent;
}

std::vector<std::string> StartupWorld::DialogLines() const {
    std::vector<std::string> lines;
    for (const auto& dialog : services->dialogs) {
        std::string line = dialog.kind + ": " + dialog.header + " / " + dialog.text + " / " + dialog.confirm;
        // A dialog without a cancel button has three parts after its kind; one with a cancel
        // button gets a fourth, as in "kind: header / text / confirm / cancel".
        if (!dialog.cancel.empty()) line += " / " + dialog.cancel;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tamrows::client::testing
