/*
 * Holds one process-wide current projection and a stack of kept ones, which the methods reach
 * through State(). Push copies the current matrix without changing it, so a caller pushes first,
 * then loads or sets its own, and pops to restore.
 */
#include "engine/render/projection.h"

#include <vector>

#include "engine/render/render_error.h"

namespace engine::render {

namespace {

struct Stack {
    math::Matrix4x4 current = math::Matrix4x4::Identity();
    std::vector<math::Matrix4x4> kept;
};

Stack& State() {
    static Stack stack;
    return stack;
}

}  // namespace

void Projection::Push() { State().kept.push_back(State().current); }

void Projection::Pop() {
    Stack& stack = State();
    // back() and pop_back() on an empty vector are undefined, so this check precedes both.
    if (stack.kept.empty()) throw RenderError("Projection::Pop: no projection was pushed");
    stack.current = stack.kept.back();
    stack.kept.pop_back();
}

void Projection::LoadPixel(float width, float height) {
    // Bottom is `height` and top 0, so y grows downwards on the target.
    State().current = math::Matrix4x4::Ortho(0, width, height, 0, -1, 1);
}

void Projection::Set(const math::Matrix4x4& projection) { State().current = projection; }

const math::Matrix4x4& Projection::Current() { return State().current; }

}  // namespace engine::render
