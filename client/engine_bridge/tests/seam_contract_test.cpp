/*
 * Runs the kernel's shared seam contract against the engine's adapters. EngineRig gives the typed
 * suite the operations it calls (stepping frames, pausing, quitting, seeding, preferences, log and
 * device) and passes them on to an EngineWorld.
 */
#include "client/kernel/tests/support/seam_contract.h"

#include "client/engine_bridge/platform_adapters.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "engine/math/global_random.h"

namespace tamrows::client::testing {
namespace {

// The engine's adapters behind the kernel's seams, over a headless host.
class EngineRig {
public:
    EngineRig() : world({{{"Contract/Greeting", "text", "hello"}}, {}}), preferences(world.host().Preferences()) {
        // The collector wraps the engine's logger, so a logged line goes through both.
        korv::Logger::SetCurrent(std::make_shared<LogCollectorLogger>(std::make_shared<EngineLogger>()));
    }
    // The collector is shut down before the members go, while the world still exists.
    ~EngineRig() { LogCollector::Shutdown(); }

    void Frame(float seconds) { world.Frame(seconds); }
    void Pause(bool paused) { Script(paused ? engine::loop::PlatformEvent::Kind::Pause : engine::loop::PlatformEvent::Kind::Resume); }
    void Quit() { Script(engine::loop::PlatformEvent::Kind::Quit); }
    void Seed(std::uint64_t seed) { engine::math::GlobalRandom::Seed(seed); }
    IPreferences& Preferences() { return preferences; }
    korv::Subscription SubscribeLog(std::function<void(const std::string&, const std::string&, LogType)> handler) {
        return SubscribeEngineLog(std::move(handler));
    }
    std::shared_ptr<IDevicePlatform> DevicePlatform() {
        return std::make_shared<EngineDevicePlatform>(world.host().Device());
    }

private:
    void Script(engine::loop::PlatformEvent::Kind kind) {
        // The event is only scripted for the platform's current frame number; a test steps Frame
        // to have it handled.
        world.host().Platform().Script(world.host().Platform().Frame(), {kind});
    }

    // Must stay ahead of preferences, which is constructed from this world's host.
    EngineWorld world;
    EnginePreferences preferences;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Adapters, SeamContractTest, EngineRig);

}  // namespace
}  // namespace tamrows::client::testing
