/*
 * Turns config objects into one JSON document and checks analytics field paths with the same
 * writers. GenerateConfigExport finds each object's exact ConfigType, records its ancestry and
 * asks GetWriterForType for the writer that produces its raw element. Writers are built on first
 * demand by BuildWriter, which comes back to GetWriterForType for element and field types, and
 * they stay in two static caches. ProcessAnalyticsTypeMap walks field paths through those writers
 * without writing a value. It depends on the TypeMap that an export fills, so the export has to
 * run first.
 */
#include "shared/configs/export/config_export.h"

#include <sstream>
#include <stdexcept>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/data_asset.h"

namespace tamrows::configs {

namespace {

using korv::ConfigType;
using korv::ConfigTypeKind;

// byType does not own its pointers: they lead to the shared Instance writers, to entries of owned,
// or are null for a type that is not exported. The unique_ptr in owned keeps each writer's address
// fixed while the vector grows.
struct WriterCache {
    std::map<const ConfigType*, const TypeWriter*> byType;
    std::vector<std::unique_ptr<TypeWriter>> owned;
};

// One type can need two writers: a config item met in a field is written as a reference, but as a
// whole object at the top of its record. Sharing one cache would return whichever form was built
// first. Nothing here is locked.
WriterCache& Cache(bool expand) {
    static WriterCache references;
    static WriterCache expanded;
    return expand ? expanded : references;
}

const ConfigType& RootType() { return ConfigType::Of<korv::GameItemOrComponent>(); }

ObjectWriter* MakeObjectWriter(const ConfigType& type, WriterCache& cache) {
    auto writer = std::make_unique<ObjectWriter>(type);
    ObjectWriter* result = writer.get();
    cache.owned.push_back(std::move(writer));
    // Cached before the fields are resolved, so a type that reaches itself gets no writer there.
    cache.byType[&type] = result;
    // Walks from the class to its bases, so a class's own fields precede inherited ones in the
    // output. A field whose type has no writer is left out without an error. The writer keeps the
    // address of each field, so the type's field list must not change afterwards.
    for (const ConfigType* level = &type; level != nullptr; level = level->base) {
        for (const korv::ConfigField& field : level->fields) {
            if (!field.supported || field.get == nullptr || field.valueType == nullptr) continue;
            const ConfigType* fieldType = field.valueType();
            if (fieldType == nullptr) continue;
            // Fields are looked up with expand false even when the owner is expanded. A referenced
            // item therefore appears as a reference, and the export does not follow the links
            // between items.
            if (const TypeWriter* fieldWriter = ConfigExport::GetWriterForType(*fieldType, false)) {
                result->elementWriters.emplace_back(&field, fieldWriter);
            }
        }
    }
    return result;
}

// Null means that values of the type are not exported, and it spreads outwards: an array without
// an element writer has none either, and a field of that array type is then dropped from its
// object.
const TypeWriter* BuildWriter(const ConfigType& type, bool expand, WriterCache& cache) {
    switch (type.kind) {
        case ConfigTypeKind::Array: {
            const TypeWriter* element = type.element ? ConfigExport::GetWriterForType(*type.element, false) : nullptr;
            if (element == nullptr) return nullptr;
            cache.owned.push_back(std::make_unique<ArrayWriter>(element));
            return cache.owned.back().get();
        }
        case ConfigTypeKind::String: return &StringWriter::Instance;
        case ConfigTypeKind::Value:
            switch (type.scalar) {
                case korv::ConfigScalar::Bool: return &BoolWriter::Instance;
                case korv::ConfigScalar::Float:
                case korv::ConfigScalar::Double: return &FloatWriter::Instance;
                // A value type that is no scalar is a struct with fields of its own, written in
                // place as a nested object. The remaining scalar kinds go to LongWriter.
                case korv::ConfigScalar::None: return MakeObjectWriter(type, cache);
                default: return &LongWriter::Instance;
            }
        case ConfigTypeKind::Class:
            // Assets have a reference form only as items or components; another kind of asset in a
            // field gets null and is omitted. With expand true the branch is skipped and the
            // asset's own fields are written. Classes that are no assets are written in place in
            // both modes.
            if (type.asDataAsset != nullptr && !expand) {
                if (type.IsA(ConfigType::Of<GameItem>())) return &GameItemWriter::Instance;
                if (type.IsA(ConfigType::Of<GameItemComponent>())) return &GameItemComponentWriter::Instance;
                return nullptr;
            }
            return MakeObjectWriter(type, cache);
    }
    return nullptr;
}

// One record per item; the collection's type lists.
struct Collection {
    boost::json::array gameItems;
    boost::json::object types;
};

// Adds the type's name to the list of each ancestor, from baseType up to and including the root.
// An ancestor enters allTypes too, even if no item is exactly of that class.
void AddTypeInt(const ConfigType& type, const ConfigType& baseType, Collection& collection, ConfigExport::TypeMap& allTypes) {
    for (const ConfigType* base = &baseType; base != nullptr; base = base->base) {
        const std::string baseName = ConfigTypeName(*base);
        allTypes[baseName] = base;
        auto& list = collection.types[baseName];
        // Indexing a new key yields a JSON null, which has to become an array before a name can be
        // appended.
        if (!list.is_array()) list = boost::json::array();
        list.as_array().emplace_back(ConfigTypeName(type));
        if (base == &RootType()) break;
    }
}

void AddType(const ConfigType& type, Collection& collection, ConfigExport::TypeMap& allTypes) {
    const std::string name = ConfigTypeName(type);
    // The contains check keeps a second item of the same class from adding its name to the
    // ancestors' lists again.
    if (collection.types.contains(name) || !type.IsA(RootType()) || &type == &RootType()) return;
    collection.types[name] = boost::json::array();
    allTypes[name] = &type;
    if (type.base != nullptr) AddTypeInt(type, *type.base, collection, allTypes);
}

// The ConfigType of an object's exact class, with the object as a config value.
korv::ConfigValue ValueOf(const korv::GameItemOrComponent& object, const ConfigType*& type) {
    // typeid on the reference gives the runtime class, not GameItemOrComponent, so fields of the
    // derived class are exported as well. A class without a description stops the whole export
    // with an exception.
    type = ConfigType::ById(typeid(object));
    if (type == nullptr) throw std::runtime_error(std::string("No config type description for ") + typeid(object).name());
    // The complete object: a pointer to the exact class the description is of.
    auto* exact = dynamic_cast<const void*>(&object);
    // The shared_ptr is built on an empty owner, so it holds the address without keeping the
    // object alive. The value must not outlive the object.
    return korv::ConfigValue::MakeObject(type, std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<void*>(exact)), true);
}

// The wrapper's element: the object written by its type's expanded writer; none without one.
void PutRaw(boost::json::object& record, const korv::ConfigValue& value, const ConfigType& type) {
    if (const TypeWriter* writer = ConfigExport::GetWriterForType(type, true)) record["raw"] = writer->Write(value);
}

void PutIfSet(boost::json::object& record, const char* name, const std::string& text) {
    if (!text.empty()) record[name] = text;
}

// depth counts the enclosing levels, at two spaces each. At depth 1 the elements are indented by
// four spaces and the closing bracket by two. The caller has already written the indent of the
// opening bracket.
void WriteIndented(std::ostringstream& out, const boost::json::value& value, int depth) {
    const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closePad(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object()) {
        const auto& object = value.as_object();
        if (object.empty()) {
            out << "{ }";
            return;
        }
        out << "{\n";
        bool first = true;
        for (const auto& [key, element] : object) {
            if (!first) out << ",\n";
            first = false;
            // Serializing the key as a JSON string supplies its quotes and escapes.
            out << pad << boost::json::serialize(boost::json::value(boost::json::string(key))) << " : ";
            WriteIndented(out, element, depth + 1);
        }
        out << "\n" << closePad << "}";
    } else if (value.is_array()) {
        const auto& array = value.as_array();
        if (array.empty()) {
            out << "[ ]";
            return;
        }
        out << "[\n";
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i != 0) out << ",\n";
            out << pad;
            WriteIndented(out, array[i], depth + 1);
        }
        out << "\n" << closePad << "]";
    } else {
        out << boost::json::serialize(value);
    }
}

