/*
 * Turns a JSON document into packed configuration bytes and packed bytes back into JSON.
 * PackJsonText parses the text and calls PackJson, where a Reader builds the objects, ConfigPacker
 * packs them and a trial load checks the result. DumpPacked loads the bytes and has one Writer
 * write the roots. Both directions share a notation: "$id" numbers an object held by reference,
 * "$ref" points back to one given earlier and "$type" names a class. The reader's errors carry a
 * JSON pointer, which PackJsonText turns into a line and column because it has the text.
 */
#include "tools/configtool/config_json.h"

#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <boost/json.hpp>

#include "shared/framework/configloader/config_json_reader.h"
#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/game_item_base.h"
#include "tools/configtool/detail/json_positions.h"

namespace tamrows::tools {
namespace {

namespace json = boost::json;
using korv::ConfigField;
using korv::ConfigScalar;
using korv::ConfigType;
using korv::ConfigTypeKind;
using korv::ConfigValue;

// How deeply a source text may nest. A dump writes each object where it is first referenced, so a
// chain of references (an expedition's linked nodes) nests two levels per link; the reader walks
// the levels recursively, and this bound keeps that walk well inside a thread's stack.
constexpr std::size_t kMaxSourceDepth = 2048;

// Being noreturn, it can end PackJsonText after the catch without a return value.
[[noreturn]] void Invalid(const std::string& message) { throw std::invalid_argument(message); }

template <class N>
void PutNumber(std::vector<std::uint8_t>& bytes, N value) {
    bytes.resize(sizeof(N));
    std::memcpy(bytes.data(), &value, sizeof(N));
}

// Copies the bytes out instead of casting the pointer, since an element inside an array's bytes
// need not be aligned for N.
template <class N>
N GetNumber(const std::uint8_t* bytes) {
    N value;
    std::memcpy(&value, bytes, sizeof(N));
    return value;
}

// Reads and writes objects, numbering the objects held by reference in order of appearance.
class Writer {
public:
    // Walks the graph depth first, which settles the ids: a shared object is written in full where
    // it is first met and as a "$ref" after that. One Writer therefore has to serve the whole
    // document.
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
                    // For an array, the type is that of the element: 12 bytes of a 4-byte type
                    // give three entries.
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
            // The map's size before the insertion is the new id, so objects get 0, 1, 2 in turn.
            // The entry is made before the fields are written; an object that leads back to itself
            // then finds its id instead of recursing without end.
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

// Supplies the parts that depend on the document: how objects are made and where the reading
// stands. EnterKey, EnterIndex and Leave keep the place, Fail puts it into the error, and Object
// resolves ids and classes. The objects belong to the Reader, so it must outlive the use of the
// values it returns.
class Reader final : public korv::ConfigJsonReader {
public:
    explicit Reader(const korv::ConfigTypeTable& types) : types_(types) {}

    // Reads the roots of a document, each an object of a data-asset class, and refuses two items
    // with one itemId among them (the provider would find only the later).
    std::vector<ConfigValue> Roots(const json::array& roots) {
        const ConfigType& asset = ConfigType::Of<korv::DataAsset>();
        const ConfigType& itemBase = ConfigType::Of<korv::GameItemBase>();
        // PackJson has already taken the array out of the document, so its key is entered here by
        // hand; pointers then start with /roots.
        const Step rootsStep(*this, "roots");
        std::unordered_map<std::int32_t, const void*> items;
        std::vector<ConfigValue> values;
        for (std::size_t index = 0; index < roots.size(); ++index) {
            const Step step(*this, index);
            ConfigValue value = Value(roots[index], asset);
            // Roots are held by reference whether or not they carry an "$id".
            value.shared = true;
            if (value.kind == ConfigValue::Kind::Object && value.type->IsA(itemBase)) {
                const auto* item = static_cast<const korv::GameItemBase*>(value.type->CastTo(value.object.get(), itemBase));
                const auto [it, added] = items.emplace(static_cast<std::int32_t>(item->itemId), value.object.get());
                // A root may be a "$ref" to an object given before, such as an earlier root;
                // meeting the same object twice is no clash of item ids.
                if (!added && it->second != value.object.get()) {
                    const auto* first = static_cast<const korv::GameItemBase*>(it->second);
                    Fail("the items \"" + first->assetName + "\" and \"" + item->assetName + "\" have the same itemId " +
                             std::to_string(static_cast<std::int32_t>(item->itemId)),
                         definedAt_.at(it->second), definedAt_.at(value.object.get()));
                }
            }
            values.push_back(std::move(value));
        }
        return values;
    }

private:
    // Keeps two forms of the same step: a token for the JSON pointer and a readable piece for
    // messages. The first key after an anchor gets no dot, giving reward[0].count and not
    // .reward[0].count.
    void EnterKey(std::string_view key) override {
        pointer_.push_back(detail::JsonPositions::Token(key));
        path_.push_back((path_.size() > Anchored() ? "." : "") + std::string(key));
    }
    void EnterIndex(std::size_t index) override {
        pointer_.push_back(std::to_string(index));
        path_.push_back("[" + std::to_string(index) + "]");
    }
    void Leave() override {
        pointer_.pop_back();
        path_.pop_back();
    }
    // Tells errors that already carry their place from those of other kinds.
    bool OwnFailure(const std::exception& error) const override {
        return dynamic_cast<const ConfigSourceException*>(&error) != nullptr;
    }
    [[noreturn]] void Fail(const std::string& message) const override { Fail(message, {}, {}); }

