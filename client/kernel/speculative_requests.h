#pragma once

#include <functional>

#include "shared/runtime/request_base.h"

namespace tamrows::client {

// Which requests the connection runs locally first. Main thread only.
class SpeculativeRequests {
public:
    using Policy = std::function<bool(const korv::RequestBase<void>& request)>;

    // The installed policy when there is one (tests); else the loaded speculative-request
    // configuration's decision; false while no configuration is loaded, so every request blocks.
    static bool IsAllowed(const korv::RequestBase<void>& request);
    // Replaces the decision (none: the configuration's again).
    static void SetPolicy(Policy policy);
};

}  // namespace tamrows::client
