#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include <boost/describe/bases.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/class.hpp>
#include <boost/mp11/algorithm.hpp>

namespace korv {

// A help text for a config field shown by the config editor; no effect in the game. Given in a
// type's member trait.
struct InfoAttribute {
    std::string text;
};

// One instance field of a described class.
struct FieldDescription {
    const char* name;
    // The class that declares the field.
    std::type_index declaringType;
};

namespace TypeUtils {

namespace detail {

template <class T>
void AppendFields(std::vector<FieldDescription>& fields) {
    using namespace boost::describe;
    boost::mp11::mp_for_each<describe_members<T, mod_any_access>>(
        [&](auto member) { fields.push_back({member.name, std::type_index(typeid(T))}); });
    boost::mp11::mp_for_each<describe_bases<T, mod_any_access>>(
        [&](auto base) { AppendFields<typename decltype(base)::type>(fields); });
}

}  // namespace detail

// The instance fields (public and not) of a class described with BOOST_DESCRIBE_CLASS, in declared
// order, then those of its bases, nearest first, up the chain; each call starts again from T.
template <class T>
std::vector<FieldDescription> GetFieldsIncludingParentPrivateFields() {
    std::vector<FieldDescription> fields;
    detail::AppendFields<T>(fields);
    return fields;
}

}  // namespace TypeUtils
}  // namespace korv
