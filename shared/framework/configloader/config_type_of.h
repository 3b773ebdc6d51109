/*
 * Builds the run-time ConfigType of a C++ type from that type alone. ConfigType::Of<T> looks for
 * an existing description and otherwise has BuildConfigType pick the kind, fill in the function
 * pointers and make one ConfigField per described member. Each accessor is a captureless lambda
 * that turns a void pointer back into the typed member and passes it to the ConfigValueTraits of
 * the member's type. Those traits do the converting between packed entries, tool values and C++
 * values, and they nest: a vector's traits call its element's traits. Base types are described
 * immediately, field types only when asked for.
 */
#pragma once

// The templates that describe a C++ config type for the packed configuration: its kind, its
// fields (walked from its Boost.Describe description, private members included) and the accessors
// of each field. Included by registration code and tools, not by widely used headers.

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/configloader/config_object_arena.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {

// How a member type is carried by the packed configuration. Specialise for a member type the
// defaults below do not cover; the primary template marks it unsupported.
template <class M, class Enable = void>
struct ConfigValueTraits {
    static constexpr bool supported = false;
    static constexpr bool raw = false;
    static const ConfigType* Type() { return nullptr; }
};

// A class that is one plain number in memory (a time value, for example) and is carried as the raw
// bytes of that number: specialise with `using Scalar = <the number type>;`.
template <class T>
struct ConfigPlainValue {
    // IsRaw and ScalarOf test this before they look at class members, so a specialised class needs
    // no Boost.Describe description.
    static constexpr bool plain = false;
};
template <>
struct ConfigPlainValue<Duration> {
    // Holds only while the class stays as large as its Scalar and trivially copyable; IsRaw
    // asserts both at compile time.
    static constexpr bool plain = true;
    using Scalar = std::int32_t;
};
template <>
struct ConfigPlainValue<Timestamp> {
    static constexpr bool plain = true;
    using Scalar = std::int32_t;
};

namespace detail {

// Must not return: callers go on to use the pointer or value they have just rejected without an
// else branch.
[[noreturn]] void ThrowConfigValueMismatch(const ConfigType* expected, std::string_view what);
[[noreturn]] void ThrowConfigFieldUnsupported();
// Callers handle the null entry themselves first and then dereference the result without testing
// it.
const ConfigObject* ConfigObjectOf(const ConfigEntry& entry, const ConfigType& expected);

// Looks for described members, so a class described with an empty member list counts, while an
// enum, described through its enumerators, does not.
template <class T>
constexpr bool kDescribedClass = boost::describe::has_describe_members<T>::value;

template <class T>
struct DescribedBaseOf {
    using Bases = boost::describe::describe_bases<T, boost::describe::mod_public>;
    // Ask this only of a class that has a description, since describe_bases cannot be formed
    // without one. Private and protected bases are not counted, and BuildConfigType follows just
    // the first public one.
    static constexpr bool has = boost::mp11::mp_size<Bases>::value > 0;
};

// Declared ahead because the two functions call each other: a struct is raw when its members are,
// and a member may itself be a struct.
template <class T>
constexpr bool IsRawStruct();

// Numbers, enums and structs of plain fields without padding or bool members.
template <class T>
constexpr bool IsRaw() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return true;
    } else if constexpr (ConfigPlainValue<T>::plain) {
        // The traits copy sizeof(T) bytes over the whole object, so any extra member or a custom
        // copy would break that.
        static_assert(sizeof(T) == sizeof(typename ConfigPlainValue<T>::Scalar) && std::is_trivially_copyable_v<T>,
                      "a plain config value is exactly its number");
        return true;
    } else if constexpr (std::is_class_v<T>) {
        return IsRawStruct<T>();
    } else {
        return false;
    }
}

