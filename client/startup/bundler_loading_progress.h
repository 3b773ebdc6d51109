#pragma once

#include <cstdint>

#include "client/startup/initialization.h"
#include "client/startup/loading_progress_source.h"

namespace tamrows::client {

// Turns the bytes the bundle system still has to download into progress: the share of the
// largest remaining count seen so far that is already done. Main thread.
class Initialization::BundlerLoadingProgress final : public ILoadingProgressSource {
public:
    // 0 without a provider, 1 with nothing left; raises the largest count seen first.
    float progress() const override;
    // Always true: the bar never waits on this source.
    bool finished() const override { return true; }

private:
    mutable std::int32_t bytesRemaining_ = 0;
};

}  // namespace tamrows::client
