/*
 * Reports download progress against the largest remaining byte count seen.
 */
#include "client/startup/bundler_loading_progress.h"

#include <algorithm>

#include "client/bundles/bundler.h"

namespace tamrows::client {

float Initialization::BundlerLoadingProgress::progress() const {
    const std::int32_t remaining = quarnel::bundler::Bundler::GetLoadingBytesRemaining({});
    if (remaining == -1) return 0;
    if (remaining == 0) return 1;
    // With 400 bytes left at first the result is 0, and with 100 left it is 0.75. If the count
    // then grows to 800, that becomes the new maximum and progress falls back to 0.
    bytesRemaining_ = std::max(bytesRemaining_, remaining);
    return 1 - std::min(1.0f, std::max(0.0f, static_cast<float>(remaining) / static_cast<float>(bytesRemaining_)));
}

}  // namespace tamrows::client