template <class T>
constexpr bool IsRawStruct() {
    // Undescribed classes have to leave here, before the branches below name their bases or
    // members.
    if constexpr (!kDescribedClass<T> || !std::is_trivially_copyable_v<T> || std::is_polymorphic_v<T>) {
        return false;
    } else if constexpr (DescribedBaseOf<T>::has) {
        // The member list below leaves out inherited members, so the size sum could not account
        // for a base.
        return false;
    } else {
        namespace bd = boost::describe;
        constexpr unsigned all = bd::mod_public | bd::mod_protected | bd::mod_private;
        bool plain = true;
        std::size_t total = 0;
        boost::mp11::mp_for_each<bd::describe_members<T, all>>([&](auto member) {
            using M = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
            // A lone bool is raw because FromRaw converts its byte, but a struct is copied whole
            // and a bool inside it would receive the byte unconverted.
            if constexpr (std::is_same_v<M, bool> || !IsRaw<M>()) {
                plain = false;
            } else {
                total += sizeof(M);
            }
        });
        // The sum exposes padding and members left out of the description. An int32 and an int16
        // add up to 6 while the struct takes 8 bytes, so it is not raw; an int32 and two int16
        // give 8 of 8 and are.
        return plain && total == sizeof(T);
    }
}

template <class M>
constexpr ConfigScalar ScalarOf() {
    if constexpr (std::is_enum_v<M>) {
        return ScalarOf<std::underlying_type_t<M>>();
    } else if constexpr (ConfigPlainValue<M>::plain) {
        return ScalarOf<typename ConfigPlainValue<M>::Scalar>();
    } else if constexpr (std::is_same_v<M, bool>) {
        // Has to come before the integer branch: bool is an integral type too and would be
        // reported as UInt8.
        return ConfigScalar::Bool;
    } else if constexpr (std::is_floating_point_v<M>) {
        return sizeof(M) == 4 ? ConfigScalar::Float : ConfigScalar::Double;
    } else if constexpr (std::is_integral_v<M>) {
        // Width and sign decide, not the type's name, so long and long long give the same format
        // where both take 8 bytes.
        constexpr bool s = std::is_signed_v<M>;
        if constexpr (sizeof(M) == 1) return s ? ConfigScalar::Int8 : ConfigScalar::UInt8;
        else if constexpr (sizeof(M) == 2) return s ? ConfigScalar::Int16 : ConfigScalar::UInt16;
        else if constexpr (sizeof(M) == 4) return s ? ConfigScalar::Int32 : ConfigScalar::UInt32;
        else return s ? ConfigScalar::Int64 : ConfigScalar::UInt64;
    } else {
        // Reached by strings, ordinary classes and raw structs of several fields, none of which is
        // a single number.
        return ConfigScalar::None;
    }
}

}  // namespace detail

// Plain values: raw bytes, little-endian (the host byte order here).
template <class M>
struct ConfigValueTraits<M, std::enable_if_t<detail::IsRaw<M>()>> {
    static constexpr bool supported = true;
    static constexpr bool raw = true;
    static const ConfigType* Type() { return &ConfigType::Of<M>(); }
    static void FromRaw(M& out, const std::uint8_t* bytes) {
        if constexpr (std::is_same_v<M, bool>) {
            // Any nonzero byte reads as true. Copying a byte such as 2 into a bool would leave it
            // with an invalid value.
            out = bytes[0] != 0;
        } else {
            // Makes no demand on the alignment of the source bytes.
            std::memcpy(&out, bytes, sizeof(M));
        }
    }
    static ConfigValue Get(const M& value) {
        ConfigValue result = ConfigValue::Make(ConfigValue::Kind::Raw, Type());
        result.bytes.resize(sizeof(M));
        std::memcpy(result.bytes.data(), &value, sizeof(M));
        return result;
    }
    static void Set(M& out, const ConfigValue& value) {
        // Types are compared by address, which works because each C++ type has one description.
        // The match is exact: an int32 value is refused by an enum field even when the enum is
        // stored as an int32.
        if (value.kind != ConfigValue::Kind::Raw || value.type != Type() || value.bytes.size() != sizeof(M)) {
            detail::ThrowConfigValueMismatch(Type(), "a plain value");
        }
        FromRaw(out, value.bytes.data());
    }
};

