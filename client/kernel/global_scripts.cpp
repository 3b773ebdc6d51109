#include "client/kernel/global_scripts.h"

namespace tamrows::client {

namespace {
std::unique_ptr<GlobalScripts>& Holder() {
    static std::unique_ptr<GlobalScripts> holder;
    return holder;
}
}  // namespace

GlobalScripts& GlobalScripts::Get() {
    auto& holder = Holder();
    if (!holder) holder = std::make_unique<GlobalScripts>();
    return *holder;
}

void GlobalScripts::Destroy() { Holder().reset(); }

GlobalScripts::~GlobalScripts() {
    while (!components_.empty()) components_.pop_back();
}

}  // namespace tamrows::client
