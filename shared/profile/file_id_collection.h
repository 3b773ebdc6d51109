#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/versioning/number_text.h"
#include "shared/profile/collection.h"

namespace tamrows {

// A collection keyed by the file id of a config component within its owner: the element name is
// the decimal number of the id, read back by decimal parsing (a malformed name fails the read with
// korv::FormatException).
template <class T>
class FileIdCollection : public Collection<korv::FileId, T> {
protected:
    std::string KeyToString(const korv::FileId& key) const override {
        return std::to_string(static_cast<std::int32_t>(key));
    }
    std::optional<korv::FileId> StringToKey(std::string_view name) const override {
        return static_cast<korv::FileId>(korv::ParseInt32(name));
    }
};

}  // namespace tamrows
