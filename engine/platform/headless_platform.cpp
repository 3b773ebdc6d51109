#include "engine/platform/headless_platform.h"

#include <utility>

namespace engine::platform {

void HeadlessPlatform::Script(std::uint64_t frame, loop::PlatformEvent event) {
    script_[frame].push_back(std::move(event));
}

HostFrame HeadlessPlatform::BeginFrame(std::vector<loop::PlatformEvent>& events) {
    // The first frame starts at time 0; each later one a frame (and any stall) after the last.
    if (frame_ > 0) now_ += frameSeconds + stall_;
    stall_ = 0;
    if (!script_.empty()) return TakeScripted(events);
    ++frame_;
    return {now_, &display};
}

HostFrame HeadlessPlatform::TakeScripted(std::vector<loop::PlatformEvent>& events) {
    if (const auto it = script_.find(frame_); it != script_.end()) {
        for (loop::PlatformEvent& event : it->second) events.push_back(std::move(event));
        script_.erase(it);
    }
    ++frame_;
    return {now_, &display};
}

}  // namespace engine::platform
