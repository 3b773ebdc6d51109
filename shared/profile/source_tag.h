#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamrows {

// The tag a config (item or component) or an item stack gives to the transactions and statistics
// it causes: an item gives its id and 0, a component its owner's id and its file id, a stack
// "item", its item id and its index.
class ISourceTag {
public:
    virtual ~ISourceTag() = default;
    // The kind of source; none for config items and components.
    virtual std::optional<std::string> sourceType() const = 0;
    virtual std::int32_t sourceId() const = 0;
    virtual std::int32_t sourceExtra() const = 0;
};

}  // namespace tamrows
