/*
 * Binds the shared typed startup contract suite to the engine's adapters. The rig passes frames,
 * log subscriptions and start hooks straight to an EngineWorld, so hooks have to be registered
 * before Start takes the host's first step.
 */
#include "client/startup/tests/support/startup_contract.h"

#include <functional>
#include <string>
#include <utility>

#include "client/engine_bridge/platform_adapters.h"
#include "client/engine_bridge/tests/support/engine_world.h"

namespace tamrows::client::testing {
namespace {

// The engine's adapters over a headless host whose first frame waits for the start hooks.
class EngineStartupRig {
public:
    // False skips the step the world's constructor would otherwise run, which would leave no time
    // to add hooks.
    EngineStartupRig() : world({}, {}, false) {}
    ~EngineStartupRig() { LogCollector::Shutdown(); }

    void Frame(float seconds) { world.Frame(seconds); }
    korv::Subscription SubscribeLog(std::function<void(const std::string&, const std::string&, LogType)> handler) {
        return SubscribeEngineLog(std::move(handler));
    }
    void BeforeFirstScene(std::string name, std::function<void()> fn) {
        world.host().BeforeFirstScene(std::move(name), std::move(fn));
    }
    void AfterFirstScene(std::string name, std::function<void()> fn) {
        world.host().AfterFirstScene(std::move(name), std::move(fn));
    }
    std::string Start() {
        try {
            world.host().Step(1);
            return {};
        } catch (const engine::host::HostError& error) {
            // A HostError becomes its text, so an empty result means the step raised none; other
            // exceptions pass through.
            return error.what();
        }
    }

private:
    EngineWorld world;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Adapters, StartupContractTest, EngineStartupRig);

}  // namespace
}  // namespace tamrows::client::testing
