#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// Writes values of one config type into the export document. Sub(field) gives the writer of a
// field path segment, for checking the analytics type map.
class TypeWriter {
public:
    virtual ~TypeWriter() = default;
    // The JSON value of `value` (a config value as the type descriptions read it).
    virtual boost::json::value Write(const korv::ConfigValue& value) const = 0;
    // The writer of the named field; raises std::runtime_error when the type has no such field.
    virtual const TypeWriter* Sub(const std::string& field) const;
};

// Any integer or enumeration, as a 64-bit integer.
class LongWriter final : public TypeWriter {
public:
    static const LongWriter Instance;
    boost::json::value Write(const korv::ConfigValue& value) const override;
};

// A number with a fraction, as a double.
class FloatWriter final : public TypeWriter {
public:
    static const FloatWriter Instance;
    boost::json::value Write(const korv::ConfigValue& value) const override;
};

// A text; null as "".
class StringWriter final : public TypeWriter {
public:
    static const StringWriter Instance;
    boost::json::value Write(const korv::ConfigValue& value) const override;
};

class BoolWriter final : public TypeWriter {
public:
    static const BoolWriter Instance;
    boost::json::value Write(const korv::ConfigValue& value) const override;
};

// A reference to a config item, as its item id (0 for none).
class GameItemWriter final : public TypeWriter {
public:
    static const GameItemWriter Instance;
    boost::json::value Write(const korv::ConfigValue& value) const override;
};

// A reference to a component, as [owner's item id, file id]; null for none.
class GameItemComponentWriter final : public TypeWriter {
public:
    static const GameItemComponentWriter Instance;
    boost::json::value Write(const korv::ConfigValue& value) const override;
};

// A list, each element by the element writer; anything that is not a list as [].
class ArrayWriter final : public TypeWriter {
public:
    explicit ArrayWriter(const TypeWriter* element) : elementWriter(element) {}
    boost::json::value Write(const korv::ConfigValue& value) const override;
    const TypeWriter* Sub(const std::string& field) const override { return elementWriter->Sub(field); }

    const TypeWriter* const elementWriter;
};

// An object, field by field in the order of elementWriters; null as null.
class ObjectWriter final : public TypeWriter {
public:
    explicit ObjectWriter(const korv::ConfigType& type) : objectType(type) {}
    boost::json::value Write(const korv::ConfigValue& value) const override;
    const TypeWriter* Sub(const std::string& field) const override;

    const korv::ConfigType& objectType;
    // Filled once the writer is cached, so fields that reach the type itself find no writer.
    std::vector<std::pair<const korv::ConfigField*, const TypeWriter*>> elementWriters;
};

// The simple class name of a config type ("ItemData").
std::string ConfigTypeName(const korv::ConfigType& type);

}  // namespace tamrows::configs
