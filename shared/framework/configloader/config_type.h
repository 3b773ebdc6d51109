#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace korv {

class ConfigType;
struct ConfigField;
class ConfigObjectArena;
class DataAsset;
class IValidateConfig;

// What a config type is made of, as the packed configuration sees it.
enum class ConfigTypeKind : std::uint8_t {
    // A class created with NewObject and held by reference (or copied into a field held by value).
    Class,
    // A plain value type stored as raw bytes (numbers, enums, ids, structs of plain fields).
    Value,
    // A text.
    String,
    // An array of some element type (the element type of nested arrays).
    Array,
};

// The number format of a plain value type of one scalar (enums count as their underlying type).
enum class ConfigScalar : std::uint8_t { None, Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double };

// An object of the reference list: its exact type and the instance (a pointer to that type).
struct ConfigObject {
    const ConfigType* type = nullptr;
    std::shared_ptr<void> instance;
};

// An array of the reference list: objects by position (0 is null), or plain values as raw bytes.
struct ConfigArray {
    const ConfigType* elementType = nullptr;
    bool asList = false;
    bool primitive = false;
    std::int32_t count = 0;
    // The element positions (object arrays), in `storage`.
    std::span<const std::int32_t> refs;
    // count * element size bytes, little-endian (primitive arrays), in `storage`.
    std::span<const std::uint8_t> bytes;
    // Keeps refs or bytes alive: the loader keeps the elements of many small arrays in one shared
    // block instead of one allocation each.
    std::shared_ptr<const void> storage;

    static ConfigArray Make(const ConfigType* elementType, bool asList, bool primitive) {
        ConfigArray array;
        array.elementType = elementType;
        array.asList = asList;
        array.primitive = primitive;
        return array;
    }
};

// One entry of the loader's reference list: null, a string, a type, a field description, an object
// or an array.
using ConfigEntry = std::variant<std::monostate, std::string, const ConfigType*, const ConfigField*, ConfigObject, ConfigArray>;
using ConfigReferenceList = std::vector<ConfigEntry>;

// A self-contained field value, as tools read and write it (not used when loading).
struct ConfigValue {
    enum class Kind : std::uint8_t { Null, Raw, String, Object, Array };
    Kind kind = Kind::Null;
    // Raw: the value type; Object: the object's exact type; Array: the element type.
    const ConfigType* type = nullptr;
    std::string text;
    // Raw: the value's bytes; a primitive array: every element's bytes.
    std::vector<std::uint8_t> bytes;
    // Object: the instance (a pointer to its exact type).
    std::shared_ptr<void> object;
    // Object: held by reference (shared), not copied into its holder.
    bool shared = false;
    // Array: the elements, unless it is primitive.
    std::vector<ConfigValue> elements;
    bool primitive = false;
    bool asList = false;

    static ConfigValue Make(Kind kind, const ConfigType* type) {
        ConfigValue value;
        value.kind = kind;
        value.type = type;
        return value;
    }
    static ConfigValue MakeObject(const ConfigType* type, std::shared_ptr<void> object, bool shared) {
        ConfigValue value = Make(Kind::Object, type);
        value.object = std::move(object);
        value.shared = shared;
        return value;
    }
};

// One instance field of a config type, with the accessors the loader and the tools use. Built once
// per field from the type's Boost.Describe description (config_type_of.h).
struct ConfigField {
    std::string name;
    const ConfigType* declaringType = nullptr;
    // The type of the field's values (for a column of them); resolved lazily so types may refer to
    // themselves.
    const ConfigType* (*valueType)() = nullptr;
    // True when values come as raw bytes of the value type (primitive arrays).
    bool raw = false;
    // False for a member type the packed configuration cannot carry; its accessors then throw.
    bool supported = true;
    // True when the field's objects (or its array's elements) are held by reference
    // (std::shared_ptr), false when they are copied into their holder.
    bool byReference = false;
    // Loading: assigns one element of a primitive array (raw fields) or one entry of the reference
    // list (other fields) to the field of `object` (a pointer to the declaring type).
    void (*assignRaw)(void* object, const std::uint8_t* element) = nullptr;
    void (*assignEntry)(void* object, const ConfigEntry& value, const ConfigReferenceList& list) = nullptr;
    // Tools: reads and writes the field as a self-contained value.
    ConfigValue (*get)(const void* object) = nullptr;
    // The field itself, for a field of type std::string (null otherwise): read without a copy.
    const std::string* (*text)(const void* object) = nullptr;
    void (*set)(void* object, const ConfigValue& value) = nullptr;
};

