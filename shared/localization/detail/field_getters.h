#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/localization/locale_param_provider.h"
#include "shared/localization/template_value.h"

// How a template argument name becomes a value, decided once per argument type by the first kind
// that matches: primitive values (numbers, texts, localized strings) show themselves whatever the
// name; dictionaries show their entry under the name; ILocaleParamProvider arguments give their
// named value; tuples take the element at the decimal index; other types their public member of
// that name (described with Boost.Describe).
namespace korv::localization::detail {

using FieldGetterFunction = std::function<TemplateValue(const void*)>;

template <class T>
constexpr bool IsPrimitiveArgument() {
    using V = std::remove_cvref_t<T>;
    return std::is_arithmetic_v<V> || std::is_convertible_v<const V&, std::string_view> || IsLStringPtr<V>() ||
           std::is_base_of_v<LString, V>;
}

template <class T, class = void>
struct IsDictionaryArgument : std::false_type {};
template <class T>
struct IsDictionaryArgument<T, std::void_t<typename T::key_type, typename T::mapped_type,
                                           decltype(std::declval<const T&>().find(std::string()))>>
    : std::true_type {};

template <class T>
constexpr bool IsParamProviderArgument() {
    if constexpr (IsSharedPtr<T>::value) {
        return std::is_base_of_v<ILocaleParamProvider, typename IsSharedPtr<T>::Element>;
    } else {
        return std::is_base_of_v<ILocaleParamProvider, T>;
    }
}

template <class T>
const ILocaleParamProvider* AsParamProvider(const T& value) {
    if constexpr (IsSharedPtr<T>::value) {
        return value.get();
    } else {
        return &value;
    }
}

// A getter that shows a fixed text.
FieldGetterFunction ConstantGetter(std::string text);
// Parses a tuple index the way the invariant integer parser does (surrounding white space and a
// sign allowed); logs the tuple warning and returns none for anything else.
std::optional<int> ParseTupleIndex(std::string_view name);
// Logs the missing-member error of an object argument.
void LogMissingMember(const std::string& typeName, std::string_view name);

template <class T>
FieldGetterFunction WholeGetter() {
    return [](const void* argument) { return ToTemplateValue(*static_cast<const T*>(argument)); };
}

template <class T, std::size_t I = 0>
FieldGetterFunction TupleElementGetter(int index) {
    if constexpr (I < std::tuple_size_v<T>) {
        if (index == static_cast<int>(I)) {
            return [](const void* argument) { return ToTemplateValue(std::get<I>(*static_cast<const T*>(argument))); };
        }
        return TupleElementGetter<T, I + 1>(index);
    } else {
        // An index beyond the key's arguments shows nothing.
        return [](const void*) { return TemplateValue(); };
    }
}

template <class T>
FieldGetterFunction ObjectMemberGetter(std::string_view name) {
    FieldGetterFunction getter;
    if constexpr (boost::describe::has_describe_members<T>::value) {
        namespace bd = boost::describe;
        boost::mp11::mp_for_each<bd::describe_members<T, bd::mod_public | bd::mod_inherited>>([&](auto member) {
            using Member = decltype(member);
            if (!getter && name == Member::name) {
                getter = [](const void* argument) {
                    return ToTemplateValue(static_cast<const T*>(argument)->*Member::pointer);
                };
            }
        });
        boost::mp11::mp_for_each<bd::describe_members<T, bd::mod_public | bd::mod_inherited | bd::mod_function>>(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_invocable_v<decltype(Member::pointer), const T&>) {
                    if (!getter && name == Member::name) {
                        getter = [](const void* argument) {
                            return ToTemplateValue((static_cast<const T*>(argument)->*Member::pointer)());
                        };
                    }
                }
            });
    }
    if (!getter) {
        LogMissingMember(SimpleTypeName<T>(), name);
        getter = ConstantGetter(std::string(name));
    }
    return getter;
}

// The getter of the argument name `name` for the argument type T.
template <class T>
FieldGetterFunction MakeFieldGetter(std::string_view name) {
    if constexpr (IsPrimitiveArgument<T>()) {
        return WholeGetter<T>();
    } else if constexpr (IsDictionaryArgument<T>::value) {
        return [key = typename T::key_type(std::string(name))](const void* argument) {
            const auto& dictionary = *static_cast<const T*>(argument);
            const auto found = dictionary.find(key);
            return found == dictionary.end() ? TemplateValue() : ToTemplateValue(found->second);
        };
    } else if constexpr (IsParamProviderArgument<T>()) {
        return [key = std::string(name)](const void* argument) {
            const auto* provider = AsParamProvider(*static_cast<const T*>(argument));
            return provider ? TemplateValue(provider->GetValue(key)) : TemplateValue();
        };
    } else if constexpr (IsTupleLike<T>::value) {
        const auto index = ParseTupleIndex(name);
        if (!index) {
            return ConstantGetter(std::string(name));
        }
        return TupleElementGetter<T>(*index);
    } else {
        return ObjectMemberGetter<T>(name);
    }
}

}  // namespace korv::localization::detail