// Texts; a null text reads as empty.
template <>
struct ConfigValueTraits<std::string> {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const ConfigType* Type() { return &ConfigType::Of<std::string>(); }
    static void FromEntry(std::string& out, const ConfigEntry& entry, const ConfigReferenceList&) {
        if (const auto* text = std::get_if<std::string>(&entry)) {
            // Copied, not moved: the entry is const and several positions may refer to it.
            out = *text;
        } else if (std::holds_alternative<std::monostate>(entry)) {
            out.clear();
        } else {
            detail::ThrowConfigValueMismatch(Type(), "a string");
        }
    }
    static ConfigValue Get(const std::string& value) {
        ConfigValue result = ConfigValue::Make(ConfigValue::Kind::String, Type());
        result.text = value;
        return result;
    }
    static void Set(std::string& out, const ConfigValue& value) {
        if (value.kind == ConfigValue::Kind::Null) {
            out.clear();
        } else if (value.kind == ConfigValue::Kind::String) {
            out = value.text;
        } else {
            detail::ThrowConfigValueMismatch(Type(), "a string");
        }
    }
};

// Texts that may be null.
template <>
struct ConfigValueTraits<std::optional<std::string>> {
    using Text = ConfigValueTraits<std::string>;
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    // The same description as a plain string, so a null text is told apart only by the value's
    // kind and not by the field's type.
    static const ConfigType* Type() { return Text::Type(); }
    static void FromEntry(std::optional<std::string>& out, const ConfigEntry& entry, const ConfigReferenceList& list) {
        if (std::holds_alternative<std::monostate>(entry)) {
            out.reset();
        } else {
            // emplace provides an empty string to fill, which keeps an empty text distinct from a
            // null one.
            Text::FromEntry(out.emplace(), entry, list);
        }
    }
    static ConfigValue Get(const std::optional<std::string>& value) {
        return value ? Text::Get(*value) : ConfigValue{};
    }
    static void Set(std::optional<std::string>& out, const ConfigValue& value) {
        if (value.kind == ConfigValue::Kind::Null) {
            out.reset();
        } else {
            Text::Set(out.emplace(), value);
        }
    }
};

// Objects held by reference: the entry's object when it is a U (or derived from it), else null.
// A reference read from a packed configuration does not own its object: the reference list (or
// whoever takes its objects over, like the config provider) keeps every loaded object alive, so
// the cyclic references a file may hold do not keep themselves alive.
template <class U>
struct ConfigValueTraits<std::shared_ptr<U>, std::enable_if_t<detail::kDescribedClass<U>>> {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const ConfigType* Type() { return &ConfigType::Of<U>(); }
    static void FromEntry(std::shared_ptr<U>& out, const ConfigEntry& entry, const ConfigReferenceList&) {
        if (std::holds_alternative<std::monostate>(entry)) {
            out.reset();
            return;
        }
        const ConfigObject* object = detail::ConfigObjectOf(entry, *Type());
        // With an empty owner the aliasing constructor gives a non-null pointer whose use count is
        // 0, so copies of it do not extend the object's life and a weak_ptr made from it is
        // already expired. CastTo starts from the entry's exact type because the U part of a
        // derived object may lie at another address.
        out = std::shared_ptr<U>(std::shared_ptr<void>(), static_cast<U*>(object->type->CastTo(object->instance.get(), *Type())));
    }
    static ConfigValue Get(const std::shared_ptr<U>& value) {
        if (!value) {
            return ConfigValue{};
        }
        // Kept for a class without virtual functions, whose run-time type cannot be found out.
        const ConfigType* type = Type();
        void* exact = const_cast<std::remove_cv_t<U>*>(value.get());
        if constexpr (std::is_polymorphic_v<U>) {
            const U& object = *value;
            // typeid on a polymorphic reference gives the run-time class, so a derived object is
            // reported under its own type. That class must have been described earlier, since this
            // lookup does not build a description.
            type = ConfigType::ById(typeid(object));
            if (type == nullptr) {
                throw InvalidOperationException("The config class of an object held by a " + Type()->shortName +
                                                " field is not described");
            }
            // dynamic_cast to void* yields the start of the complete object, which is the address
            // a pointer to its exact type needs; value.get() may point at a base part further in.
            exact = dynamic_cast<void*>(const_cast<std::remove_cv_t<U>*>(value.get()));
        }
        // Shares the field's ownership. If the pointer came from FromEntry it has no owner, and
        // the returned value does not keep the object alive either.
        return ConfigValue::MakeObject(type, std::shared_ptr<void>(value, exact), true);
    }
    static void Set(std::shared_ptr<U>& out, const ConfigValue& value) {
        if (value.kind == ConfigValue::Kind::Null) {
            out.reset();
            return;
        }
        if (value.kind != ConfigValue::Kind::Object || value.type == nullptr || !value.type->IsA(*Type())) {
            detail::ThrowConfigValueMismatch(Type(), "an object");
        }
        // Unlike FromEntry, this shares ownership with the value, so an object set by a tool lives
        // as long as the field refers to it.
        out = std::shared_ptr<U>(value.object, static_cast<U*>(value.type->CastTo(value.object.get(), *Type())));
    }
};

