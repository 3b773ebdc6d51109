/*
 * Builds shaders from JSON text or in code, and keeps two process-wide tables: the property
 * numbers and the global keywords that are on. FromJson checks the text member by member through
 * IntIn and EnumIn, which return a valid value or the caller's fallback, or end in Bad, which
 * throws. The built-in shaders all start from Unlit and are made at the first request. The tables
 * take no lock, so their callers must share one thread.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <unordered_map>

#include <boost/json.hpp>

#include "engine/render/render_error.h"

namespace engine::render {

namespace {

// The two members grow together: ids[name] is the index of that name in names. The empty text
// placed at index 0 keeps 0 free, so real properties count from 1.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};
};

// A static inside the function is built at the first call, so PropertyId also works while other
// globals are still being initialised.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

// Kept sorted and without duplicates by SetGlobalKeyword; the binary search in IsGlobalKeywordOn
// depends on that order.
std::vector<std::string>& Globals() {
    static std::vector<std::string> globals;
    return globals;
}

// Never returns, which lets EnumIn end on a call to it and lets FromJson use a value straight
// after its check.
[[noreturn]] void Bad(std::string_view file, std::string_view member, std::string_view why) {
    throw RenderError(std::string(file) + ": " + std::string(member) + ": " + std::string(why));
}

// An absent key gives the fallback, which is not checked against the range; a key that is present
// must be valid.
int IntIn(const boost::json::object& object, std::string_view key, int lowest, int highest, int fallback,
          std::string_view file) {
    const boost::json::value* value = object.if_contains(key);
    if (value == nullptr) return fallback;
    // The range is tested on the 64-bit value before the cast, so 4294967296 is refused rather
    // than wrapping to 0. A number written as 2.0 is parsed as a double and refused too.
    if (!value->is_int64() || value->as_int64() < lowest || value->as_int64() > highest)
        Bad(file, key, "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    return static_cast<int>(value->as_int64());
}

// Matching is exact, including case: "Alpha" for a blend throws with "must be one of opaque,
// alpha, additive, premultiplied". A value that is not a text ends in the same error.
template <class E, std::size_t N>
E EnumIn(const boost::json::object& object, std::string_view key, const std::pair<const char*, E> (&names)[N], E fallback,
         std::string_view file) {
    const boost::json::value* value = object.if_contains(key);
    if (value == nullptr) return fallback;
    if (value->is_string()) {
        for (const auto& [name, e] : names) {
            if (value->as_string() == name) return e;
        }
    }
    std::string list;
    for (const auto& [name, e] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    Bad(file, key, "must be one of " + list);
}

// These texts are what assets contain, so renaming one makes the assets that use it fail to load.
// EnumIn's error lists them in table order.
constexpr std::pair<const char*, CompareFunction> kCompares[] = {
    {"always", CompareFunction::Always},   {"never", CompareFunction::Never},
    {"less", CompareFunction::Less},       {"equal", CompareFunction::Equal},
    {"lessEqual", CompareFunction::LessEqual}, {"greater", CompareFunction::Greater},
    {"notEqual", CompareFunction::NotEqual}, {"greaterEqual", CompareFunction::GreaterEqual}};
constexpr std::pair<const char*, StencilOp> kOps[] = {
    {"keep", StencilOp::Keep}, {"zero", StencilOp::Zero}, {"replace", StencilOp::Replace},
    {"incrementSaturate", StencilOp::IncrementSaturate}, {"decrementSaturate", StencilOp::DecrementSaturate},
    {"invert", StencilOp::Invert}};
constexpr std::pair<const char*, BlendMode> kBlends[] = {{"opaque", BlendMode::Opaque},
                                                          {"alpha", BlendMode::Alpha},
                                                          {"additive", BlendMode::Additive},
                                                          {"premultiplied", BlendMode::Premultiplied}};

Shader Unlit(std::string name, BlendMode blend, int queue) {
    Shader shader;
    shader.name = std::move(name);
    shader.queue = queue;
    // Filled by position (tag, stencil, blend), so the order of ShaderPass's fields matters here.
    // The stencil stays off and colour writing on.
    shader.passes.push_back({"SRPDefaultUnlit", {}, blend});
    return shader;
}

}  // namespace

int PropertyId(std::string_view name) {
    PropertyNames& names = Names();
    const auto found = names.ids.find(std::string(name));
    if (found != names.ids.end()) return found->second;
    // The number is the table's size before the name is added: the first new name gets 1, the next
    // 2. Names are never removed, so a number stays valid for the process.
    const int id = static_cast<int>(names.names.size());
    names.names.emplace_back(name);
    names.ids.emplace(std::string(name), id);
    return id;
}

// The reference points into a growing vector, so it holds only until PropertyId next adds a name.
const std::string& PropertyName(int id) {
    const PropertyNames& names = Names();
    if (id <= 0 || static_cast<std::size_t>(id) >= names.names.size()) return names.names.front();
    return names.names[static_cast<std::size_t>(id)];
}

const ShaderPass* Shader::FindPass(std::string_view tag) const {
    for (const ShaderPass& pass : passes) {
        if (pass.tag == tag) return &pass;
    }
    return nullptr;
}

// The view points into the tag's stored text and lasts as long as that entry. An absent tag and
// one with an empty value look the same to the caller.
std::string_view Shader::Tag(std::string_view tag) const {
    const auto found = tags.find(tag);
    return found == tags.end() ? std::string_view() : std::string_view(found->second);
}

// The shader is handed out only after every check has passed, so a throw leaves nothing half
// built. Members it does not look for are ignored.
std::shared_ptr<Shader> Shader::FromJson(std::string_view text, std::string_view file) {
    boost::system::error_code error;
    const boost::json::value root = boost::json::parse(text, error);
    if (error || !root.is_object()) throw RenderError(std::string(file) + ": is not a JSON object");
    const boost::json::object& object = root.as_object();
    auto shader = std::make_shared<Shader>();
    const boost::json::value* name = object.if_contains("name");
    if (name == nullptr || !name->is_string() || name->as_string().empty()) Bad(file, "name", "must be a text");
    shader->name = std::string(name->as_string());
    shader->queue = IntIn(object, "queue", 0, kQueueMax, kQueueGeometry, file);
    const boost::json::value* passes = object.if_contains("passes");
    if (passes == nullptr || !passes->is_array() || passes->as_array().empty())
        Bad(file, "passes", "must be a non-empty list of passes");
    for (const boost::json::value& entry : passes->as_array()) {
        if (!entry.is_object()) Bad(file, "passes", "every pass must be an object");
        const boost::json::object& pass = entry.as_object();
        const boost::json::value* tag = pass.if_contains("tag");
        if (tag == nullptr || !tag->is_string() || tag->as_string().empty()) Bad(file, "passes: tag", "must be a text");
        ShaderPass made{std::string(tag->as_string()), {}, EnumIn(pass, "blend", kBlends, BlendMode::Opaque, file)};
        // FindPass sees only the passes already added, so this test must come before the push_back
        // below.
        if (shader->FindPass(made.tag) != nullptr) Bad(file, "passes", "names the tag " + made.tag + " twice");
        if (const boost::json::value* writeColor = pass.if_contains("writeColor")) {
            if (!writeColor->is_bool()) Bad(file, "passes: writeColor", "must be true or false");
            made.writeColor = writeColor->as_bool();
        }
        if (const boost::json::value* stencil = pass.if_contains("stencil")) {
            if (!stencil->is_object()) Bad(file, "passes: stencil", "must be an object");
            const boost::json::object& s = stencil->as_object();
            // The presence of the object is what switches the stencil on: even "stencil": {}
            // enables it, with reference 0, compare always, pass keep and both masks 255.
            made.stencil.enabled = true;
            made.stencil.reference = IntIn(s, "ref", 0, 255, 0, file);
            made.stencil.compare = EnumIn(s, "compare", kCompares, CompareFunction::Always, file);
            made.stencil.pass = EnumIn(s, "pass", kOps, StencilOp::Keep, file);
            made.stencil.readMask = IntIn(s, "readMask", 0, 255, 255, file);
            made.stencil.writeMask = IntIn(s, "writeMask", 0, 255, 255, file);
        }
        shader->passes.push_back(std::move(made));
    }
    if (const boost::json::value* keywords = object.if_contains("keywords")) {
        if (!keywords->is_array()) Bad(file, "keywords", "must be a list of texts");
        for (const boost::json::value& keyword : keywords->as_array()) {
            if (!keyword.is_string() || keyword.as_string().empty()) Bad(file, "keywords", "must be a list of texts");
            shader->keywords.emplace_back(keyword.as_string());
        }
    }
    if (const boost::json::value* tags = object.if_contains("tags")) {
        if (!tags->is_object()) Bad(file, "tags", "must be an object of texts");
        for (const auto& [key, value] : tags->as_object()) {
            if (!value.is_string()) Bad(file, "tags", "must be an object of texts");
            shader->tags.emplace(std::string(key), std::string(value.as_string()));
        }
    }
    return shader;
}

const Shader& Shader::Fallback() {
    static const Shader shader = Unlit("Hidden/Fallback", BlendMode::Opaque, kQueueGeometry);
    return shader;
}

const Shader& Shader::SpriteDefault() {
    static const Shader shader = Unlit("Sprites/Default", BlendMode::Alpha, kQueueTransparent);
    return shader;
}

const Shader& Shader::UiDefault() {
    static const Shader shader = Unlit("UI/Default", BlendMode::Alpha, kQueueTransparent);
    return shader;
}

const Shader& Shader::DepthOnly() {
    static const Shader shader = [] {
        Shader made = Unlit("Hidden/DepthOnly", BlendMode::Opaque, kQueueGeometry);
        // Colour is switched off on a local copy because the static itself is const.
        made.passes.front().writeColor = false;
        return made;
    }();
    return shader;
}

void Shader::SetGlobalKeyword(std::string_view name, bool on) {
    std::vector<std::string>& globals = Globals();
    // lower_bound gives both the place of the name, if present, and the place to insert it: with
    // "A" and "C" on, "B" goes in before "C". Switching on twice, or off when already off, changes
    // nothing.
    const auto at = std::lower_bound(globals.begin(), globals.end(), name);
    const bool present = at != globals.end() && *at == name;
    if (on && !present) globals.emplace(at, name);
    if (!on && present) globals.erase(at);
}

bool Shader::IsGlobalKeywordOn(std::string_view name) {
    const std::vector<std::string>& globals = Globals();
    return std::binary_search(globals.begin(), globals.end(), name);
}

// This is the live table, not a copy, so later switches show through the reference.
const std::vector<std::string>& Shader::GlobalKeywords() { return Globals(); }

void Shader::ClearGlobalKeywords() { Globals().clear(); }

}  // namespace engine::render
