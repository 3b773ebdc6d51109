#pragma once

#include <cstdint>
#include <vector>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_type.h"

namespace korv {

// Writes a graph of config objects as a packed configuration: every object once (objects held by
// reference once however often they are referenced, objects held by value once per holder), then
// its fields column by column, deepest objects first so that an object held by value is complete
// before it is copied into its holder; then the root array and Return. The same graph always gives
// the same bytes. Failures: InvalidOperationException for an object whose class is not registered,
// NotSupportedException for a field the packed configuration cannot carry.
class ConfigPacker {
public:
    // roots: Object values (or Null); rootElementType: the element type of the root array.
    static std::vector<std::uint8_t> Pack(const ConfigType& rootElementType, const std::vector<ConfigValue>& roots);
};

// The root objects of a loaded configuration as values the tools can walk (Object values held by
// reference, Null for null elements). Throws InvalidCastException when the root is not an array of
// objects.
std::vector<ConfigValue> RootObjects(const ConfigLoadResult& loaded);

// The fields of a type in the order tools list them: the type's own fields, then its base's.
std::vector<const ConfigField*> AllFields(const ConfigType& type);

}  // namespace korv
