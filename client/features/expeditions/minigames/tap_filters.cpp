/*
 * Gates level taps at two moments, start and completion; the single-object filter decides at the
 * start and remembers the completion.
 */
#include "client/features/expeditions/minigames/tap_filters.h"

namespace tamrows::client {

const std::shared_ptr<TapFilterNothing>& TapFilterNothing::Instance() {
    static const std::shared_ptr<TapFilterNothing> instance = std::make_shared<TapFilterNothing>();
    return instance;
}

bool TapFilterNothing::FilterTapStart(const ITapHandler&, const engine::math::Ray&) { return false; }

bool TapFilterNothing::FilterTap(const ITapHandler&, const engine::math::Ray&) { return false; }

bool TapFilterSingleObject::FilterTapStart(const ITapHandler& handler, const engine::math::Ray&) {
    return &handler == target_;
}

bool TapFilterSingleObject::FilterTap(const ITapHandler&, const engine::math::Ray&) {
    // The handler is not compared again here, so the restriction rests on FilterTapStart alone.
    finished_ = true;
    return true;
}

}  // namespace tamrows::client
