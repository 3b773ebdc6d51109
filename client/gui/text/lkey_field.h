#pragma once

#include <string>

#include <boost/json/value.hpp>

#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/localization/lkey.h"

// The file form of a localization key authored on a component: the key text ("Map.Chapter1"), or
// {"key": …, "placeholder": …} with the text shown while the locale has none (null or a missing
// "key": a generated key).
namespace engine::content {

template <>
struct FieldCodec<korv::localization::Lkey<>> {
    static void Read(const boost::json::value& json, korv::localization::Lkey<>& out, ReadContext& context) {
        if (json.is_string()) {
            out = korv::localization::Lkey<>(std::string(json.get_string()), std::string());
            return;
        }
        if (!json.is_object()) return context.Warn("expected a key text or {\"key\", \"placeholder\"}; keeping the default");
        const boost::json::object& object = json.get_object();
        std::optional<std::string> key;
        std::string placeholder;
        if (const boost::json::value* found = object.if_contains("key"); found != nullptr && !found->is_null()) {
            if (!found->is_string()) return context.Warn("a key's \"key\" must be a text; keeping the default");
            key = std::string(found->get_string());
        }
        if (const boost::json::value* found = object.if_contains("placeholder"); found != nullptr && !found->is_null()) {
            if (!found->is_string()) return context.Warn("a key's \"placeholder\" must be a text; keeping the default");
            placeholder = std::string(found->get_string());
        }
        out = korv::localization::Lkey<>(std::move(key), std::move(placeholder));
    }
};

}  // namespace engine::content
