#include "tools/configtool/config_json.h"

#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <boost/json.hpp>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::tools {
namespace {

namespace json = boost::json;
using korv::ConfigField;
using korv::ConfigScalar;
using korv::ConfigType;
using korv::ConfigTypeKind;
using korv::ConfigValue;

[[noreturn]] void Invalid(const std::string& message) { throw std::invalid_argument(message); }

template <class N>
void PutNumber(std::vector<std::uint8_t>& bytes, N value) {
    bytes.resize(sizeof(N));
    std::memcpy(bytes.data(), &value, sizeof(N));
}

template <class N>
N GetNumber(const std::uint8_t* bytes) {
    N value;
    std::memcpy(&value, bytes, sizeof(N));
    return value;
}

// Reads and writes objects, numbering the objects held by reference in order of appearance.
class Writer {
public:
    json::value Value(const ConfigValue& value) {
        switch (value.kind) {
            case ConfigValue::Kind::Null:
                return nullptr;
            case ConfigValue::Kind::String:
                return json::value(value.text);
            case ConfigValue::Kind::Raw:
                return Raw(*value.type, value.bytes.data());
            case ConfigValue::Kind::Array: {
                json::array array;
                if (value.primitive) {
                    for (std::size_t at = 0; at < value.bytes.size(); at += value.type->size) {
                        array.push_back(Raw(*value.type, value.bytes.data() + at));
                    }
                } else {
                    for (const ConfigValue& element : value.elements) array.push_back(Value(element));
                }
                return array;
            }
            case ConfigValue::Kind::Object:
                return Object(value);
        }
        return nullptr;
    }

private:
    json::value Raw(const ConfigType& type, const std::uint8_t* bytes) {
        switch (type.scalar) {
            case ConfigScalar::Bool: return json::value(bytes[0] != 0);
            case ConfigScalar::Int8: return json::value(GetNumber<std::int8_t>(bytes));
            case ConfigScalar::UInt8: return json::value(GetNumber<std::uint8_t>(bytes));
            case ConfigScalar::Int16: return json::value(GetNumber<std::int16_t>(bytes));
            case ConfigScalar::UInt16: return json::value(GetNumber<std::uint16_t>(bytes));
            case ConfigScalar::Int32: return json::value(GetNumber<std::int32_t>(bytes));
            case ConfigScalar::UInt32: return json::value(GetNumber<std::uint32_t>(bytes));
            case ConfigScalar::Int64: return json::value(GetNumber<std::int64_t>(bytes));
            case ConfigScalar::UInt64: return json::value(GetNumber<std::uint64_t>(bytes));
            case ConfigScalar::Float: return json::value(static_cast<double>(GetNumber<float>(bytes)));
            case ConfigScalar::Double: return json::value(GetNumber<double>(bytes));
            case ConfigScalar::None: break;
        }
        // A plain value struct: its fields.
        const std::shared_ptr<void> instance = type.create();
        std::memcpy(instance.get(), bytes, type.size);
        json::object object;
        for (const ConfigField* field : korv::AllFields(type)) object[field->name] = Value(field->get(instance.get()));
        return object;
    }

    json::value Object(const ConfigValue& value) {
        json::object object;
        if (value.shared) {
            const auto [it, added] = ids_.emplace(value.object.get(), static_cast<std::int64_t>(ids_.size()));
            if (!added) {
                object["$ref"] = it->second;
                return object;
            }
            object["$type"] = korv::ConfigTypeTable::NameOf(*value.type);
            object["$id"] = it->second;
        } else {
            object["$type"] = korv::ConfigTypeTable::NameOf(*value.type);
        }
        for (const ConfigField* field : korv::AllFields(*value.type)) {
            object[field->name] = Value(field->get(value.object.get()));
        }
        return object;
    }

    std::unordered_map<const void*, std::int64_t> ids_;
};

class Reader {
public:
    explicit Reader(const korv::ConfigTypeTable& types) : types_(types) {}

