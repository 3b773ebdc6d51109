#pragma once

#include <boost/describe/bases.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "shared/framework/serialization/detail/member_table.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer.h"
#include "shared/framework/serialization/type_name.h"

namespace korv {

namespace detail {

namespace bd = boost::describe;

// The SharedSerializable marker of C or of its nearest marked public base class.
template <class C>
constexpr std::optional<SharedSerializable> FindSharedSerializable() {
    if constexpr (requires { SerializationTraits<C>::sharedSerializable; }) {
        return SharedSerializable(SerializationTraits<C>::sharedSerializable);
    } else if constexpr (bd::has_describe_bases<C>::value) {
        std::optional<SharedSerializable> found;
        boost::mp11::mp_for_each<bd::describe_bases<C, bd::mod_public>>([&](auto base) {
            if (!found) {
                found = FindSharedSerializable<typename decltype(base)::type>();
            }
        });
        return found;
    } else {
        return std::nullopt;
    }
}

// The CustomSerializer named by C or by its nearest public base class that names one,
// instantiated for U; void when none does.
template <class C, class U>
struct FindCustomSerializer;

template <class U, class... Bases>
struct FirstCustomSerializer {
    using type = void;
};

template <class U, class Base, class... Rest>
struct FirstCustomSerializer<U, Base, Rest...> {
    using found = typename FindCustomSerializer<typename Base::type, U>::type;
    using type = std::conditional_t<std::is_void_v<found>, typename FirstCustomSerializer<U, Rest...>::type, found>;
};

template <class U>
struct FirstCustomSerializerOf {
    template <class... Bases>
    using fn = FirstCustomSerializer<U, Bases...>;
};

template <class C, class U, class = void>
struct OwnCustomSerializer {
    using type = void;
};

template <class C, class U>
struct OwnCustomSerializer<C, U, std::void_t<typename SerializationTraits<C>::template CustomSerializer<U>>> {
    using type = typename SerializationTraits<C>::template CustomSerializer<U>;
};

template <class C, class U, bool HasBases = bd::has_describe_bases<C>::value>
struct BaseCustomSerializer {
    using type = void;
};

template <class C, class U>
struct BaseCustomSerializer<C, U, true> {
    using type =
        typename boost::mp11::mp_apply_q<FirstCustomSerializerOf<U>, bd::describe_bases<C, bd::mod_public>>::type;
};

template <class C, class U>
struct FindCustomSerializer {
    using own = typename OwnCustomSerializer<C, U>::type;
    using type = typename std::conditional_t<std::is_void_v<own>, BaseCustomSerializer<C, U>,
                                             std::type_identity<own>>::type;
};

// Whether the member `name` of C is listed in one of C's marker lists.
#define KORV_DETAIL_MARKER_TEST(Function, list)                                  \
    template <class C>                                                            \
    constexpr bool Function(std::string_view name) {                              \
        if constexpr (requires { SerializationTraits<C>::list; }) {              \
            return SerializationTraits<C>::list.Contains(name);                  \
        } else {                                                                  \
            return false;                                                         \
        }                                                                         \
    }
KORV_DETAIL_MARKER_TEST(IsPropertyMember, properties)
KORV_DETAIL_MARKER_TEST(IsSerializedMember, serialized)
KORV_DETAIL_MARKER_TEST(IsNotSerializedMember, notSerialized)
KORV_DETAIL_MARKER_TEST(IsAllowDeletionMember, allowDeletion)
KORV_DETAIL_MARKER_TEST(IsReadOnlyMember, readOnly)
#undef KORV_DETAIL_MARKER_TEST

template <class T>
using MemberType = std::remove_cvref_t<T>;

// Accessors of one described member D (declared in class C), working on the object type T.
template <class T, class D>
struct MemberAccess {
    using Value = MemberType<decltype(std::declval<T&>().*D::pointer)>;

