/*
 * Builds a cutscene from its JSON record, either given parsed or parsed here from text. Read
 * strips the asset file's own members and hands the rest to the base reader's SetFields, which
 * calls back into Object for nested values. Object resolves a reference, creates an object and
 * fills it recursively, or passes a number on to Item for a lookup in the loaded configuration.
 * The ids seen, the ids still open and the path for error messages live in the reader, so one
 * reader serves one record.
 */
#include "client/characters/cutscenes/cutscene_asset.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/json.hpp>

#include "client/bundles/directory_bundle_loader.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/framework/configloader/config_json_reader.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/runtime/game_item_base.h"
#include "shared/runtime/shared_logic_config_provider.h"

namespace tamrows::client {
namespace {

namespace json = boost::json;
using korv::ConfigType;
using korv::ConfigValue;

// The reader's own refusal of a cutscene file, told apart from a field refusing its value.
class CutsceneSourceError final : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads one cutscene file into objects that their holders own. A "$ref" may only name an object
// whose reading has finished, so the objects form no cycle and are freed with the cutscene.
class CutsceneReader final : public korv::ConfigJsonReader {
public:
    // The cutscene itself is not entered in ids_, so no "$ref" can reach it. Its AfterLoad runs
    // last, when the nested objects have had theirs.
    std::shared_ptr<configs::CutsceneInstance> Read(const json::object& record) {
        // The members in the file's order (an object's erase would move its last member forward,
        // and a "$ref" must come after its "$id").
        json::object fields;
        for (const auto& [key, item] : record) {
            if (key != "type" && key != "name") fields.emplace(key, item);
        }
        auto instance = std::make_shared<configs::CutsceneInstance>();
        SetFields(instance.get(), ConfigType::Of<configs::CutsceneInstance>(), fields);
        instance->AfterLoad();
        return instance;
    }

private:
    // The path levels are joined as they stand: ".steps", "[2]" and ".target" give "Cutscene
    // .steps[2].target: ...", and an empty path gives "Cutscene file: ...". Callers rely on this
    // not returning, as Object does when it uses `found` right after its check.
    [[noreturn]] void Fail(const std::string& message) const override {
        std::string where;
        for (const std::string& level : path_) where += level;
        throw CutsceneSourceError("Cutscene " + (where.empty() ? std::string("file") : where) + ": " + message);
    }
    // One level per entry, taken off again by Leave; the two must stay paired, since pop_back on
    // an empty path is undefined.
    void EnterKey(std::string_view key) override { path_.push_back("." + std::string(key)); }
    void EnterIndex(std::size_t index) override { path_.push_back("[" + std::to_string(index) + "]"); }
    void Leave() override { path_.pop_back(); }
    bool OwnFailure(const std::exception& error) const override {
        return dynamic_cast<const CutsceneSourceError*>(&error) != nullptr;
    }

    ConfigValue Object(const json::value& source, const ConfigType& declared) override {
        if (source.is_number()) return Item(source, declared);
        if (!source.is_object()) Fail("expected an object of class " + declared.shortName + ", found " + json::serialize(source));
        const json::object& object = source.as_object();
        static const ConfigType& int64Type = ConfigType::Of<std::int64_t>();
        // A reference is settled before "$type" and "$id" are looked at, so other members beside
        // "$ref" are ignored.
        if (const json::value* ref = object.if_contains("$ref")) {
            const std::int64_t number = Number<std::int64_t>(*ref, int64Type);
            const auto found = ids_.find(number);
            if (found == ids_.end()) Fail("the $ref " + std::to_string(number) + " names no object given before");
            // In {"$id": 1, "child": {"$ref": 1}} the inner reference finds 1 in ids_ but also in
            // open_, and is refused. A later sibling may name 1, because it has been closed by
            // then.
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
        // This can fail only for the declared class: a type named by "$type" has already been
        // checked for a create function.
        if (type->create == nullptr) Fail("the class " + declared.shortName + " cannot be created; give a \"$type\"");
        ConfigValue value = ConfigValue::MakeObject(type, type->create(), object.contains("$id"));
        std::optional<std::int64_t> id;
        if (const json::value* given = object.if_contains("$id")) {
            id = Number<std::int64_t>(*given, int64Type);
            // Entered before the fields are read, so a reference from inside the object is
            // reported as a cycle and not as an unknown id.
            if (!ids_.emplace(*id, value).second) Fail("the $id " + std::to_string(*id) + " is given twice");
            open_.insert(*id);
        }
        SetFields(value.object.get(), *type, object);
        if (id) open_.erase(*id);
        // Nested objects were read within SetFields, so their AfterLoad has run before that of the
        // object holding them. A "$ref" returns earlier and does not run it again.
        if (type->asDataAsset != nullptr) type->asDataAsset(value.object.get())->AfterLoad();
        return value;
    }

    // A config item of the loaded configuration, named by its id.
    ConfigValue Item(const json::value& source, const ConfigType& declared) {
        static const ConfigType& itemBase = ConfigType::Of<korv::GameItemBase>();
        if (!declared.IsA(itemBase)) Fail("expected an object of class " + declared.shortName + ", found " + json::serialize(source));
        const auto id = static_cast<korv::ItemId>(Number<std::int32_t>(source, declared));
        const korv::SharedLogicConfigProvider* provider = configs::GameData::Provider();
        // Without a provider the item stays null and fails below just as an unknown id does.
        std::shared_ptr<korv::GameItemBase> item = provider != nullptr ? provider->GetGameItem(id) : nullptr;
        const korv::GameItemBase* held = item.get();
        // The item's run-time class is looked up, not the declared one, so an item of a derived
        // class keeps its own type. A class the lookup does not know gives null and is refused.
        const ConfigType* exact = held != nullptr ? ConfigType::ById(typeid(*held)) : nullptr;
        if (exact == nullptr || !exact->IsA(declared)) {
            Fail("no loaded config item " + json::serialize(source) + " of class " + declared.shortName);
        }
        // The value pairs an untyped pointer with the exact type, so the pointer must be that of
        // the complete object, which can differ from its GameItemBase part. The aliasing
        // shared_ptr points there while sharing the item's ownership.
        void* object = dynamic_cast<void*>(item.get());
        return ConfigValue::MakeObject(exact, std::shared_ptr<void>(std::move(item), object), true);
    }

    std::unordered_map<std::int64_t, ConfigValue> ids_;
    // The ids of the objects being read (those enclosing the value being read).
    std::unordered_set<std::int64_t> open_;
    std::vector<std::string> path_;
};

}  // namespace

// A fresh reader for each record: two files may both use "$id": 1 without meeting.
std::shared_ptr<configs::CutsceneInstance> DecodeCutsceneInstance(const boost::json::object& record) {
    return CutsceneReader().Read(record);
}

// Text that does not parse and valid JSON such as [1] end in the same exception.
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