    // An object with an "$id": errors inside it name it and the field path from it.
    struct Anchor {
        std::string name;
        // The number of path levels down to the object itself; its fields' levels follow.
        std::size_t depth;
    };

    std::size_t Anchored() const { return anchors_.empty() ? 0 : anchors_.back().depth; }

    // Gives /roots/0/reward for a field of the first root, and an empty text for the document
    // itself.
    std::string Pointer() const {
        std::string pointer;
        for (const std::string& token : pointer_) pointer += "/" + token;
        return pointer;
    }

    // Fails at the value being read, or with `at` (and `first` for a duplicate) given.
    [[noreturn]] void Fail(const std::string& message, std::string first, std::string at = {}) const {
        std::string where;
        const std::size_t from = Anchored();
        std::string field;
        for (std::size_t i = from; i < path_.size(); ++i) field += path_[i];
        if (!anchors_.empty()) where = anchors_.back().name + (field.empty() ? "" : ", field " + field);
        else where = field.empty() ? "the document" : field;
        throw ConfigSourceException(where + ": " + message, at.empty() ? Pointer() : std::move(at), std::move(first));
    }

    // A "$ref" returns the earlier object at once, and other keys beside it are not looked at.
    // Otherwise "$type" picks the class, or the declared one is used. A reference can only look
    // back, as ids_ fills in reading order.
    ConfigValue Object(const json::value& source, const ConfigType& declared) override {
        if (!source.is_object()) Fail("expected an object of class " + declared.shortName + ", found " + json::serialize(source));
        const json::object& object = source.as_object();
        static const ConfigType& int64Type = ConfigType::Of<std::int64_t>();
        if (const auto* ref = object.if_contains("$ref")) {
            const Step step(*this, "$ref");
            const auto it = ids_.find(Number<std::int64_t>(*ref, int64Type));
            if (it == ids_.end()) Fail("the $ref " + json::serialize(*ref) + " names no object given before");
            return it->second;
        }
        // Without "$type" the object is of its field's declared class.
        const ConfigType* type = &declared;
        std::string typeText = korv::ConfigTypeTable::NameOf(declared);
        if (const auto* typeName = object.if_contains("$type")) {
            const Step step(*this, "$type");
            if (!typeName->is_string()) Fail("\"$type\" must be a packed type name");
            typeText = std::string(typeName->as_string());
            type = types_.Find(typeText);
            if (type == nullptr || type->create == nullptr) Fail("unknown type \"" + typeText + "\"");
            if (!type->IsA(declared)) Fail("the type \"" + typeText + "\" is not a " + declared.shortName);
        }
        if (type->create == nullptr) Fail("the class " + declared.shortName + " cannot be created; give a \"$type\"");
        // The reader owns every object it makes; references between them do not, so the cycles a
        // document may hold are freed with the reader.
        const std::shared_ptr<void>& owned = arena_.emplace_back(type->create());
        // The pointer carries the address but no ownership. The name owned refers into a vector
        // that may move its elements when SetFields makes nested objects, so the code after that
        // call goes through value.
        ConfigValue value = ConfigValue::MakeObject(type, std::shared_ptr<void>(std::shared_ptr<void>(), owned.get()),
                                                    object.contains("$id"));
        // Recorded for each object made; the lookups with at() that place duplicates depend on it.
        definedAt_[owned.get()] = Pointer();
        const auto* id = object.if_contains("$id");
        if (id != nullptr) {
            std::int64_t number = 0;
            {
                // This step ends before the anchor is added: a bad id is reported at the "$id"
                // key, while the anchor's depth counts only the levels down to the object.
                const Step step(*this, "$id");
                number = Number<std::int64_t>(*id, int64Type);
                // Entered before the fields are read, so a nested object can refer back to the one
                // that contains it.
                const auto [it, added] = ids_.emplace(number, value);
                if (!added) Fail("the $id " + std::to_string(number) + " is given twice", definedAt_.at(it->second.object.get()));
            }
            anchors_.push_back({"object $id " + std::to_string(number) + " (" + typeText + ")", path_.size()});
        }
        SetFields(value.object.get(), *type, object);
        // An exception skips this line and leaves the anchor behind, so a Reader should not be
        // used again after a failure; PackJson makes a new one for each document.
        if (id != nullptr) anchors_.pop_back();
        return value;
    }