    // A value for a field or element whose declared type is `type`.
    ConfigValue Value(const json::value& source, const ConfigType& type) {
        if (source.is_null()) return ConfigValue();
        switch (type.kind) {
            case ConfigTypeKind::String: {
                if (!source.is_string()) Invalid("Expected a string");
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
                if (!source.is_array()) Invalid("Expected an array");
                const ConfigType& element = *type.element;
                ConfigValue value = ConfigValue::Make(ConfigValue::Kind::Array, &element);
                value.primitive = element.kind == ConfigTypeKind::Value;
                for (const json::value& item : source.as_array()) {
                    if (value.primitive) {
                        const auto bytes = Raw(item, element);
                        value.bytes.insert(value.bytes.end(), bytes.begin(), bytes.end());
                    } else {
                        value.elements.push_back(Value(item, element));
                    }
                }
                return value;
            }
            case ConfigTypeKind::Class:
                return Object(source, type);
        }
        return ConfigValue();
    }

private:
    std::vector<std::uint8_t> Raw(const json::value& source, const ConfigType& type) {
        std::vector<std::uint8_t> bytes;
        if (type.scalar == ConfigScalar::Bool) {
            if (!source.is_bool()) Invalid("Expected true or false");
            bytes.push_back(source.as_bool() ? 1 : 0);
            return bytes;
        }
        if (type.scalar == ConfigScalar::None) {
            if (!source.is_object()) Invalid("Expected an object of plain fields");
            const std::shared_ptr<void> instance = type.create();
            SetFields(instance.get(), type, source.as_object());
            bytes.resize(type.size);
            std::memcpy(bytes.data(), instance.get(), type.size);
            return bytes;
        }
        if (!source.is_number()) Invalid("Expected a number");
        switch (type.scalar) {
            case ConfigScalar::Float: PutNumber(bytes, static_cast<float>(source.to_number<double>())); break;
            case ConfigScalar::Double: PutNumber(bytes, source.to_number<double>()); break;
            case ConfigScalar::Int8: PutNumber(bytes, source.to_number<std::int8_t>()); break;
            case ConfigScalar::UInt8: PutNumber(bytes, source.to_number<std::uint8_t>()); break;
            case ConfigScalar::Int16: PutNumber(bytes, source.to_number<std::int16_t>()); break;
            case ConfigScalar::UInt16: PutNumber(bytes, source.to_number<std::uint16_t>()); break;
            case ConfigScalar::Int32: PutNumber(bytes, source.to_number<std::int32_t>()); break;
            case ConfigScalar::UInt32: PutNumber(bytes, source.to_number<std::uint32_t>()); break;
            case ConfigScalar::Int64: PutNumber(bytes, source.to_number<std::int64_t>()); break;
            case ConfigScalar::UInt64: PutNumber(bytes, source.to_number<std::uint64_t>()); break;
            default: break;
        }
        return bytes;
    }

    ConfigValue Object(const json::value& source, const ConfigType& declared) {
        if (!source.is_object()) Invalid("Expected an object");
        const json::object& object = source.as_object();
        if (const auto* ref = object.if_contains("$ref")) {
            const auto it = ids_.find(ref->to_number<std::int64_t>());
            if (it == ids_.end()) Invalid("A $ref names an object not seen before");
            return it->second;
        }
        // Without "$type" the object is of its field's declared class.
        const ConfigType* type = &declared;
        if (const auto* typeName = object.if_contains("$type")) {
            if (!typeName->is_string()) Invalid("\"$type\" must be a packed type name");
            type = types_.Find(std::string(typeName->as_string()));
        }
        if (type == nullptr || type->create == nullptr || !type->IsA(declared)) {
            Invalid("Unknown or unfitting type of an object of class " + declared.shortName);
        }
        // The reader owns every object it makes; references between them do not, so the cycles a
        // document may hold are freed with the reader.
        const std::shared_ptr<void>& owned = arena_.emplace_back(type->create());
        ConfigValue value = ConfigValue::MakeObject(type, std::shared_ptr<void>(std::shared_ptr<void>(), owned.get()),
                                                    object.contains("$id"));
        if (const auto* id = object.if_contains("$id")) ids_[id->to_number<std::int64_t>()] = value;
        SetFields(value.object.get(), *type, object);
        return value;
    }

    void SetFields(void* instance, const ConfigType& type, const json::object& object) {
        for (const auto& [key, item] : object) {
            if (key == "$type" || key == "$id") continue;
            const ConfigField* field = type.FindField(key);
            if (field == nullptr || !field->supported) Invalid("Unknown field " + std::string(key) + " of " + type.shortName);
            void* target = type.CastTo(instance, *field->declaringType);
            field->set(target, Value(item, *field->valueType()));
        }
    }

    const korv::ConfigTypeTable& types_;
    std::unordered_map<std::int64_t, ConfigValue> ids_;
    std::vector<std::shared_ptr<void>> arena_;
};

}  // namespace

std::vector<std::uint8_t> PackJson(const json::value& document, const korv::ConfigTypeTable& types) {
    const auto* roots = document.is_object() ? document.as_object().if_contains("roots") : nullptr;
    if (roots == nullptr || !roots->is_array()) Invalid("The document needs a \"roots\" array");
    Reader reader(types);
    const ConfigType& asset = ConfigType::Of<korv::DataAsset>();
    std::vector<ConfigValue> values;
    for (const json::value& root : roots->as_array()) {
        ConfigValue value = reader.Value(root, asset);
        value.shared = true;
        values.push_back(std::move(value));
    }
    return korv::ConfigPacker::Pack(asset, values);
}

json::value DumpPacked(std::span<const std::uint8_t> bytes, const korv::ConfigTypeTable& types) {
    korv::ConfigLoader loader(bytes, types);
    const korv::ConfigLoadResult loaded = loader.BuildObjects();
    Writer writer;
    json::array roots;
    for (const ConfigValue& root : korv::RootObjects(loaded)) roots.push_back(writer.Value(root));
    json::object document;
    document["roots"] = std::move(roots);
    return document;
}

}  // namespace tamrows::tools
