#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/poly_bezier.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// The named curves a scene designer drew on an object (outlines, effect paths, scripted movement
// paths). Main thread, like every component.
class PolyBezierCollection : public engine::core::Component {
public:
    std::vector<NamedPolyBezier> curves;

    // The first curve whose name equals `name` (no name matches the empty name), or null.
    const NamedPolyBezier* GetByName(std::optional<std::string_view> name) const;

    BOOST_DESCRIBE_CLASS(PolyBezierCollection, (), (curves), (), ())
};

}  // namespace tamrows::client
