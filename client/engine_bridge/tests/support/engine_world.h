#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/engine_bridge/engine_adapters.h"
#include "engine/assets/bundle_archive.h"
#include "engine/host/test_world.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client::testing {

// A headless engine world with every client adapter installed: the package's built-in archive is
// written from `resources` first (when it holds anything), the host is made with the options given, the adapters go in, the
// framework logger is a memory logger, this thread is the main client thread and the frame
// schedule exists; unless `firstFrame` is false (a test that adds start hooks first) one frame has
// run (the first frame takes no time). Web requests go over `transport` when one is given (it must
// outlive the world), else over the host's scripted transport. Everything is put back on
// destruction. Main thread.
// For a test world's teardown, before it resets anything: fails the requests still pending on
// `sender` (when given) as a lost connection, then destroys every scene's objects with their hooks
// (a screen's close listeners run), then fails the requests the resumed flows sent. The flows
// waiting for either end, rather than staying suspended past the test.
void EndPendingFlows(engine::core::ObjectTable& table, korv::testing::FakeRequestSender* sender);

class EngineWorld {
public:
    explicit EngineWorld(engine::assets::BundleContents resources = {},
                         engine::host::HostOptions options = {}, bool firstFrame = true,
                         engine::web::WebTransport* transport = nullptr);
    ~EngineWorld();

    engine::host::Host& host() { return world.host(); }
    // Runs one frame `seconds` of virtual time after the last.
    void Frame(float seconds);
    // Runs frames of 1/60 s until `condition` holds, failing after `maxFrames` (see Host::RunUntil).
    void FramesUntil(const std::function<bool()>& condition, const char* name, std::uint64_t maxFrames = 600);

    engine::host::testing::World world;
    std::unique_ptr<EngineAdapters> adapters;
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
};

}  // namespace tamrows::client::testing
