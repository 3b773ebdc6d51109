#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "shared/framework/configloader/config_type.h"

namespace korv {

// Reads the readable source form of config values into self-contained values (ConfigValue), each
// by its field's declared type: a text, a number within its type's range (a float keeps the
// nearest value), true or false, a plain value struct as an object of its fields, an array of
// elements. Objects of classes are the deriving reader's (Object), as are the failures (Fail,
// which throws) and the path to the value being read (EnterKey, EnterIndex and Leave, kept by
// Step). Header-only: its users link Boost.JSON.
class ConfigJsonReader {
public:
    virtual ~ConfigJsonReader() = default;

protected:
    // One level of the path to the value being read, for the whole of its scope.
    class Step {
    public:
        Step(ConfigJsonReader& reader, std::string_view key) : reader_(reader) { reader_.EnterKey(key); }
        Step(ConfigJsonReader& reader, std::size_t index) : reader_(reader) { reader_.EnterIndex(index); }
        ~Step() { reader_.Leave(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ConfigJsonReader& reader_;
    };

    // Throws the reader's error for the value being read.
    [[noreturn]] virtual void Fail(const std::string& message) const = 0;
    virtual void EnterKey(std::string_view key) = 0;
    virtual void EnterIndex(std::size_t index) = 0;
    virtual void Leave() = 0;
    // A value of a field or element whose declared type is the class `declared`.
    virtual ConfigValue Object(const boost::json::value& source, const ConfigType& declared) = 0;
    // Whether an error a field's accessor passed on is the reader's own (passed on as it is); any
    // other is the field refusing its value, failed at its place.
    virtual bool OwnFailure(const std::exception& error) const = 0;

    // A value for a field or element whose declared type is `type`; null for null.
    ConfigValue Value(const boost::json::value& source, const ConfigType& type) {
        namespace json = boost::json;
        if (source.is_null()) return ConfigValue();
        switch (type.kind) {
            case ConfigTypeKind::String: {
                if (!source.is_string()) Fail("expected a string, found " + json::serialize(source));
                ConfigValue value = ConfigValue::Make(ConfigValue::Kind::String, &type);
                value.text = std::string(source.as_string());
                return value;
            }
            case ConfigTypeKind::Value: {
                ConfigValue value = ConfigValue::Make(ConfigValue::Kind::Raw, &type);
                value.bytes = Raw(source, type);
                return value;
            }
            case ConfigTypeKind::Array: {
                if (!source.is_array()) Fail("expected an array, found " + json::serialize(source));
                const ConfigType& element = *type.element;
                ConfigValue value = ConfigValue::Make(ConfigValue::Kind::Array, &element);
                value.primitive = element.kind == ConfigTypeKind::Value;
                const json::array& items = source.as_array();
                for (std::size_t index = 0; index < items.size(); ++index) {
                    const Step step(*this, index);
                    if (value.primitive) {
                        const std::vector<std::uint8_t> bytes = Raw(items[index], element);
                        value.bytes.insert(value.bytes.end(), bytes.begin(), bytes.end());
                    } else {
                        value.elements.push_back(Value(items[index], element));
                    }
                }
                return value;
            }
            case ConfigTypeKind::Class:
                return Object(source, type);
        }
        return ConfigValue();
    }

    // The number of a JSON value as N, refusing values of another kind or out of N's range.
    template <class N>
    N Number(const boost::json::value& source, const ConfigType& type) const {
        if (!source.is_number()) Fail("expected a number, found " + boost::json::serialize(source));
        boost::json::error_code error;
        const N number = source.to_number<N>(error);
        if (error) Fail("the number " + boost::json::serialize(source) + " does not fit the type " + type.shortName);
        return number;
    }

    // The raw bytes of a value of the plain value type `type`.
    std::vector<std::uint8_t> Raw(const boost::json::value& source, const ConfigType& type) {
        std::vector<std::uint8_t> bytes;
        switch (type.scalar) {
            case ConfigScalar::Bool:
                if (!source.is_bool()) Fail("expected true or false, found " + boost::json::serialize(source));
                bytes.push_back(source.as_bool() ? 1 : 0);
                break;
            case ConfigScalar::Float: Put(bytes, static_cast<float>(Number<double>(source, type))); break;
            case ConfigScalar::Double: Put(bytes, Number<double>(source, type)); break;
            case ConfigScalar::Int8: Put(bytes, Number<std::int8_t>(source, type)); break;
            case ConfigScalar::UInt8: Put(bytes, Number<std::uint8_t>(source, type)); break;
            case ConfigScalar::Int16: Put(bytes, Number<std::int16_t>(source, type)); break;
            case ConfigScalar::UInt16: Put(bytes, Number<std::uint16_t>(source, type)); break;
            case ConfigScalar::Int32: Put(bytes, Number<std::int32_t>(source, type)); break;
            case ConfigScalar::UInt32: Put(bytes, Number<std::uint32_t>(source, type)); break;
            case ConfigScalar::Int64: Put(bytes, Number<std::int64_t>(source, type)); break;
            case ConfigScalar::UInt64: Put(bytes, Number<std::uint64_t>(source, type)); break;
            case ConfigScalar::None: {
                // A plain value struct: its fields.
                if (!source.is_object()) Fail("expected an object of plain fields, found " + boost::json::serialize(source));
                const std::shared_ptr<void> instance = type.create();
                SetFields(instance.get(), type, source.as_object());
                bytes.resize(type.size);
                std::memcpy(bytes.data(), instance.get(), type.size);
                break;
            }
        }
        return bytes;
    }

    // Assigns every member of `object` but "$type" and "$id" to the field of that name of
    // `instance` (a pointer to `type`).
    void SetFields(void* instance, const ConfigType& type, const boost::json::object& object) {
        for (const auto& [key, item] : object) {
            if (key == "$type" || key == "$id") continue;
            const Step step(*this, key);
            const ConfigField* field = type.FindField(key);
            if (field == nullptr || !field->supported) Fail("unknown field " + std::string(key) + " of " + type.shortName);
            void* target = type.CastTo(instance, *field->declaringType);
            ConfigValue value = Value(item, *field->valueType());
            // A value the field's own type refuses (an icon GUID that does not parse) is refused
            // at its place in the source.
            try {
                field->set(target, value);
            } catch (const std::exception& error) {
                if (OwnFailure(error)) throw;
                Fail(error.what());
            }
        }
    }

private:
    template <class N>
    static void Put(std::vector<std::uint8_t>& bytes, N value) {
        bytes.resize(sizeof(N));
        std::memcpy(bytes.data(), &value, sizeof(N));
    }
};

}  // namespace korv
