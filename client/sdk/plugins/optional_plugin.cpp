/*
 * Keeps the process-wide list of registered plug-ins and carries the lifecycle calls to them. A
 * plug-in enters through RegisterPlugin and gets Init either from InitAllPlugins or, when that has
 * already started, straight from its registration; later it hears the player-loaded and pause
 * broadcasts. Two function-local statics hold the state: the registry, which ResetRegistry
 * replaces, and the list of instance resets, which it runs but keeps.
 */
#include "client/sdk/plugins/optional_plugin.h"

#include <exception>

#include "client/kernel/frame_schedule.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client {
namespace {

struct RegistryState {
    std::vector<std::shared_ptr<OptionalPlugin<>>> plugins;
    bool initCompleted = false;
    bool playerLoaded = false;
    // Raised by every reset: a broadcast hooked under an earlier registry does nothing.
    std::uint64_t generation = 0;
};

RegistryState& PluginRegistry() {
    static RegistryState state;
    return state;
}

// Outlives ResetRegistry on purpose: a plug-in type adds its reset just once, when its slot is
// first used, so an emptied list would leave later instances of that type unforgotten.
std::vector<std::function<void()>>& InstanceResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

void OptionalPlugin<>::InitAllPlugins() {
    RegistryState& registry = PluginRegistry();
    if (registry.initCompleted) return;
    // Set before the loop: a plug-in registered from another one's Init is not in the snapshot, so
    // RegisterPlugin must see the flag and run its Init.
    registry.initCompleted = true;
    for (const std::shared_ptr<OptionalPlugin<>>& plugin : Snapshot()) Guarded([&] { plugin->Init(); });
    const std::uint64_t generation = registry.generation;
    // Hooked after the Init loop because this may call back at once, and OnPlayerProfileLoaded
    // expects initialised plug-ins.
    korv::SharedInitialization::OnEachInitialization([generation] {
        if (PluginRegistry().generation == generation) BroadcastOnPlayerLoaded();
    });
    if (FrameSchedule* schedule = FrameSchedule::Instance()) {
        schedule->OnPause.Add([generation](bool paused) {
            if (PluginRegistry().generation == generation) BroadcastOnPause(paused);
        });
    }
}

void OptionalPlugin<>::BroadcastOnPlayerLoaded() {
    // Set first, so that a plug-in registered by one of these hooks is brought up to date by
    // RegisterPlugin instead of missing the event.
    PluginRegistry().playerLoaded = true;
    for (const std::shared_ptr<OptionalPlugin<>>& plugin : Snapshot()) Guarded([&] { plugin->OnPlayerProfileLoaded(); });
}

void OptionalPlugin<>::BroadcastOnPause(bool pauseStatus) {
    for (const std::shared_ptr<OptionalPlugin<>>& plugin : Snapshot()) Guarded([&] { plugin->OnPause(pauseStatus); });
}

const std::vector<std::shared_ptr<OptionalPlugin<>>>& OptionalPlugin<>::allPlugins() { return PluginRegistry().plugins; }

bool OptionalPlugin<>::initCompleted() { return PluginRegistry().initCompleted; }

bool OptionalPlugin<>::playerLoaded() { return PluginRegistry().playerLoaded; }

void OptionalPlugin<>::ResetRegistry() {
    RegistryState& registry = PluginRegistry();
    // Read before the assignment below, which puts the count back to 0. After the first reset it
    // is 1, so hooks that captured 0 no longer match.
    const std::uint64_t generation = registry.generation + 1;
    registry = RegistryState();
    registry.generation = generation;
    for (const std::function<void()>& reset : InstanceResets()) reset();
}

void OptionalPlugin<>::RegisterPlugin(std::shared_ptr<OptionalPlugin<>> plugin) {
    RegistryState& registry = PluginRegistry();
    registry.plugins.push_back(plugin);
    // Before InitAllPlugins the plug-in is only kept; the Init loop reaches it later.
    if (!registry.initCompleted) return;
    Guarded([&] { plugin->Init(); });
    if (registry.playerLoaded) Guarded([&] { plugin->OnPlayerProfileLoaded(); });
}

void OptionalPlugin<>::AddInstanceReset(std::function<void()> reset) { InstanceResets().push_back(std::move(reset)); }

void OptionalPlugin<>::Guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    } catch (...) {
        korv::Logger::Current().LogError("[OptionalPlugin] A plug-in call failed with an unknown exception");
    }
}

}  // namespace tamrows::client
