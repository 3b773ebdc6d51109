#include "client/characters/cutscenes/cutscene_asset.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/json.hpp>

#include "client/bundles/directory_bundle_loader.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/runtime/game_item_base.h"
#include "shared/runtime/shared_logic_config_provider.h"

namespace tamrows::client {
namespace {

namespace json = boost::json;
using korv::ConfigField;
using korv::ConfigScalar;
using korv::ConfigType;
using korv::ConfigTypeKind;
using korv::ConfigValue;

template <class N>
void Put(std::vector<std::uint8_t>& bytes, N value) {
    bytes.resize(sizeof(N));
    std::memcpy(bytes.data(), &value, sizeof(N));
}

// Reads one cutscene file into objects that its holders own. A "$ref" may only name an object
// whose reading has finished, so the objects form no cycle and are freed with the cutscene.
class CutsceneReader {
public:
    std::shared_ptr<configs::CutsceneInstance> Read(const json::object& record) {
        const ConfigType& type = ConfigType::Of<configs::CutsceneInstance>();
        auto instance = std::make_shared<configs::CutsceneInstance>();
        for (const auto& [key, item] : record) {
            if (key == "type" || key == "name") continue;
            SetField(instance.get(), type, key, item);
        }
        instance->AfterLoad();
        return instance;
    }

private:
    // Keeps the path of the value being read for the error messages.
    class Step {
    public:
        Step(CutsceneReader& reader, std::string level) : reader_(reader) { reader_.path_.push_back(std::move(level)); }
        ~Step() { reader_.path_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CutsceneReader& reader_;
    };

    [[noreturn]] void Fail(const std::string& message) const {
        std::string where;
        for (const std::string& level : path_) where += level;
        throw std::invalid_argument("Cutscene " + (where.empty() ? std::string("file") : where) + ": " + message);
    }

    void SetField(void* instance, const ConfigType& type, std::string_view key, const json::value& item) {
        const Step step(*this, "." + std::string(key));
        const ConfigField* field = type.FindField(key);
        if (field == nullptr || !field->supported) Fail("unknown field of " + type.shortName);
        ConfigValue value = Value(item, *field->valueType());
        try {
            field->set(type.CastTo(instance, *field->declaringType), value);
        } catch (const std::invalid_argument&) {
            throw;
        } catch (const std::exception& error) {
            Fail(error.what());
        }
    }

