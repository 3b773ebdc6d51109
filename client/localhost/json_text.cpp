/*
 * Turns stored documents, profiles and answers into JSON values, then into indented text.
 * ProfileToJson and AnswerToJson both pass their raw bytes through BsonToJsonValue, and an absent
 * optional becomes null, so the top-level keys are the same for every input. Objects keep
 * insertion order, so the order of the assignments is the order printed.
 */
#include "client/localhost/json_text.h"

#include <bson/bson.h>

#include <boost/json.hpp>

#include "shared/framework/core/enum_utils.h"
#include "shared/framework/serialization/bson_text.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client {

namespace {

// The caller has already placed the cursor, so the opening bracket gets no indent. At depth 0
// members are indented by 2 spaces and the closing bracket by 0; an array inside, at depth 1, uses
// 4 and 2.
void WritePretty(const boost::json::value& value, std::string& out, int depth) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object() && !value.get_object().empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& member : value.get_object()) {
            if (!first) out += ",\n";
            first = false;
            // The key is serialized as a JSON string to get its quotes and escapes.
            out += indent + boost::json::serialize(boost::json::string(member.key())) + ": ";
            WritePretty(member.value(), out, depth + 1);
        }
        out += "\n" + closing + "}";
    } else if (value.is_array() && !value.get_array().empty()) {
        out += "[\n";
        bool first = true;
        for (const auto& element : value.get_array()) {
            if (!first) out += ",\n";
            first = false;
            out += indent;
            WritePretty(element, out, depth + 1);
        }
        out += "\n" + closing + "]";
    } else {
        // Scalars, and also empty objects and arrays, which stay on one line as {} or [].
        out += boost::json::serialize(value);
    }
}

}  // namespace

boost::json::value BsonToJsonValue(std::span<const std::uint8_t> document) {
    if (document.empty()) return nullptr;
    bson_t bson;
    // Borrows the bytes without copying them, so document must stay alive until the conversion
    // below is done.
    if (!bson_init_static(&bson, document.data(), document.size()))
        throw korv::SerializationException("Invalid BSON document of " + std::to_string(document.size()) + " bytes");
    return boost::json::parse(korv::BsonToJson(bson, korv::JsonOutputMode::Relaxed));
}

boost::json::value ProfileToJson(const korv::ProfileData& profile) {
    boost::json::object modules;
    // A module stored with no bytes still appears, with null as its value.
    for (const auto& [name, bytes] : profile.Data) modules[name] = BsonToJsonValue(bytes);
    boost::json::object result;
    result["id"] = profile.Id ? boost::json::value(*profile.Id) : nullptr;
    result["hash"] = profile.Hash ? boost::json::value(*profile.Hash) : nullptr;
    result["modules"] = std::move(modules);
    return result;
}

boost::json::value AnswerToJson(const korv::SharedMessage& answer) {
    boost::json::object result;
    result["id"] = answer.Id;
    result["ok"] = answer.IsOk();
    result["postHash"] = answer.PostHash ? boost::json::value(*answer.PostHash) : nullptr;
    // Missing data and data of zero length both come out as null.
    result["response"] = answer.Data ? BsonToJsonValue(*answer.Data) : nullptr;
    boost::json::array changed;
    // Lists only the module names, not their contents; without profile data the array is empty
    // rather than null.
    if (answer.ProfileData)
        for (const auto& entry : answer.ProfileData->Data) changed.emplace_back(entry.first);
    result["changedModules"] = std::move(changed);
    if (answer.Error) {
        boost::json::object error;
        error["type"] = korv::EnumUtils<korv::ErrorType>::ToString(answer.Error->Type);
        error["message"] = answer.Error->Message ? boost::json::value(*answer.Error->Message) : nullptr;
        result["error"] = std::move(error);
    } else {
        result["error"] = nullptr;
    }
    return result;
}

// Starts at depth 0 and adds no newline after the last bracket.
std::string PrettyJson(const boost::json::value& value) {
    std::string out;
    WritePretty(value, out, 0);
    return out;
}

}  // namespace tamrows::client
