/*
 * Decides whether a request may run locally first: a policy installed with SetPolicy answers
 * alone, and only without one is the loaded configuration asked.
 */
#include "client/kernel/speculative_requests.h"

#include <utility>

#include "shared/configs/catalog/core/request_settings.h"

namespace tamrows::client {
namespace {

SpeculativeRequests::Policy& InstalledPolicy() {
    // Built on first use, so its state doesn't depend on initialisation order.
    static SpeculativeRequests::Policy policy;
    return policy;
}

}  // namespace

bool SpeculativeRequests::IsAllowed(const korv::RequestBase<void>& request) {
    if (const auto& policy = InstalledPolicy()) return policy(request);
    const auto* config = configs::SpeculativeRequestConfig::Instance();
    return config != nullptr && config->IsSpeculativeAllowed(request);
}

void SpeculativeRequests::SetPolicy(Policy policy) { InstalledPolicy() = std::move(policy); }

}  // namespace tamrows::client
