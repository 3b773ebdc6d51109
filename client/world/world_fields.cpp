/*
 * Turns JSON values into the field types of world components and checks the config names they
 * give. A config name read while no game data provider is set is queued in PendingConfigChecks and
 * tested by a later Run; with a provider it is tested at once. The rectangle, grid point and
 * duration codecs assign their result only once the whole value is accepted, so a refused value
 * leaves the field as it was. Shader and material names share one template, which looks a name up
 * only when the read context has assets.
 */
#include "client/world/world_fields.h"

#include <initializer_list>
#include <limits>
#include <utility>

#include "client/visuals/content/global_content.h"
#include "client/visuals/geometry/generated_mesh_display.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_reader.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/type_name.h"

namespace tamrows::client {

namespace {

struct PendingCheck {
    std::function<bool()> exists;
    std::string failure;
};

// A function-local static is built on first use, so a check can be added at any point of start-up.
std::vector<PendingCheck>& Pending() {
    static std::vector<PendingCheck> pending;
    return pending;
}

}  // namespace

void PendingConfigChecks::Add(std::function<bool()> exists, std::string failure) {
    Pending().push_back({std::move(exists), std::move(failure)});
}

std::size_t PendingConfigChecks::Count() { return Pending().size(); }

std::vector<std::string> PendingConfigChecks::Run() {
    std::vector<std::string> failures;
    // Without a provider the queue stays untouched, so an early call loses no checks; the empty
    // result then does not mean that they passed.
    if (configs::GameData::Provider() == nullptr) return failures;
    // Taken first, so a check that reads a file may leave checks of its own for the next run.
    std::vector<PendingCheck> checks = std::move(Pending());
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure that no
    // check runs twice.
    Pending().clear();
    for (const PendingCheck& check : checks) {
        if (check.exists()) continue;
        korv::Logger::Current().LogError("[WorldFields] " + check.failure);
        failures.push_back(check.failure);
    }
    return failures;
}

namespace detail {

// Builds the refusal text up front, because a queued check runs after this read and can no longer
// ask the context for its file and path. The `exists` function must therefore own, or outlive the
// wait for, whatever it looks at.
void CheckConfigNamed(const std::type_info& type, std::string name, std::function<bool()> exists,
                      engine::content::ReadContext& context) {
    const std::string refusal = "names no loaded " + korv::SimpleTypeName(type) + " " + name;
    if (configs::GameData::Provider() == nullptr) {
        PendingConfigChecks::Add(std::move(exists), context.File() + ": " + context.Path() + ": " + refusal);
        return;
    }
    if (!exists()) context.Fail(refusal);
}

bool ReadAssetGuid(const boost::json::value& json, engine::content::AssetReference& out,
                   engine::content::ReadContext& context) {
    // Null succeeds with an empty reference, which the clip and sprite codec takes as none and
    // clears the field. False is kept for a value of the wrong kind, where the field stays as it
    // is.
    if (json.is_null()) {
        out = {};
        return true;
    }
    if (json.is_string()) {
        context.CheckText(json.get_string());
        out = {std::string(json.get_string()), {}};
        return true;
    }
    if (json.is_object()) {
        engine::content::AssetReference read;
        engine::content::ReadValue(json, read, context);
        out = std::move(read);
        return true;
    }
    context.Warn("expected an asset GUID text or {\"guid\": ...}; keeping the default");
    return false;
}

}  // namespace detail

}  // namespace tamrows::client

