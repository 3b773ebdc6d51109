#pragma once

#include <memory>

#include "engine/content/content_types.h"
#include "engine/core/signal.h"
#include "engine/loop/frame_loop.h"

namespace engine::anim {

namespace detail {
struct Graphs;
}

// Evaluates the playing graphs in the animation phase (10), in creation order: a Scaled graph
// advances by the frame's scaled duration, an Unscaled one by its unscaled step, a Manual one not
// at all. Clip events also call the invokables of `types`. Lives as long as the animation runs on
// `loop`. It holds the graphs made while its loop runs a frame, those made between frames while it
// is the phase made last, and those whose first output drives a player of its loop's table; its
// end destroys them, and only them. Asleep while it holds no graph, so a frame without animation
// costs it nothing; a new graph wakes it. Main thread.
class AnimationPhase {
public:
    AnimationPhase(loop::FrameLoop& loop, const content::ContentTypes& types);
    ~AnimationPhase();
    AnimationPhase(const AnimationPhase&) = delete;
    AnimationPhase& operator=(const AnimationPhase&) = delete;

private:
    void Run();
    loop::FrameLoop& loop_;
    std::unique_ptr<detail::Graphs> graphs_;
    core::Signal<>::Gate phase_;
};

}  // namespace engine::anim