    ConfigValue Value(const json::value& source, const ConfigType& type) {
        if (source.is_null()) return ConfigValue();
        switch (type.kind) {
            case ConfigTypeKind::String: {
                if (!source.is_string()) Fail("expected a text");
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
                if (!source.is_array()) Fail("expected an array");
                const ConfigType& element = *type.element;
                ConfigValue value = ConfigValue::Make(ConfigValue::Kind::Array, &element);
                value.primitive = element.kind == ConfigTypeKind::Value;
                const json::array& items = source.as_array();
                for (std::size_t index = 0; index < items.size(); ++index) {
                    const Step step(*this, "[" + std::to_string(index) + "]");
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
                return source.is_number() ? Item(source, type) : Object(source, type);
        }
        return ConfigValue();
    }

    template <class N>
    N Number(const json::value& source, const ConfigType& type) const {
        if (!source.is_number()) Fail("expected a number");
        json::error_code error;
        const N number = source.to_number<N>(error);
        if (error) Fail("the number " + json::serialize(source) + " does not fit " + type.shortName);
        return number;
    }

    std::vector<std::uint8_t> Raw(const json::value& source, const ConfigType& type) {
        std::vector<std::uint8_t> bytes;
        switch (type.scalar) {
            case ConfigScalar::Bool:
                if (!source.is_bool()) Fail("expected true or false");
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
                if (!source.is_object()) Fail("expected an object of plain fields");
                const std::shared_ptr<void> instance = type.create();
                for (const auto& [key, item] : source.as_object()) SetField(instance.get(), type, key, item);
                bytes.resize(type.size);
                std::memcpy(bytes.data(), instance.get(), type.size);
                break;
            }
        }
        return bytes;
    }

    // A config item of the loaded configuration, named by its id.
    ConfigValue Item(const json::value& source, const ConfigType& declared) {
        static const ConfigType& itemBase = ConfigType::Of<korv::GameItemBase>();
        if (!declared.IsA(itemBase)) Fail("expected an object of class " + declared.shortName);
        const auto id = static_cast<korv::ItemId>(Number<std::int32_t>(source, declared));
        const korv::SharedLogicConfigProvider* provider = configs::GameData::Provider();
        std::shared_ptr<korv::GameItemBase> item = provider != nullptr ? provider->GetGameItem(id) : nullptr;
        const ConfigType* exact = item ? ConfigType::ById(typeid(*item)) : nullptr;
        if (exact == nullptr || !exact->IsA(declared)) {
            Fail("no loaded config item " + json::serialize(source) + " of class " + declared.shortName);
        }
        void* object = dynamic_cast<void*>(item.get());
        return ConfigValue::MakeObject(exact, std::shared_ptr<void>(std::move(item), object), true);
    }

    ConfigValue Object(const json::value& source, const ConfigType& declared) {
        if (!source.is_object()) Fail("expected an object of class " + declared.shortName);
        const json::object& object = source.as_object();
        if (const json::value* ref = object.if_contains("$ref")) {
            const std::int64_t number = Number<std::int64_t>(*ref, ConfigType::Of<std::int64_t>());
            const auto found = ids_.find(number);
            if (found == ids_.end()) Fail("the $ref " + std::to_string(number) + " names no object given before");
            if (open_.contains(number)) Fail("the $ref " + std::to_string(number) + " names an object that holds it");
            if (!found->second.type->IsA(declared)) Fail("the $ref " + std::to_string(number) + " is not a " + declared.shortName);
            return found->second;
        }
        const ConfigType* type = &declared;
        if (const json::value* typeName = object.if_contains("$type")) {
            if (!typeName->is_string()) Fail("\"$type\" must be a packed type name");
            type = korv::ConfigTypeTable::Global().Find(std::string_view(typeName->as_string()));
            if (type == nullptr || type->create == nullptr) Fail("unknown type " + json::serialize(*typeName));
            if (!type->IsA(declared)) Fail("the type " + json::serialize(*typeName) + " is not a " + declared.shortName);
        }
        if (type->create == nullptr) Fail("the class " + declared.shortName + " cannot be created; give a \"$type\"");
        ConfigValue value = ConfigValue::MakeObject(type, type->create(), object.contains("$id"));
        std::optional<std::int64_t> id;
        if (const json::value* given = object.if_contains("$id")) {
            id = Number<std::int64_t>(*given, ConfigType::Of<std::int64_t>());
            if (!ids_.emplace(*id, value).second) Fail("the $id " + std::to_string(*id) + " is given twice");
            open_.insert(*id);
        }
        for (const auto& [key, item] : object) {
            if (key == "$type" || key == "$id") continue;
            SetField(value.object.get(), *type, key, item);
        }
        if (id) open_.erase(*id);
        if (type->asDataAsset != nullptr) type->asDataAsset(value.object.get())->AfterLoad();
        return value;
    }

    std::unordered_map<std::int64_t, ConfigValue> ids_;
    // The ids of the objects being read (the enclosing ones of the value being read).
    std::unordered_set<std::int64_t> open_;
    std::vector<std::string> path_;
};

}  // namespace

std::shared_ptr<configs::CutsceneInstance> DecodeCutsceneInstance(const boost::json::object& record) {
    return CutsceneReader().Read(record);
}

std::shared_ptr<configs::CutsceneInstance> DecodeCutsceneInstance(std::string_view text) {
    json::error_code error;
    const json::value value = json::parse(text, error);
    if (error || !value.is_object()) throw std::invalid_argument("Cutscene file: is not a JSON object");
    return DecodeCutsceneInstance(value.as_object());
}

void RegisterCutsceneAssetKind(quarnel::bundler::DirectoryBundleLoader& decoders) {
    decoders.RegisterType("CutsceneInstance", [](const boost::json::object& record) {
        return quarnel::bundler::Asset::Of(DecodeCutsceneInstance(record));
    });
}

}  // namespace tamrows::client
