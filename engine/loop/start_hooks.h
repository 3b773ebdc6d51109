#pragma once

#include <functional>
#include <vector>

namespace engine::loop {

// Functions run once when the loop starts: those before the first scene, then the first scene is
// loaded and activated, then those after it; each list in registration order. Main thread.
class StartHooks {
public:
    // Adds `fn` to run before the first scene loads.
    void BeforeFirstScene(std::function<void()> fn) { before_.push_back(std::move(fn)); }
    // Adds `fn` to run after the first scene has loaded and activated.
    void AfterFirstScene(std::function<void()> fn) { after_.push_back(std::move(fn)); }

private:
    friend class FrameLoop;
    std::vector<std::function<void()>> before_;
    std::vector<std::function<void()>> after_;
};

}  // namespace engine::loop