// The run-time description of a type the packed configuration may hold. Created once per C++ type
// (ConfigType::Of<T>(), config_type_of.h) and kept for the whole run; the packed name is given when
// the type is registered (ConfigTypeTable). Start-up thread only while types are being described.
class ConfigType {
public:
    ConfigType(std::type_index typeId, ConfigTypeKind typeKind, std::size_t typeSize)
        : id(typeId), kind(typeKind), size(typeSize) {}
    ConfigType(const ConfigType&) = delete;
    ConfigType& operator=(const ConfigType&) = delete;

    std::type_index id;
    ConfigTypeKind kind;
    // The size of one value (plain value types).
    std::size_t size;
    ConfigScalar scalar = ConfigScalar::None;
    // The packed name ("Namespace.Type, Library"); empty until registered.
    std::string name;
    // The short name used in the writer's tags.
    std::string shortName;
    // A generic definition without type arguments: the writer refuses it.
    bool isGenericDefinition = false;
    // The described base class and the pointer conversion to it.
    const ConfigType* base = nullptr;
    void* (*toBase)(void*) = nullptr;
    // Creates a default instance (a pointer to this type); null for abstract types, strings, arrays.
    std::shared_ptr<void> (*create)() = nullptr;
    // The same, with the instance and its control block carved from `arena` (the loader's).
    std::shared_ptr<void> (*createIn)(ConfigObjectArena& arena) = nullptr;
    // Copies an instance (plain value types and classes held by value).
    std::shared_ptr<void> (*copy)(const void*) = nullptr;
    // The element type of an array type.
    const ConfigType* element = nullptr;
    // The named values of a described enumeration, in declaration order (empty otherwise).
    std::vector<std::pair<std::string, std::int64_t>> enumerators;
    // The instance fields the type declares itself, in declaration order.
    std::vector<ConfigField> fields;
    // Interface views of an instance; null when the type does not implement them.
    DataAsset* (*asDataAsset)(void*) = nullptr;
    const IValidateConfig* (*asValidator)(const void*) = nullptr;
    // A new empty std::vector<std::shared_ptr<T>>, and appending an instance (a pointer to T) to it.
    std::shared_ptr<void> (*newList)() = nullptr;
    void (*appendToList)(void* list, const std::shared_ptr<void>& owner, void* object) = nullptr;

    // The field declared on this type, else on the nearest base declaring it; null when none.
    const ConfigField* FindField(std::string_view fieldName) const;
    // This type or one of its bases is `other`.
    bool IsA(const ConfigType& other) const;
    // Converts a pointer to this type into a pointer to `target` on its base chain; null when
    // `target` is not on it.
    void* CastTo(void* object, const ConfigType& target) const;
    // The array type of this element type (created on first use; the same object afterwards).
    ConfigType& ArrayOf() const;

    // The description of a C++ type that has one, or null.
    static const ConfigType* ById(std::type_index typeId);
    // Files a newly built description under its C++ type.
    static ConfigType& Adopt(std::unique_ptr<ConfigType> type);

    // The description of T, built on first use. Defined in config_type_of.h.
    template <class T>
    static ConfigType& Of();

private:
    mutable std::unique_ptr<ConfigType> arrayOf_;
};

}  // namespace korv

// A config type's description (ConfigType::Of<T> with the builder templates it pulls in) is made
// once, in one source file of the type's library: the type's header declares it with
// KORV_EXTERN_CONFIG_TYPE(T) after the type, at global scope, and that source file (usually the
// one that registers T) defines it with KORV_CONFIG_TYPE_INSTANCE(T). Code that only uses the
// description then calls that instance instead of building the description templates again.
// T is written fully qualified.
#define KORV_EXTERN_CONFIG_TYPE(...) extern template ::korv::ConfigType& ::korv::ConfigType::Of<__VA_ARGS__>();
#define KORV_CONFIG_TYPE_INSTANCE(...) template ::korv::ConfigType& ::korv::ConfigType::Of<__VA_ARGS__>();