    const korv::ConfigTypeTable& types_;
    std::unordered_map<std::int64_t, ConfigValue> ids_;
    std::vector<std::shared_ptr<void>> arena_;
    // The JSON pointer of each object made, by instance.
    std::unordered_map<const void*, std::string> definedAt_;
    std::vector<std::string> pointer_;
    std::vector<std::string> path_;
    std::vector<Anchor> anchors_;
};

}  // namespace

// The base is initialised before the members, so it builds its text from the arguments before they
// are moved out. A full text reads: description (at /roots/1) (the first at /roots/0).
ConfigSourceException::ConfigSourceException(std::string description, std::string pointer, std::string firstPointer)
    : std::invalid_argument(description + (pointer.empty() ? "" : " (at " + pointer + ")") +
                            (firstPointer.empty() ? "" : " (the first at " + firstPointer + ")")),
      description_(std::move(description)),
      pointer_(std::move(pointer)),
      firstPointer_(std::move(firstPointer)) {}

std::vector<std::uint8_t> PackJson(const json::value& document, const korv::ConfigTypeTable& types) {
    const auto* roots = document.is_object() ? document.as_object().if_contains("roots") : nullptr;
    if (roots == nullptr || !roots->is_array()) throw ConfigSourceException("the document needs a \"roots\" array", "");
    // Must stay in scope until packing is done, as the values only point at its objects.
    Reader reader(types);
    std::vector<std::uint8_t> bytes = korv::ConfigPacker::Pack(ConfigType::Of<korv::DataAsset>(), reader.Roots(roots->as_array()));
    // Some values are checked only by the loader (the text of an asset or icon GUID); a file the
    // game would refuse is refused here rather than written.
    try {
        korv::ConfigLoader(bytes, types).BuildObjects();
    } catch (const std::exception& error) {
        throw ConfigSourceException(std::string("the packed configuration does not load: ") + error.what(), "");
    }
    return bytes;
}

// Checks syntax first, then repeated keys, then the content, and the first failure ends the work.
// The text is scanned for positions only once the parser has accepted it. Places are given as the
// file name, line and column.
std::vector<std::uint8_t> PackJsonText(std::string_view text, std::string_view fileName, const korv::ConfigTypeTable& types) {
    json::parse_options options;
    options.max_depth = kMaxSourceDepth;
    json::stream_parser parser({}, options);
    json::error_code error;
    // The returned count of consumed characters marks where a syntax error lies. The finish call
    // below then catches text that stops too early, such as an unclosed array.
    const std::size_t used = parser.write(text.data(), text.size(), error);
    if (!error) parser.finish(error);
    if (error) {
        // The code's message alone: the library's own source location stays out of it.
        Invalid(std::string(fileName) + ":" + detail::JsonPositions::LineColumn(text, used) + ": invalid JSON: " +
                error.message());
    }
    const json::value document = parser.release();
    const detail::JsonPositions positions = detail::JsonPositions::Of(text);
    // The parsed document keeps one of the two values of a repeated key: the other would be lost
    // without a word.
    if (const auto& repeated = positions.FirstRepeatedKey()) {
        const auto at = [&](std::size_t offset) { return std::string(fileName) + ":" + detail::JsonPositions::LineColumn(text, offset); };
        Invalid(at(repeated->second) + ": " + (repeated->object.empty() ? std::string("the document") : repeated->object) +
                ": the key \"" + repeated->key + "\" is given twice (the first at " + at(repeated->first) + ")");
    }
    try {
        return PackJson(document, types);
    } catch (const ConfigSourceException& failure) {
        const auto place = [&](const std::string& pointer) {
            // A pointer that is not found falls back to the start of the text, so the message
            // still names a place.
            const std::size_t offset = positions.Find(pointer);
            return std::string(fileName) + ":" + detail::JsonPositions::LineColumn(text, offset == std::string::npos ? 0 : offset);
        };
        std::string message = place(failure.pointer()) + ": " + failure.description();
        if (!failure.firstPointer().empty()) message += " (the first at " + place(failure.firstPointer()) + ")";
        Invalid(message);
    }
}

// The roots go through one Writer, so ids run on across them. A root first met through an earlier
// one is written in full there and appears in the roots array as a "$ref", which Reader::Roots
// accepts. The loaded result has to live until the last root is written, since the Writer knows
// objects by address.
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