// Objects held by value (classes that are not plain values): a copy of the entry's object; null
// gives the default value.
template <class U>
struct ConfigValueTraits<U, std::enable_if_t<detail::kDescribedClass<U> && !detail::IsRaw<U>()>> {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const ConfigType* Type() { return &ConfigType::Of<U>(); }
    static void FromEntry(U& out, const ConfigEntry& entry, const ConfigReferenceList&) {
        if (std::holds_alternative<std::monostate>(entry)) {
            out = U{};
            return;
        }
        const ConfigObject* object = detail::ConfigObjectOf(entry, *Type());
        // A snapshot of the entry's object at this moment: changes made to it later do not reach
        // the holder, so it has to be filled in first. Of a derived object only the U part is
        // copied.
        out = *static_cast<const U*>(object->type->CastTo(object->instance.get(), *Type()));
    }
    static ConfigValue Get(const U& value) {
        return ConfigValue::MakeObject(Type(), std::make_shared<U>(value), false);
    }
    static void Set(U& out, const ConfigValue& value) {
        if (value.kind == ConfigValue::Kind::Null) {
            out = U{};
            return;
        }
        // IsA is tested before the cast because CastTo returns null for a type off the base chain,
        // and the result is dereferenced below.
        if (value.kind != ConfigValue::Kind::Object || value.type == nullptr || !value.type->IsA(*Type())) {
            detail::ThrowConfigValueMismatch(Type(), "an object");
        }
        out = *static_cast<const U*>(value.type->CastTo(value.object.get(), *Type()));
    }
};

