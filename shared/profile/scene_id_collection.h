#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/versioning/number_text.h"
#include "shared/profile/collection.h"
#include "shared/profile/scene_id.h"

namespace tamrows {

// A collection keyed by the scene id of an object: the element name is the decimal number of the
// id, read back by decimal parsing (a malformed name fails the read with korv::FormatException).
// The scene records and the home production modules key their per-object values by it.
template <class T>
class SceneIdCollection : public Collection<SceneId, T> {
protected:
    std::string KeyToString(const SceneId& key) const override { return std::to_string(static_cast<std::int32_t>(key)); }
    std::optional<SceneId> StringToKey(std::string_view name) const override {
        return static_cast<SceneId>(korv::ParseInt32(name));
    }
};

}  // namespace tamrows
