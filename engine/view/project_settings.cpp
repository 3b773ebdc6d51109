/*
 * Reads layer names, ray cast layers and quality levels from the project's JSON text and answers
 * lookups on them. Each Read starts from a default-built object and overwrites only what the text
 * names, so an absent member keeps its default and others are ignored. Bad file content throws
 * through Refuse, while a bad argument to a lookup or setter goes to Stop.
 */
#include "engine/view/project_settings.h"

#include <cstdint>
#include <limits>
#include <utility>

#include <boost/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/require.h"

namespace engine::view {
namespace {

// Being [[noreturn]], it lets callers use a value right after their check. Messages read like
// "project.json: layers[3]: must be a text".
[[noreturn]] void Refuse(std::string_view file, std::string_view what) {
    throw content::ContentError(std::string(file) + ": " + std::string(what));
}

boost::json::object Parse(std::string_view text, std::string_view file) {
    // With an error code, parse reports bad syntax instead of throwing its own exception, so
    // broken text and valid JSON such as [] end in the same ContentError.
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error);
    if (error || !value.is_object()) Refuse(file, "is not a JSON object");
    return std::move(value.get_object());
}

void Stop(const std::string& message) { core::Require(false, message.c_str()); }

}  // namespace

Layers::Layers() { names_[0] = "Default"; }

Layers Layers::Read(std::string_view projectJson, std::string_view file) {
    const boost::json::object project = Parse(projectJson, file);
    Layers layers;
    if (const boost::json::value* list = project.if_contains("layers")) {
        // The size check also keeps names_[i] below inside the fixed array.
        if (!list->is_array() || list->get_array().size() > kCount) Refuse(file, "layers: must be a list of at most 32 texts");
        // A given list replaces the defaults whole: ["", "Water"] leaves layer 0 unnamed, and []
        // leaves every layer unnamed.
        layers.names_ = {};
        const boost::json::array& items = list->get_array();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].is_string()) Refuse(file, "layers[" + std::to_string(i) + "]: must be a text");
            const std::string name(items[i].get_string());
            // Each name is compared with those before it, and empty names are skipped so that many
            // layers may be unnamed. ["A", "", "A"] is refused at layers[2].
            for (std::size_t j = 0; j < i && !name.empty(); ++j) {
                if (layers.names_[j] == name) Refuse(file, "layers[" + std::to_string(i) + "]: \"" + name + "\" names a second layer");
            }
            layers.names_[i] = name;
        }
    }
    if (const boost::json::value* mask = project.if_contains("rayCastLayers")) {
        // A number over 2^63 − 1 reads as unsigned; it is out of range like any over 2^32 − 1.
        const std::int64_t bits = mask->is_int64() ? mask->get_int64() : -1;
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max())
            Refuse(file, "rayCastLayers: must be a number from 0 to 4294967295");
        layers.rayCastLayers_ = {static_cast<std::uint32_t>(bits)};
    }
    return layers;
}

int Layers::IndexOf(std::string_view name) const {
    for (int i = 0; i < kCount; ++i) {
        // Unnamed layers are passed over, so looking up "" stops instead of returning the first of
        // them.
        if (!names_[i].empty() && names_[i] == name) return i;
    }
    Stop("Layers: no layer is named \"" + std::string(name) + "\"");
    // Stop is not marked [[noreturn]], so the compiler still expects a value here.
    return -1;
}

const std::string& Layers::Name(int index) const {
    if (index < 0 || index >= kCount) Stop("Layers: layer " + std::to_string(index) + " is outside 0 to 31");
    return names_[index];
}

Quality::Quality() : names_{"Default"} {}

Quality Quality::Read(std::string_view projectJson, std::string_view file) {
    const boost::json::object project = Parse(projectJson, file);
    Quality quality;
    if (const boost::json::value* list = project.if_contains("quality")) {
        // Refusing an empty list keeps Count() at least 1, so the starting level 0 always has a
        // name. Repeated names are accepted, unlike for layers.
        if (!list->is_array() || list->get_array().empty()) Refuse(file, "quality: must be a non-empty list of texts");
        // Without this the file's levels would follow "Default", and ["Low", "High"] would count
        // three.
        quality.names_.clear();
        const boost::json::array& items = list->get_array();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].is_string()) Refuse(file, "quality[" + std::to_string(i) + "]: must be a text");
            quality.names_.emplace_back(items[i].get_string());
        }
    }
    return quality;
}

void Quality::SetLevel(int level) {
    // The check comes before the assignment, so level_ stays a valid index into names_.
    if (level < 0 || level >= Count())
        Stop("Quality: level " + std::to_string(level) + " is outside 0 to " + std::to_string(Count() - 1));
    level_ = level;
}

const std::string& Quality::Name(int level) const {
    if (level < 0 || level >= Count())
        Stop("Quality: level " + std::to_string(level) + " is outside 0 to " + std::to_string(Count() - 1));
    return names_[level];
}

}  // namespace engine::view