// Arrays and lists; a null array reads as empty.
template <class X>
struct ConfigValueTraits<std::vector<X>, std::enable_if_t<ConfigValueTraits<X>::supported>> {
    using Element = ConfigValueTraits<X>;
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    // Nested vectors give arrays of arrays. A vector of optional strings has the same array type
    // as a vector of strings, as both elements name the same type.
    static const ConfigType* Type() { return &Element::Type()->ArrayOf(); }
    static void FromEntry(std::vector<X>& out, const ConfigEntry& entry, const ConfigReferenceList& list) {
        // The old elements go before any check, so a mismatch leaves the field empty.
        out.clear();
        if (std::holds_alternative<std::monostate>(entry)) {
            return;
        }
        const auto* array = std::get_if<ConfigArray>(&entry);
        if (array == nullptr) {
            detail::ThrowConfigValueMismatch(Type(), "an array");
        }
        // Returns before the format checks, so an empty array is accepted whatever its element
        // type.
        if (array->count == 0) {
            return;
        }
        if constexpr (Element::raw) {
            if (!array->primitive || array->elementType != Element::Type()) {
                detail::ThrowConfigValueMismatch(Type(), "an array");
            }
            const auto count = static_cast<std::size_t>(array->count);
            const std::uint8_t* bytes = array->bytes.data();
            if constexpr (std::is_same_v<X, bool>) {
                // std::vector<bool> packs its elements and offers no array of bool to copy into,
                // so each byte is converted separately.
                out.resize(count);
                for (std::size_t i = 0; i < count; ++i) out[i] = bytes[i] != 0;
            } else if (reinterpret_cast<std::uintptr_t>(bytes) % alignof(X) == 0) {
                // The loader stores elements aligned: copied straight into the new vector, with no
                // zeroing first.
                const X* first = std::launder(reinterpret_cast<const X*>(bytes));
                out.assign(first, first + count);
            } else {
                // For bytes that are not aligned for X: with alignof(X) of 8, an address ending in
                // 4 leaves a remainder of 4 and comes here, where memcpy may read from any
                // address.
                out.resize(count);
                std::memcpy(out.data(), bytes, count * sizeof(X));
            }
        } else {
            if (array->primitive) {
                detail::ThrowConfigValueMismatch(Type(), "an array");
            }
            out.resize(array->refs.size());
            for (std::size_t i = 0; i < out.size(); ++i) {
                // Each ref is a position in the list, which is passed on so that nested arrays can
                // resolve their own refs. A null entry gives an empty string, a null pointer or a
                // default object, depending on the element. Strings, by-value objects and nested
                // arrays are copied as they stand now, while shared_ptr elements point at the
                // listed object and see later changes.
                Element::FromEntry(out[i], list[static_cast<std::size_t>(array->refs[i])], list);
            }
        }
    }
    static ConfigValue Get(const std::vector<X>& value) {
        // An array value carries its element type, not the array type that Type() returns; Set
        // compares against the same one.
        ConfigValue result = ConfigValue::Make(ConfigValue::Kind::Array, Element::Type());
        result.primitive = Element::raw;
        if constexpr (Element::raw) {
            result.bytes.resize(value.size() * sizeof(X));
            if constexpr (std::is_same_v<X, bool>) {
                for (std::size_t i = 0; i < value.size(); ++i) result.bytes[i] = value[i] ? 1 : 0;
            } else if (!value.empty()) {
                // Skipped for an empty vector, whose data() may be null and so is not a valid
                // memcpy argument.
                std::memcpy(result.bytes.data(), value.data(), result.bytes.size());
            }
        } else {
            result.elements.reserve(value.size());
            for (const X& element : value) result.elements.push_back(Element::Get(element));
        }
        return result;
    }
    static void Set(std::vector<X>& out, const ConfigValue& value) {
        out.clear();
        if (value.kind == ConfigValue::Kind::Null) {
            return;
        }
        if (value.kind != ConfigValue::Kind::Array || value.type != Element::Type()) {
            detail::ThrowConfigValueMismatch(Type(), "an array");
        }
        if constexpr (Element::raw) {
            // The length must be a whole number of elements: with 4-byte elements, 12 bytes make 3
            // and 10 bytes are refused.
            if (!value.primitive || value.bytes.size() % sizeof(X) != 0) {
                detail::ThrowConfigValueMismatch(Type(), "an array");
            }
            out.resize(value.bytes.size() / sizeof(X));
            for (std::size_t i = 0; i < out.size(); ++i) {
                // A real X is needed because FromRaw takes a reference, and indexing
                // std::vector<bool> gives only a proxy object.
                X element{};
                Element::FromRaw(element, value.bytes.data() + i * sizeof(X));
                out[i] = element;
            }
        } else {
            for (const ConfigValue& element : value.elements) {
                X item{};
                Element::Set(item, element);
                out.push_back(std::move(item));
            }
        }
    }
};

// Arrays that may be null.
template <class X>
struct ConfigValueTraits<std::optional<std::vector<X>>, std::enable_if_t<ConfigValueTraits<X>::supported>> {
    using Array = ConfigValueTraits<std::vector<X>>;
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const ConfigType* Type() { return Array::Type(); }
    static void FromEntry(std::optional<std::vector<X>>& out, const ConfigEntry& entry, const ConfigReferenceList& list) {
        if (std::holds_alternative<std::monostate>(entry)) {
            out.reset();
        } else {
            // An array of count 0 ends as a present but empty vector, and only a null entry leaves
            // the optional unset.
            Array::FromEntry(out.emplace(), entry, list);
        }
    }
    static ConfigValue Get(const std::optional<std::vector<X>>& value) { return value ? Array::Get(*value) : ConfigValue{}; }
    static void Set(std::optional<std::vector<X>>& out, const ConfigValue& value) {
        if (value.kind == ConfigValue::Kind::Null) {
            out.reset();
        } else {
            Array::Set(out.emplace(), value);
        }
    }
};

