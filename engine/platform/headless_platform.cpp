/*
 * Plays back scripted events and input by frame number over a virtual clock. Each entry is handed
 * over and erased when its frame is taken, and once both scripts are empty BeginFrame skips the
 * lookup.
 */
#include "engine/platform/headless_platform.h"

#include <utility>

namespace engine::platform {

void HeadlessPlatform::Script(std::uint64_t frame, loop::PlatformEvent event) {
    // `frame` must not be below Frame(): entries are found by the exact number of the frame being
    // taken, so an earlier one is never reached.
    script_[frame].push_back(std::move(event));
}

void HeadlessPlatform::ScriptInput(std::uint64_t frame, RawInput input) {
    inputScript_[frame].push_back(std::move(input));
}

HostFrame HeadlessPlatform::BeginFrame(std::vector<loop::PlatformEvent>& events, std::vector<RawInput>& input) {
    // The first frame starts at time 0; each later one a frame (and any stall) after the last.
    if (frame_ > 0) now_ += frameSeconds + stall_;
    // Cleared so that a stall counts once: at 1/60 s a frame, Stall(0.5) before the second frame
    // starts it at about 0.517.
    stall_ = 0;
    if (!script_.empty() || !inputScript_.empty()) return TakeScripted(events, input);
    ++frame_;
    return {now_, &display_, displayVersion_};
}

HostFrame HeadlessPlatform::TakeScripted(std::vector<loop::PlatformEvent>& events, std::vector<RawInput>& input) {
    if (const auto it = script_.find(frame_); it != script_.end()) {
        for (loop::PlatformEvent& event : it->second) events.push_back(std::move(event));
        script_.erase(it);
    }
    if (const auto it = inputScript_.find(frame_); it != inputScript_.end()) {
        for (RawInput& event : it->second) input.push_back(std::move(event));
        inputScript_.erase(it);
    }
    ++frame_;
    return {now_, &display_, displayVersion_};
}

}  // namespace engine::platform
