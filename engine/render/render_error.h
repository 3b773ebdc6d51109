#pragma once

#include <stdexcept>

namespace engine::render {

// A refused request on a drawing resource (a size out of range, an index past the vertices, a read
// of data that was made non-readable, a malformed picture); the message names the resource.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::render
