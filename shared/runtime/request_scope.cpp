/*
 * Keeps the current request scope in a flow-local slot, which Begin fills and Current reads.
 * AsyncRandom draws from that scope's generator, so a request's random numbers follow from its
 * seed.
 */
#include "shared/runtime/request_scope.h"

#include "shared/framework/core/flow_context.h"
#include "shared/framework/core/run_seed.h"

namespace korv {
namespace {

const FlowLocal<RequestScope>& CurrentContainer() {
    static const FlowLocal<RequestScope> container;
    return container;
}

}  // namespace

std::shared_ptr<RequestScope> RequestScope::Begin(std::shared_ptr<SharedMessage> command, std::int32_t seed) {
    std::shared_ptr<RequestScope> scope(new RequestScope(std::move(command), seed));
    Install(scope);
    return scope;
}

std::shared_ptr<RequestScope> RequestScope::Current() { return CurrentContainer().Get(); }

void RequestScope::Install(const std::shared_ptr<RequestScope>& scope) { CurrentContainer().Set(scope); }

Random& RequestScope::random() {
    if (!random_) random_.emplace(seed);
    return *random_;
}

Random& RequestScope::AsyncRandom() {
    if (auto scope = Current()) return scope->random();
    // One generator per thread, so threads share none; its seed is taken once, at the thread's
    // first call without a scope.
    thread_local Random rand(static_cast<std::int32_t>(RunSeed::Next()));
    return rand;
}

}  // namespace korv
