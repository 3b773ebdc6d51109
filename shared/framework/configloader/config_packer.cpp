/*
 * Turns a graph of config objects into packed bytes, and turns a loaded result's root array back
 * into values that can be packed again. Packing takes two passes over the same roots: Discover
 * walks the graph breadth first and gives each distinct object a node, then Emit creates all the
 * objects and fills their fields by depth and type. Nodes are found by object address and keep the
 * field values they were read with, so both passes see the same objects. AllFields fixes the field
 * order that links a node's values to their fields.
 */
#include "shared/framework/configloader/config_packer.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/configloader/config_loader_builder.h"
#include "shared/framework/configloader/config_type_table.h"

namespace korv {
namespace {

using ObjectIndex = ConfigLoaderBuilder::ObjectIndex;

// One object to be written, known by its position in nodes_.
struct Node {
    const ConfigType* type = nullptr;
    // Not owned: the object is kept alive by the caller's roots or by the values of the node it
    // was found through. Those values must stay, since a freed copy's address could be reused and
    // mistaken for a known object.
    const void* object = nullptr;
    // The fewest object-to-object steps from a root, which is at 0.
    std::size_t depth = 0;
    // The values of AllFields(type), read once: values held by value are copies, and the objects
    // among them are nodes of their own.
    std::vector<ConfigValue> values;
    // Stays at the null position until Emit creates the object.
    ObjectIndex index;
};

class Packer {
public:
    explicit Packer(ConfigLoaderBuilder& builder) : builder_(builder) {}

    void Discover(const std::vector<ConfigValue>& roots) {
        for (const ConfigValue& root : roots) Visit(root, 0);
        // The size is read again on each turn because Visit appends to nodes_, which makes the
        // deque a breadth-first queue. An object held both by a root and by that root's child
        // therefore keeps depth 1, not 2.
        for (std::size_t next = 0; next < nodes_.size(); ++next) {
            const std::vector<const ConfigField*> fields = AllFields(*nodes_[next].type);
            std::vector<ConfigValue> values;
            values.reserve(fields.size());
            for (const ConfigField* field : fields) {
                values.push_back(field->get(nodes_[next].object));
            }
            nodes_[next].values = std::move(values);
            for (const ConfigValue& value : nodes_[next].values) Visit(value, nodes_[next].depth + 1);
        }
    }

    std::vector<std::uint8_t> Emit(const ConfigType& rootElementType, const std::vector<ConfigValue>& roots) {
        // Every object is created before any field is set, so a column can refer to an object at
        // any depth, including one that refers back to its holder.
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].index = builder_.EmitNewObject(*nodes_[i].type, ConfigTypeTable::ShortNameOf(*nodes_[i].type) + "#" + std::to_string(i));
        }
        std::size_t maxDepth = 0;
        for (const Node& node : nodes_) maxDepth = std::max(maxDepth, node.depth);
        // Counts down without letting the unsigned depth wrap inside the body: a maxDepth of 2
        // gives 2, 1, 0. With no nodes it runs once for depth 0 and emits nothing.
        for (std::size_t depth = maxDepth + 1; depth-- > 0;) {
            EmitColumns(depth);
        }
        std::vector<ObjectIndex> rootRefs;
        for (const ConfigValue& root : roots) rootRefs.push_back(ValueRef(root));
        // The inner call writes the root array first, so Return can refer to it. An empty root
        // list still yields an array, with count 0.
        builder_.EmitReturn(builder_.EmitObjectsArray(rootElementType, rootRefs, false));
        return builder_.Bytes();
    }

private:
    void Visit(const ConfigValue& value, std::size_t depth) {
        if (value.kind == ConfigValue::Kind::Array) {
            // Arrays are not nodes, so their elements take the depth the array was visited with,
            // however deeply arrays are nested.
            for (const ConfigValue& element : value.elements) Visit(element, depth);
            return;
        }
        if (value.kind != ConfigValue::Kind::Object) return;
        // Thrown during Discover, before anything has been emitted.
        if (value.type == nullptr || ConfigTypeTable::NameOf(*value.type).empty()) {
            throw InvalidOperationException("A config object's class is not registered");
        }
        // The emplace fails for an object already seen, which keeps its first depth and ends the
        // walk on cyclic graphs.
        if (byObject_.emplace(value.object.get(), nodes_.size()).second) {
            nodes_.push_back(Node{value.type, value.object.get(), depth, {}, {}});
        }
    }

