/*
 * Keeps one lazily created object in a slot that is looked up on each call: the installed home's,
 * or else a local static.
 */
#include "client/kernel/global_scripts.h"

namespace tamrows::client {

namespace {
std::unique_ptr<GlobalScripts>& OwnHolder() {
    static std::unique_ptr<GlobalScripts> holder;
    return holder;
}
GlobalScripts::Home& InstalledHome() {
    static GlobalScripts::Home home;
    return home;
}
std::unique_ptr<GlobalScripts>& Holder() {
    const GlobalScripts::Home& home = InstalledHome();
    return home ? home() : OwnHolder();
}
}  // namespace

GlobalScripts& GlobalScripts::Get() {
    auto& holder = Holder();
    if (!holder) holder = std::make_unique<GlobalScripts>();
    return *holder;
}

void GlobalScripts::Destroy() { Holder().reset(); }

void GlobalScripts::SetHome(Home home) { InstalledHome() = std::move(home); }

// Pops from the back explicitly, because a vector's own destruction does not promise newest-first
// order.
GlobalScripts::~GlobalScripts() {
    while (!components_.empty()) components_.pop_back();
}

}  // namespace tamrows::client
