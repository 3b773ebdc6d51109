#pragma once

#include <string>

#include <boost/json/value.hpp>

#include "engine/core/scene_object.h"

namespace engine::content {

// Stands in for a component whose type no registration names: it keeps the type name and the
// fields as the file gave them, and does nothing.
class PlaceholderComponent final : public core::Component {
public:
    std::string typeName;
    boost::json::value fields;
};

}  // namespace engine::content