    void EmitColumns(std::size_t depth) {
        // The map is ordered by pointer, which can differ from run to run. This list keeps the
        // types in discovery order, so the output does not depend on addresses.
        std::vector<const ConfigType*> typeOrder;
        std::map<const ConfigType*, std::vector<std::size_t>> byType;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].depth != depth) continue;
            auto& group = byType[nodes_[i].type];
            if (group.empty()) typeOrder.push_back(nodes_[i].type);
            group.push_back(i);
        }
        for (const ConfigType* type : typeOrder) {
            const std::vector<std::size_t>& group = byType[type];
            std::vector<ObjectIndex> refs;
            for (std::size_t i : group) refs.push_back(nodes_[i].index);
            // One array of the group's objects serves as the target of every field's SetFields.
            const ObjectIndex objects = builder_.EmitObjectsArray(*type, refs, false);
            const std::vector<const ConfigField*> fields = AllFields(*type);
            for (std::size_t f = 0; f < fields.size(); ++f) {
                // ColumnRef is an argument, so its instructions are complete before EmitSetFields
                // writes its own.
                builder_.EmitSetFields(*fields[f], objects, ColumnRef(*fields[f], group, f));
            }
        }
    }

    // Gathers field f of each object in group order, so that element k of the column belongs to
    // object k of the objects array. Three objects with a 4-byte raw field give 12 bytes, which
    // EmitPrimitiveArray counts as 3 elements.
    ObjectIndex ColumnRef(const ConfigField& field, const std::vector<std::size_t>& group, std::size_t f) {
        const ConfigType& valueType = *field.valueType();
        if (field.raw) {
            std::vector<std::uint8_t> bytes;
            for (std::size_t i : group) {
                const auto& raw = nodes_[i].values[f].bytes;
                bytes.insert(bytes.end(), raw.begin(), raw.end());
            }
            return builder_.EmitPrimitiveArray(valueType, bytes, false);
        }
        std::vector<ObjectIndex> refs;
        for (std::size_t i : group) refs.push_back(ValueRef(nodes_[i].values[f]));
        return builder_.EmitObjectsArray(valueType, refs, false);
    }

    // Returns the position of a value, first writing strings and arrays that need it. Objects must
    // already have been found by Discover and created by Emit; at() throws for an unknown one.
    ObjectIndex ValueRef(const ConfigValue& value) {
        switch (value.kind) {
            case ConfigValue::Kind::Null:
                return ObjectIndex{0};
            case ConfigValue::Kind::String:
                return builder_.GetStringIndex(std::string_view(value.text));
            case ConfigValue::Kind::Object:
                return nodes_[byObject_.at(value.object.get())].index;
            case ConfigValue::Kind::Array: {
                if (value.primitive ? value.bytes.empty() : value.elements.empty()) {
                    // Values are copied into their fields, so one empty array per element type serves all.
                    const auto [it, added] = emptyArrays_.emplace(value.type, ObjectIndex{});
                    // Only a newly added slot is filled; later empty arrays of that type reuse its
                    // position and write nothing.
                    if (added) it->second = builder_.EmitEmptyArray(*value.type);
                    return it->second;
                }
                if (value.primitive) {
                    return builder_.EmitPrimitiveArray(*value.type, value.bytes, value.asList);
                }
                // Inner arrays are written in full while the references are collected, before the
                // array that holds them.
                std::vector<ObjectIndex> refs;
                for (const ConfigValue& element : value.elements) refs.push_back(ValueRef(element));
                return builder_.EmitObjectsArray(*value.type, refs, value.asList);
            }
            case ConfigValue::Kind::Raw:
                break;
        }
        throw InvalidOperationException("A plain value cannot stand where an object is expected");
    }

    ConfigLoaderBuilder& builder_;
    // A deque: visiting a node's values appends nodes while those values are being read.
    std::deque<Node> nodes_;
    std::unordered_map<const void*, std::size_t> byObject_;
    std::unordered_map<const ConfigType*, ObjectIndex> emptyArrays_;
};

}  // namespace

std::vector<std::uint8_t> ConfigPacker::Pack(const ConfigType& rootElementType, const std::vector<ConfigValue>& roots) {
    ConfigLoaderBuilder builder;
    Packer packer(builder);
    // Must run before Emit and with the same roots, because Emit looks every object up among the
    // nodes found here.
    packer.Discover(roots);
    return packer.Emit(rootElementType, roots);
}

std::vector<ConfigValue> RootObjects(const ConfigLoadResult& loaded) {
    const auto* array = std::get_if<ConfigArray>(&loaded.Root());
    if (array == nullptr || array->primitive) {
        throw InvalidCastException("The root of the packed configuration is not an array of objects");
    }
    std::vector<ConfigValue> roots;
    for (const std::int32_t ref : array->refs) {
        const auto* object = std::get_if<ConfigObject>(&loaded.list[static_cast<std::size_t>(ref)]);
        if (object == nullptr) {
            // A reference to the null entry ends up here too, so the result keeps the length and
            // order of the root array.
            roots.emplace_back();
        } else {
            roots.push_back(ConfigValue::MakeObject(object->type, object->instance, true));
        }
    }
    return roots;
}

// Discover stores values in this order and EmitColumns indexes them by it, so both rely on
// repeated calls giving the same sequence.
std::vector<const ConfigField*> AllFields(const ConfigType& type) {
    std::vector<const ConfigField*> fields;
    for (const ConfigType* current = &type; current != nullptr; current = current->base) {
        for (const ConfigField& field : current->fields) fields.push_back(&field);
    }
    return fields;
}

}  // namespace korv