namespace detail {

// Looks through vectors and optionals to the innermost type: a vector of vectors of shared_ptr<U>
// gives true, a vector of U gives false.
template <class M>
struct HoldsReference : std::false_type {};
template <class U>
struct HoldsReference<std::shared_ptr<U>> : std::true_type {};
template <class X>
struct HoldsReference<std::vector<X>> : HoldsReference<X> {};
template <class X>
struct HoldsReference<std::optional<X>> : HoldsReference<X> {};

template <class T, class D>
ConfigField MakeConfigField(ConfigType& declaring) {
    using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
    using Traits = ConfigValueTraits<M>;
    ConfigField field;
    field.name = D::name;
    // This address stays in the field, so the description must never move. ConfigType cannot be
    // copied and is held by unique_ptr, which allows the owner to change hands.
    field.declaringType = &declaring;
    field.raw = Traits::raw;
    field.supported = Traits::supported;
    field.byReference = HoldsReference<M>::value;
    if constexpr (Traits::supported) {
        // Calling Type() right here would, for a class with a shared_ptr to its own type, enter
        // Of<T> again while its static is still being initialised, which is undefined behaviour.
        field.valueType = [] { return Traits::Type(); };
        // Just one of assignRaw and assignEntry is set and the other stays null, so a caller must
        // choose by `raw`. The member pointer is a template argument, not a capture, which lets
        // these lambdas convert to plain function pointers.
        if constexpr (Traits::raw) {
            field.assignRaw = [](void* object, const std::uint8_t* element) {
                Traits::FromRaw(static_cast<T*>(object)->*D::pointer, element);
            };
        } else {
            field.assignEntry = [](void* object, const ConfigEntry& value, const ConfigReferenceList& list) {
                Traits::FromEntry(static_cast<T*>(object)->*D::pointer, value, list);
            };
        }
        field.get = [](const void* object) { return Traits::Get(static_cast<const T*>(object)->*D::pointer); };
        field.set = [](void* object, const ConfigValue& value) { Traits::Set(static_cast<T*>(object)->*D::pointer, value); };
        if constexpr (std::is_same_v<M, std::string>) {
            // Points into the object itself, so it is valid only while that object lives. An
            // optional string gets no such accessor.
            field.text = [](const void* object) { return &(static_cast<const T*>(object)->*D::pointer); };
        }
    } else {
        field.valueType = [] { return static_cast<const ConfigType*>(nullptr); };
        // `raw` is false for an unsupported member, so assignment by that flag arrives here and
        // throws; assignRaw stays null.
        field.assignEntry = [](void*, const ConfigEntry&, const ConfigReferenceList&) { ThrowConfigFieldUnsupported(); };
        field.get = [](const void*) -> ConfigValue { ThrowConfigFieldUnsupported(); };
        field.set = [](void*, const ConfigValue&) { ThrowConfigFieldUnsupported(); };
    }
    return field;
}

template <class T>
std::unique_ptr<ConfigType> BuildConfigType() {
    namespace bd = boost::describe;
    ConfigTypeKind kind = ConfigTypeKind::Class;
    if constexpr (std::is_same_v<T, std::string>) {
        kind = ConfigTypeKind::String;
    } else if constexpr (IsRaw<T>()) {
        // A described struct falls here when its members fill it exactly. Adding a bool or a
        // member that causes padding turns it into a Class, and fields of that type then expect an
        // object entry in place of raw bytes.
        kind = ConfigTypeKind::Value;
    } else {
        static_assert(kDescribedClass<T>, "a config type must be a number, an enum, a string or a described class");
    }
    auto type = std::make_unique<ConfigType>(std::type_index(typeid(T)), kind, sizeof(T));
    type->scalar = ScalarOf<T>();
    if constexpr (std::is_enum_v<T> && bd::has_describe_enumerators<T>::value) {
        boost::mp11::mp_for_each<bd::describe_enumerators<T>>([&](auto e) {
            // An enum without described enumerators is still a valid type; its list just stays
            // empty.
            type->enumerators.emplace_back(e.name, static_cast<std::int64_t>(e.value));
        });
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !std::is_same_v<T, std::string>) {
        // The shared_ptr<void> still destroys a T, because make_shared fixed the deleter before
        // the type was dropped.
        type->create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        type->createIn = [](ConfigObjectArena& arena) {
            return std::shared_ptr<void>(std::allocate_shared<T>(ConfigArenaAllocator<T>(arena)));
        };
    }
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T> && !std::is_same_v<T, std::string>) {
        type->copy = [](const void* source) { return std::shared_ptr<void>(std::make_shared<T>(*static_cast<const T*>(source))); };
    }
    if constexpr (kDescribedClass<T>) {
        if constexpr (DescribedBaseOf<T>::has) {
            using B = typename boost::mp11::mp_front<typename DescribedBaseOf<T>::Bases>::type;
            // Describes the whole base chain now. Unlike a field type this cannot loop, since a
            // class is never its own base.
            type->base = &ConfigType::Of<B>();
            // The step through T* is needed: casting the void pointer directly to B* would skip
            // the address adjustment when B does not sit at the start of T. The interface views
            // below do the same.
            type->toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        }
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            // Decided by C++ inheritance at any depth, so it does not depend on DataAsset
            // appearing among the described bases.
            type->asDataAsset = [](void* self) { return static_cast<DataAsset*>(static_cast<T*>(self)); };
        }
        if constexpr (std::is_base_of_v<IValidateConfig, T>) {
            type->asValidator = [](const void* self) { return static_cast<const IValidateConfig*>(static_cast<const T*>(self)); };
        }
        if constexpr (std::is_class_v<T>) {
            type->newList = [] { return std::shared_ptr<void>(std::make_shared<std::vector<std::shared_ptr<T>>>()); };
            type->appendToList = [](void* list, const std::shared_ptr<void>& owner, void* object) {
                // The element shares the owner's count but points at `object`, which must already
                // be a T pointer; a derived instance has to go through CastTo first.
                static_cast<std::vector<std::shared_ptr<T>>*>(list)->push_back(std::shared_ptr<T>(owner, static_cast<T*>(object)));
            };
        }
        // Inherited members are not asked for: they belong to the base's description, where
        // FindField looks next.
        constexpr unsigned own = bd::mod_public | bd::mod_protected | bd::mod_private;
        ConfigType& declaring = *type;
        boost::mp11::mp_for_each<bd::describe_members<T, own>>([&](auto member) {
            type->fields.push_back(MakeConfigField<T, decltype(member)>(declaring));
        });
    }
    return type;
}

}  // namespace detail

