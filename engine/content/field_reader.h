#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/content/asset_reference.h"
#include "engine/content/detail/math_fields.h"
#include "engine/content/field_codec.h"
#include "engine/content/persistent_event.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"

namespace engine::content {

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsObjectRef : std::false_type {};
template <class T> struct IsObjectRef<core::ObjectRef<T>> : std::true_type {};
template <class T> struct RefTarget;
template <class T> struct RefTarget<core::ObjectRef<T>> { using type = T; };
template <class T>
concept HasCodec = requires(const boost::json::value& v, T& out) {
    { FieldCodec<T>::Read(v, out) } -> std::convertible_to<bool>;
};
// A codec that takes the read's context, to warn with the value's path or read parts of the
// value with ReadValue:  static void Read(const boost::json::value& json, T& out, ReadContext& context);
template <class T>
concept HasContextCodec = requires(const boost::json::value& v, T& out, ReadContext& context) {
    FieldCodec<T>::Read(v, out, context);
};
template <class T>
inline constexpr bool kDescribed = boost::describe::has_describe_members<T>::value;
inline constexpr unsigned kAllMembers = boost::describe::mod_any_access | boost::describe::mod_inherited;

void ReadEvent(const boost::json::value& json, PersistentEvent& out, ReadContext& context);
}  // namespace detail

// Reads `json` into `out` by the kind of T, leaving `out` as it was (its initialiser) and warning
// with the path when the value has the wrong kind. Kinds: bool, integers (in range), floats,
// enums (a described one by name or number, others by number), std::string,
// std::optional<std::string> (null is none, "" is empty), the math vectors, quaternion and colour,
// curves and gradients (objects of their keys), layer masks (a number), asset references, std::vector of a kind, described structs and classes (members by declared name; an unknown one
// warns, a missing one keeps its initialiser), ObjectRef ({"ref": id}, resolved once the tree is
// built; 0 or null is none), PersistentEvent, and any kind with a FieldCodec (which may take the context). A text that is not
// valid UTF-8 or longer than kMaxTextBytes throws ContentError with its path.
template <class T>
void ReadValue(const boost::json::value& json, T& out, ReadContext& context) {
    auto wrong = [&](std::string_view expected) { context.Warn("expected " + std::string(expected) + "; keeping the default"); };
    if constexpr (detail::HasContextCodec<T>) {
        FieldCodec<T>::Read(json, out, context);
    } else if constexpr (detail::HasCodec<T>) {
        if (!FieldCodec<T>::Read(json, out)) wrong("another kind of value");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (json.is_bool()) out = json.get_bool(); else wrong("true or false");
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (boost::describe::has_describe_enumerators<T>::value) {
            if (json.is_string()) {
                bool found = false;
                boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto e) {
                    if (!found && json.get_string() == e.name) {
                        out = e.value;
                        found = true;
                    }
                });
                if (!found) wrong("a name of the enumeration");
                return;
            }
        }
        if (json.is_int64() || json.is_uint64()) {
            // An out-of-range number warns in the integer read and keeps the value.
            U number = static_cast<U>(out);
            ReadValue(json, number, context);
            out = static_cast<T>(number);
        } else {
            wrong("an enumeration name or number");
        }
    } else if constexpr (std::is_integral_v<T>) {
        bool fits = false;
        if (json.is_int64()) {
            const std::int64_t v = json.get_int64();
            if constexpr (std::is_signed_v<T>) {
                fits = v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
            } else {
                fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
            }
        } else if (json.is_uint64()) {
            fits = json.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
        if (fits) {
            out = json.is_int64() ? static_cast<T>(json.get_int64()) : static_cast<T>(json.get_uint64());
        } else {
            wrong("an integer in range");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (json.is_number()) out = static_cast<T>(json.to_number<double>()); else wrong("a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_string()) {
            const std::string_view text = json.get_string();
            context.CheckText(text);
            out.assign(text);
        } else {
            wrong("a text");
        }
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (json.is_null()) {
            out.reset();
        } else if (json.is_string()) {
            std::string text;
            ReadValue(json, text, context);
            out = std::move(text);
        } else {
            wrong("a text or null");
        }
    } else if constexpr (detail::IsVector<T>::value) {
        if (!json.is_array()) {
            wrong("an array");
            return;
        }
        const boost::json::array& items = json.get_array();
        T result;
        result.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            context.EnterItem(i);
            result.emplace_back();
            ReadValue(items[i], result.back(), context);
            context.Leave();
        }
        out = std::move(result);
    } else if constexpr (detail::IsObjectRef<T>::value) {
        using Target = typename detail::RefTarget<T>::type;
        out = nullptr;
        if (json.is_null()) return;
        const boost::json::value* id = json.is_object() ? json.get_object().if_contains("ref") : nullptr;
        if (id == nullptr || !id->is_int64()) {
            wrong("{\"ref\": id}");
            return;
        }
        if (id->get_int64() == 0) return;
        context.AddRef(id->get_int64(), [&out](core::TableEntry* entry) {
            auto* target = dynamic_cast<Target*>(entry);
            out = target;
        });
    } else if constexpr (std::is_same_v<T, PersistentEvent>) {
        detail::ReadEvent(json, out, context);
    } else if constexpr (std::is_same_v<T, LayerSet>) {
        ReadValue(json, out.bits, context);
    } else if constexpr (std::is_same_v<T, math::Curve>) {
        if (!json.is_object()) return wrong("an object of keys");
        detail::CurveForm form{out.keys()};
        ReadValue(json, form, context);
        out = math::Curve(std::move(form.keys));
    } else if constexpr (std::is_same_v<T, math::ColorGradient>) {
        if (!json.is_object()) return wrong("an object of colour and alpha keys");
        detail::GradientForm form{out.colorKeys(), out.alphaKeys()};
        ReadValue(json, form, context);
        out = math::ColorGradient(std::move(form.colorKeys), std::move(form.alphaKeys));
    } else if constexpr (detail::kDescribed<T>) {
        if (!json.is_object()) {
            wrong("an object");
            return;
        }
        const boost::json::object& fields = json.get_object();
        for (const auto& field : fields) {
            bool known = false;
            boost::mp11::mp_for_each<boost::describe::describe_members<T, detail::kAllMembers>>(
                [&](auto member) { known = known || field.key() == member.name; });
            if (!known) {
                context.CheckText(field.key());
                context.EnterField(field.key());
                context.Warn("unknown field");
                context.Leave();
            }
        }
        boost::mp11::mp_for_each<boost::describe::describe_members<T, detail::kAllMembers>>([&](auto member) {
            if (const boost::json::value* value = fields.if_contains(member.name)) {
                context.EnterField(member.name);
                ReadValue(*value, out.*member.pointer, context);
                context.Leave();
            }
        });
    } else {
        static_assert(sizeof(T) == 0, "this field kind has no file form; describe it or give it a FieldCodec");
    }
}

}  // namespace engine::content
