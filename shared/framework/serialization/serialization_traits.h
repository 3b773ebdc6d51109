#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace korv {

// Admits a class or struct to the member-by-member object serializer (with its description from
// BOOST_DESCRIBE_CLASS or BOOST_DESCRIBE_STRUCT). A type inherits the marker of its nearest marked
// base class.
// - publicSet: silences the warnings about public persisted members of a class.
// - extraFields: unknown stored elements are skipped without a warning.
// - valueType: the type is a plain value (a struct): no public-member warnings.
struct SharedSerializable {
    bool publicSet = false;
    bool extraFields = false;
    bool valueType = false;
};

// A fixed list of member names, the form of the per-member markers below.
template <std::size_t N>
struct MemberNames {
    std::array<std::string_view, N> names{};

    constexpr bool Contains(std::string_view name) const {
        for (std::string_view entry : names) {
            if (entry == name) {
                return true;
            }
        }
        return false;
    }
};

// Builds a MemberNames list: korv::Members("count", "name").
template <class... Names>
constexpr MemberNames<sizeof...(Names)> Members(const Names&... names) {
    return MemberNames<sizeof...(Names)>{{std::string_view(names)...}};
}

// The serialization markers of one type, specialised beside the type's Boost.Describe description
// (at namespace scope: template <> struct korv::SerializationTraits<tamrows::X> { ... }). Every
// entry is optional:
//   static constexpr korv::SharedSerializable sharedSerializable{...};   admits the type
//   static constexpr auto properties = korv::Members("Count", ...);      members that are properties
//   static constexpr auto serialized = korv::Members(...);               persist these members
//   static constexpr auto notSerialized = korv::Members(...);            never persist these
//   static constexpr auto allowDeletion = korv::Members(...);            read these in safe mode
//   static constexpr auto readOnly = korv::Members(...);                 properties without a setter
//   template <class U> using CustomSerializer = MySerializer<U>;         the type's serializer class
// Properties are written before fields. Public members are persisted by default, protected and
// private ones only when listed in `serialized`; `notSerialized` wins over both. Markers apply to
// the members the type itself declares; a type's own traits never name its bases' members.
template <class T>
struct SerializationTraits {};

}  // namespace korv

// Admits a type whose public members are persisted (SharedSerializable with publicSet), at global
// scope: KORV_PUBLIC_SET_SERIALIZATION(game::Module::Request).
#define KORV_PUBLIC_SET_SERIALIZATION(Type)                                              \
    template <>                                                                          \
    struct korv::SerializationTraits<Type> {                                             \
        static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true}; \
    };