namespace engine::content {

bool FieldCodec<engine::math::Rect>::Read(const boost::json::value& json, engine::math::Rect& out) {
    if (!json.is_object()) return false;
    const boost::json::object& object = json.get_object();
    // Starts from the current value, so {"x": 5} changes x and keeps y, width and height. A bad
    // member, such as a text for "width", drops the whole copy, including members already read.
    engine::math::Rect read = out;
    const auto take = [&](const char* key, float& value) {
        const boost::json::value* found = object.if_contains(key);
        if (found == nullptr) return true;
        if (!found->is_number()) return false;
        value = static_cast<float>(found->to_number<double>());
        return true;
    };
    if (!take("x", read.x) || !take("y", read.y) || !take("width", read.width) || !take("height", read.height)) return false;
    out = read;
    return true;
}

namespace {

// Reads the whole-number members named in `targets` (a missing key keeps its value); false for a
// member that is not a 32-bit whole number.
bool ReadWholeNumbers(const boost::json::value& json, std::initializer_list<std::pair<const char*, int*>> targets) {
    if (!json.is_object()) return false;
    for (const auto& [key, target] : targets) {
        const boost::json::value* found = json.get_object().if_contains(key);
        if (found == nullptr) continue;
        // A number written as 2.0 is held as a double and refused, and 2147483648 is one above the
        // 32-bit maximum. Targets before the bad member are already written by then, so callers
        // pass the members of a copy.
        if (!found->is_int64() || found->get_int64() < std::numeric_limits<std::int32_t>::min() ||
            found->get_int64() > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        *target = static_cast<int>(found->get_int64());
    }
    return true;
}

}  // namespace

bool FieldCodec<engine::math::Vector2Int>::Read(const boost::json::value& json, engine::math::Vector2Int& out) {
    engine::math::Vector2Int read = out;
    if (!ReadWholeNumbers(json, {{"x", &read.x}, {"y", &read.y}})) return false;
    out = read;
    return true;
}

bool FieldCodec<engine::math::RectInt>::Read(const boost::json::value& json, engine::math::RectInt& out) {
    engine::math::RectInt read = out;
    if (!ReadWholeNumbers(json, {{"x", &read.x}, {"y", &read.y}, {"width", &read.width}, {"height", &read.height}})) return false;
    out = read;
    return true;
}

void FieldCodec<tamrows::configs::Cutscene>::Read(const boost::json::value& json, tamrows::configs::Cutscene& out,
                                                  ReadContext& context) {
    using Base = tamrows::AssetReference<tamrows::configs::CutsceneInstance>;
    // Only the asset reference part of the cutscene is read from the JSON; the cast picks the base
    // class codec.
    FieldCodec<Base>::Read(json, static_cast<Base&>(out), context);
}

namespace {

// Reads the name a render field gives (null: none) and, in a scene load, what `find` answers for
// it; refuses a name `find` does not know. A check-only read (no bundles) keeps `out`.
template <class T, class Find>
void ReadNamedRenderAsset(const boost::json::value& json, const T*& out, ReadContext& context, std::string_view kind, Find find) {
    std::string name;
    if (json.is_string()) {
        ReadValue(json, name, context);
    } else if (!json.is_null()) {
        context.Warn("expected a " + std::string(kind) + " name; keeping the default");
        return;
    }
    // Comes after the kind check, so a read without assets still warns about a value that is
    // neither text nor null.
    if (context.Assets() == nullptr) return;
    // Null arrives here too, since it leaves the name empty.
    if (name.empty()) {
        out = nullptr;
        return;
    }
    const T* found = find(name);
    if (found == nullptr) context.Fail("names no loaded " + std::string(kind) + " " + name);
    out = found;
}

}  // namespace

void FieldCodec<const engine::render::Shader*>::Read(const boost::json::value& json, const engine::render::Shader*& out,
                                                    ReadContext& context) {
    ReadNamedRenderAsset(json, out, context, "shader", [](const std::string& name) { return tamrows::client::FindAuthoredShader(name); });
}

void FieldCodec<const engine::render::Material*>::Read(const boost::json::value& json, const engine::render::Material*& out,
                                                      ReadContext& context) {
    ReadNamedRenderAsset(json, out, context, "material", [](const std::string& name) -> const engine::render::Material* {
        const tamrows::client::GlobalContent* content = tamrows::client::GlobalContent::Loaded();
        // While no global content is loaded, every non-empty material name is answered with null
        // and so refused.
        return content != nullptr ? content->MaterialNamed(name) : nullptr;
    });
}

bool FieldCodec<korv::Duration>::Read(const boost::json::value& json, korv::Duration& out) {
    if (json.is_int64()) {
        const std::int64_t seconds = json.get_int64();
        // The range is checked before the cast to 32 bits, which would otherwise change a larger
        // count. The number 90 gives 90 seconds, while 1.5 is neither a whole number nor a text
        // and is refused.
        if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max()) return false;
        out = korv::Duration::Seconds(static_cast<std::int32_t>(seconds));
        return true;
    }
    if (!json.is_string()) return false;
    korv::Duration read;
    if (!korv::Duration::TryParse(json.get_string(), read)) return false;
    out = read;
    return true;
}

}  // namespace engine::content
