/*
 * Builds and tears down the headless world that client tests run in. The constructor sets the
 * process-wide state (current logger, global scripts, main thread id) before it creates the
 * adapters and steps the host, and the destructor undoes it, so two worlds alive at once would
 * overwrite each other's state.
 */
#include "client/engine_bridge/tests/support/engine_world.h"

#include <thread>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client::testing {

namespace {

// Background work (reading threads, hashing, the local server) reports in real time.
engine::host::HostOptions WithIdleWait(engine::host::HostOptions options) {
    // Only zero is replaced; a caller's own wait, say 500, is kept.
    if (options.idleWaitMicroseconds == 0) options.idleWaitMicroseconds = 2000;
    return options;
}

}  // namespace

EngineWorld::EngineWorld(engine::assets::BundleContents resources, engine::host::HostOptions options, bool firstFrame,
                         engine::web::WebTransport* transport)
    : world(WithIdleWait(std::move(options)), transport) {
    if (!resources.assets.empty() || !resources.scenes.empty()) {
        engine::assets::WriteBundle(world.PackageFolder() / std::string(engine::assets::BuiltIn::kArchiveName), resources,
                                    true, engine::assets::EntryNames::Nested);
    }
    korv::Logger::SetCurrent(logger);
    GlobalScripts::Destroy();
    SharedUtils::mainThread = std::this_thread::get_id();
    // Created after the logger and main thread id are set, so adapter code already finds both.
    adapters = std::make_unique<EngineAdapters>(host());
    (void)FrameSchedule::Get();
    if (firstFrame) host().Step(1);
}

void EndPendingFlows(engine::core::ObjectTable& table, korv::testing::FakeRequestSender* sender) {
    constexpr const char* kClosed = "the test world closed";
    if (sender != nullptr) sender->FailPending(kClosed);
    for (const engine::core::SceneHandle scene : table.Scenes()) table.DestroyScene(scene);
    if (sender != nullptr) sender->FailPending(kClosed);
}

EngineWorld::~EngineWorld() {
    GlobalScripts::Destroy();
    // The adapters were built on the host, so they go while `world` still exists; members are
    // destroyed only after this body.
    adapters.reset();
    SharedUtils::mainThread.reset();
    korv::Logger::SetCurrent(nullptr);
}

void EngineWorld::Frame(float seconds) {
    host().Platform().frameSeconds = seconds;
    host().Step(1);
}

void EngineWorld::FramesUntil(const std::function<bool()>& condition, const char* name, std::uint64_t maxFrames) {
    host().Platform().frameSeconds = 1.0 / 60;
    host().RunUntil(condition, maxFrames, name);
}

}  // namespace tamrows::client::testing
