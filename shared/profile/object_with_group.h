#pragma once

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"

namespace tamrows {

// A scene object together with the cloud cell through which the player reaches it; Special (-2)
// for an object outside every cloud group. Stored as a document with "id" and "group".
struct ObjectWithGroup {
    SceneId id = SceneId::None;
    CloudId group = CloudId::None;

    friend bool operator==(const ObjectWithGroup&, const ObjectWithGroup&) = default;
};
BOOST_DESCRIBE_STRUCT(ObjectWithGroup, (), (id, group))

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::ObjectWithGroup> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