namespace detail {

// A member pointer in the form MakeConfigField takes (its name is given apart).
template <auto Pointer>
struct LateMember {
    static constexpr auto pointer = Pointer;
    static constexpr const char* name = "";
};

}  // namespace detail

// Adds the member `Member` of T to T's description under `name`, or replaces the field of that name
// added before (registration runs on every start-up pass). For a member whose type belongs to a
// library above T's: T's own library cannot describe it, so the library that declares the member's
// type adds it from its registration function. Start-up thread, before anything is loaded.
template <class T, auto Member>
void AddConfigField(std::string name) {
    ConfigType& declaring = ConfigType::Of<T>();
    ConfigField field = detail::MakeConfigField<T, detail::LateMember<Member>>(declaring);
    field.name = std::move(name);
    // The search covers every field of T, so a field that came from the member description is
    // replaced as well if its name matches.
    for (ConfigField& existing : declaring.fields) {
        if (existing.name == field.name) {
            // Overwriting in place keeps the field's address, so pointers to it stay valid.
            existing = std::move(field);
            return;
        }
    }
    // May reallocate the vector and invalidate pointers to T's other fields, such as those a
    // reference list holds.
    declaring.fields.push_back(std::move(field));
}

template <class T>
ConfigType& ConfigType::Of() {
    static ConfigType& type = []() -> ConfigType& {
        // The static belongs to one instantiation, and separately linked libraries can each have
        // their own. Looking up by type_index first makes them all settle on the same description,
        // which the address comparisons in the traits depend on.
        if (const ConfigType* existing = ById(std::type_index(typeid(T)))) {
            return *const_cast<ConfigType*>(existing);
        }
        // Filed only once fully built, so ById does not find T while its base and fields are still
        // being described.
        return Adopt(detail::BuildConfigType<T>());
    }();
    return type;
}

}  // namespace korv