    static void Write(BsonWriter& writer, const void* object) {
        const Value& value = static_cast<const T*>(object)->*D::pointer;
        if (BsonCodec<Value>::ShouldSerialize(value)) {
            writer.WriteLastingName(D::name);
            BsonCodec<Value>::Serialize(writer, value);
        }
    }
    static void Read(const BsonReader& reader, void* object, bool safeMode) {
        BsonCodec<Value>::Deserialize(reader, static_cast<T*>(object)->*D::pointer, safeMode);
    }
    // A property without a setter: objects and containers are filled in place; any other value is
    // read and dropped with a warning.
    static void ReadReadOnly(const BsonReader& reader, void* object, bool safeMode) {
        if constexpr (StaticallySerialized<Value>) {
            Value scratch{};
            BsonCodec<Value>::Deserialize(reader, scratch, safeMode);
            LogReadOnlyProperty(D::name, typeid(T));
        } else {
            Read(reader, object, safeMode);
        }
    }
};

// Appends the persisted members of C to `fields` for the object type T, in member order: C's own
// members in declared order, then each public base's, nearest first. `properties` selects which of
// the two groups is collected; `own` is false for base classes, whose private members are not seen.
template <class T, class C>
void CollectMembers(std::vector<SerializationField>& fields, bool properties, bool own) {
    constexpr unsigned kOwnMembers = bd::mod_public | bd::mod_protected | bd::mod_private;
    constexpr unsigned kBaseMembers = bd::mod_public | bd::mod_protected;
    auto add = [&](auto descriptor) {
        using D = decltype(descriptor);
        const bool isProperty = IsPropertyMember<C>(D::name);
        if (isProperty != properties) {
            return;
        }
        const bool isPublic = (D::modifiers & bd::mod_public) != 0;
        const bool readOnly = isProperty && IsReadOnlyMember<C>(D::name);
        bool persisted = isPublic && !readOnly;
        if (IsNotSerializedMember<C>(D::name)) {
            persisted = false;
        } else if (IsSerializedMember<C>(D::name)) {
            persisted = true;
        }
        using Access = MemberAccess<T, D>;
        if (!persisted || !HasSerializer<typename Access::Value>()) {
            return;
        }
        SerializationField field;
        field.name = D::name;
        field.write = &Access::Write;
        field.read = readOnly ? &Access::ReadReadOnly : &Access::Read;
        field.safeMode = IsAllowDeletionMember<C>(D::name);
        field.isProperty = isProperty;
        field.isPublic = isPublic && !readOnly;
        fields.push_back(field);
    };
    if constexpr (bd::has_describe_members<C>::value) {
        if (own) {
            boost::mp11::mp_for_each<bd::describe_members<C, kOwnMembers>>(add);
        } else {
            boost::mp11::mp_for_each<bd::describe_members<C, kBaseMembers>>(add);
        }
    }
    if constexpr (bd::has_describe_bases<C>::value) {
        boost::mp11::mp_for_each<bd::describe_bases<C, bd::mod_public>>([&](auto base) {
            CollectMembers<T, typename decltype(base)::type>(fields, properties, false);
        });
    }
}

}  // namespace detail

// Whether T is admitted to the object serializer by its own or a base's SharedSerializable marker.
template <class T>
inline constexpr bool IsSharedSerializable = detail::FindSharedSerializable<T>().has_value();

// The serializer of a SharedSerializable class or struct without a serializer of its own: one BSON
// document with an element per persisted member not holding its empty value, named as declared,
// properties first; reading fills the object in place by name and resets the members the document
// does not name. See SerializationTraits for the markers.
template <class T>
class RegularObjectSerializer final : public Serializer<T> {
public:
    // Builds the member table (after registration, so self-referring types find this serializer).
    // Throws NotSupportedException above 64 members; the serializer then fails every use.
    void Initialize() override {
        try {
            constexpr std::optional<SharedSerializable> marker = detail::FindSharedSerializable<T>();
            constexpr SharedSerializable options = marker.value_or(SharedSerializable{});
            const bool warnPublic = marker.has_value() ? !options.valueType && !options.publicSet : true;
            std::vector<detail::SerializationField> fields;
            detail::CollectMembers<T, T>(fields, true, true);
            detail::CollectMembers<T, T>(fields, false, true);
            table_.Build(std::move(fields), typeid(T), warnPublic, options.extraFields);
            ready_ = true;
        } catch (const std::exception& error) {
            error_ = error.what();
            throw;
        }
    }

    void Serialize(BsonWriter& writer, const T& value) const override {
        CheckReady();
        if constexpr (std::is_polymorphic_v<T>) {
            if (typeid(value) != typeid(T)) {
                throw NotSupportedException("Trying to serialize object of type " + SimpleTypeName(typeid(value)) +
                                            " as " + table_.TypeName() +
                                            ". This is not supported by regular object serializer.");
            }
        }
        writer.WriteStartDocument();
        table_.WriteMembers(writer, &value);
        writer.WriteEndDocument();
    }

    void Deserialize(const BsonReader& reader, T& current, bool safeMode) const override {
        CheckReady();
        BsonReader document;
        if (!reader.EnterDocument(document)) {
            if constexpr (std::is_move_assignable_v<T>) {
                current = New<T>::Create();
            }
            return;
        }
        table_.ReadMembers(document, &current, safeMode);
    }

    // A stored value other than a document reads as null; a document fills the held object.
    void DeserializeShared(const BsonReader& reader, std::shared_ptr<T>& current, bool safeMode) const override {
        if (reader.CurrentType() != BSON_TYPE_DOCUMENT) {
            current.reset();
            return;
        }
        if (!current) {
            current = New<T>::CreateShared();
        }
        Deserialize(reader, *current, safeMode);
    }

    // The persisted members in member order.
    const std::vector<detail::SerializationField>& Fields() const { return table_.Fields(); }

private:
    void CheckReady() const {
        if (!ready_) {
            throw NotSupportedException(error_.empty() ? "RegularObjectSerializer used before it was built" : error_);
        }
    }

    detail::MemberTable table_;
    bool ready_ = false;
    std::string error_;
};

}  // namespace korv