// Each character of separators splits on its own, and empty parts vanish: "a,,b" gives a and b.
// With "\r\n" as separators, both line ending styles work and blank lines disappear.
std::vector<std::string> SplitDropEmpty(const std::string& text, const std::string& separators) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : text) {
        if (separators.find(c) != std::string::npos) {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next part
            // is collected.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

}  // namespace

const TypeWriter* ConfigExport::GetWriterForType(const ConfigType& type, bool expand) {
    WriterCache& cache = Cache(expand);
    if (const auto found = cache.byType.find(&type); found != cache.byType.end()) return found->second;
    // The entry must exist before the build, which can return here for the same type through its
    // elements or fields; without it that recursion might not end. A null result stays cached too,
    // so an unsupported type is not built again.
    cache.byType[&type] = nullptr;
    const TypeWriter* writer = BuildWriter(type, expand, cache);
    cache.byType[&type] = writer;
    return writer;
}

std::string ConfigExport::GenerateConfigExport(const std::vector<std::shared_ptr<korv::GameItemBase>>& items, TypeMap& allTypes) {
    Collection collection;
    allTypes.clear();
    for (const auto& item : items) {
        if (!item) continue;
        const ConfigType* type = nullptr;
        const korv::ConfigValue value = ValueOf(*item, type);
        AddType(*type, collection, allTypes);
        boost::json::object record;
        if (const auto id = static_cast<std::int32_t>(item->itemId); id != 0) record["id"] = id;
        PutIfSet(record, "type", ConfigTypeName(*type));
        PutIfSet(record, "name", item->name());
        PutRaw(record, value, *type);
        // A container gets "sub" even when it has no components, as an empty array; other items
        // have no such key.
        if (const auto* container = dynamic_cast<const GameItemContainer<>*>(item.get())) {
            boost::json::array sub;
            for (const auto& component : container->rawElements()) {
                if (!component) continue;
                const ConfigType* componentType = nullptr;
                const korv::ConfigValue componentValue = ValueOf(*component, componentType);
                AddType(*componentType, collection, allTypes);
                boost::json::object subRecord;
                if (const auto fileId = static_cast<std::int32_t>(component->fileId); fileId != 0) subRecord["fileId"] = fileId;
                PutIfSet(subRecord, "name", component->displayName());
                PutIfSet(subRecord, "type", ConfigTypeName(*componentType));
                PutRaw(subRecord, componentValue, *componentType);
                sub.push_back(std::move(subRecord));
            }
            record["sub"] = std::move(sub);
        }
        collection.gameItems.push_back(std::move(record));
    }
    boost::json::object document;
    document["gameItems"] = std::move(collection.gameItems);
    document["types"] = std::move(collection.types);
    std::ostringstream out;
    WriteIndented(out, document, 0);
    return out.str();
}

std::vector<std::string> ConfigExport::ProcessAnalyticsTypeMap(const std::string& csv, const TypeMap& allTypes) {
    std::vector<std::string> errors;
    const std::vector<std::string> lines = SplitDropEmpty(csv, "\r\n");
    // Starts at 1 because the first line that is not blank is taken as the header, whatever it
    // holds.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = SplitDropEmpty(lines[i], ",");
        if (cells.empty()) continue;
        const auto type = allTypes.find(cells[0]);
        if (type == allTypes.end() || type->second == nullptr) {
            errors.push_back("Type " + cells[0] + " does not exist");
            // An unknown type gives one error for its line, and the fields on that line are not
            // checked.
            continue;
        }
        for (std::size_t c = 1; c < cells.size(); ++c) {
            // The try block covers a single cell, so a wrong path is reported and the next cell is
            // still checked.
            try {
                // Expanded, because paths start at the fields of the item itself and not at a
                // reference to it.
                const TypeWriter* writer = GetWriterForType(*type->second, true);
                if (writer == nullptr) throw std::runtime_error("Type " + cells[0] + " is not exported");
                // Empty segments stay in the walk, as the path was written.
                std::size_t start = 0;
                // Each round steps one segment down: "span.from" asks the item's writer for span,
                // then the writer found there for from. The segment without a dot after it is the
                // last.
                while (true) {
                    const std::size_t dot = cells[c].find('.', start);
                    writer = writer->Sub(cells[c].substr(start, dot == std::string::npos ? std::string::npos : dot - start));
                    if (dot == std::string::npos) break;
                    start = dot + 1;
                }
            } catch (const std::exception& e) {
                errors.push_back("Error in type " + cells[0] + " in field " + cells[c] + ": " + e.what());
            }
        }
    }
    return errors;
}

}  // namespace tamrows::configs
