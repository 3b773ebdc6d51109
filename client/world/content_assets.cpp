/*
 * Decodes the JSON of two assets, GlobalContent and GameFeelParameters, into typed objects, and
 * gives the GUI, world and presentation services access to the loaded content. Small readers check
 * and convert one value, and the Decode functions combine them, often through tables that pair a
 * file key with the address of the member it fills. A value of the wrong kind ends in Fail, whose
 * exception abandons the object being built, so callers get a whole asset or none. The service
 * lambdas look the content up at each call instead of capturing it, so they can be installed
 * before any is loaded.
 */
#include "client/world/content_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/world/guidance/ghost_path.h"
#include "engine/content/content_error.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {
namespace {

using engine::content::ContentError;

// Throws a text such as "GlobalContent: shaders: must be a list". Being noreturn, it lets a reader
// use a value straight after its check, without an else branch.
[[noreturn]] void Fail(std::string_view asset, std::string_view member, std::string_view why) {
    throw ContentError(std::string(asset) + ": " + std::string(member) + ": " + std::string(why));
}

// The error_code overload reports bad syntax without an exception of its own, so broken text and
// well-formed JSON of another kind, such as a list, end in the same ContentError.
boost::json::object Parse(std::string_view text, std::string_view asset) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error);
    if (error || !value.is_object()) Fail(asset, "(file)", "is not a JSON object");
    return std::move(value.as_object());
}

// Null means the key is absent. A key that is present with a JSON null is not an object and fails.
// The pointer leads into `o`, so the parsed root must outlive its use.
const boost::json::object* ObjectAt(const boost::json::object& o, std::string_view key, std::string_view asset) {
    const boost::json::value* v = o.if_contains(key);
    if (v == nullptr) return nullptr;
    if (!v->is_object()) Fail(asset, key, "must be an object");
    return &v->as_object();
}

// Accepts integers as well as fractions. The result is a float, so large whole numbers can lose
// their last digits: 16777217 becomes 16777216.
float Number(const boost::json::value& v, std::string_view asset, std::string_view member) {
    if (!v.is_number()) Fail(asset, member, "must be a number");
    return static_cast<float>(v.to_number<double>());
}

// The fallback stands for an absent key alone; a null or a text under the key still fails.
float NumberOr(const boost::json::object& o, std::string_view key, float fallback, std::string_view asset) {
    const boost::json::value* v = o.if_contains(key);
    return v == nullptr ? fallback : Number(*v, asset, key);
}

// A count or index: a number within the int32 range, its fraction dropped (a float outside the
// range has no int value).
std::int32_t Whole(const boost::json::value& v, std::string_view asset, std::string_view member) {
    if (!v.is_number()) Fail(asset, member, "must be a number");
    const double value = v.to_number<double>();
    // Both bounds lie one beyond the int32 limits and are excluded, because the cast drops the
    // fraction: 2147483647.9 gives 2147483647 and -2147483648.5 gives -2147483648. The negated
    // test also refuses NaN, for which both comparisons are false.
    if (!(value > -2147483649.0 && value < 2147483648.0)) Fail(asset, member, "must be a number within the int32 range");
    return static_cast<std::int32_t>(value);
}

std::int32_t WholeOr(const boost::json::object& o, std::string_view key, std::int32_t fallback, std::string_view asset) {
    const boost::json::value* v = o.if_contains(key);
    return v == nullptr ? fallback : Whole(*v, asset, key);
}

// An absent key and an empty text give the same result, so callers that treat empty as "not set"
// cover both.
std::string TextOr(const boost::json::object& o, std::string_view key, std::string_view asset) {
    const boost::json::value* v = o.if_contains(key);
    if (v == nullptr) return {};
    if (!v->is_string()) Fail(asset, key, "must be a text");
    return std::string(v->as_string());
}

// Alpha must be written out: three numbers fail. The components are not clamped here; SolidTexture
// clamps them when it makes bytes, while MaterialOf passes them on as they are.
engine::math::Color ColorOf(const boost::json::value& v, std::string_view asset, std::string_view member) {
    if (!v.is_array() || v.as_array().size() != 4) Fail(asset, member, "must be a colour [r, g, b, a]");
    const auto& a = v.as_array();
    return {Number(a[0], asset, member), Number(a[1], asset, member), Number(a[2], asset, member), Number(a[3], asset, member)};
}

// The shaders by name: the asset's own, then the engine's built-in sprite and UI shaders.
struct Shaders {
    // Searched in file order before the built-ins, so the first of two shaders with one name wins,
    // and an asset shader may take a built-in's name.
    std::vector<GlobalContent::ShaderPtr> own;
    GlobalContent::ShaderPtr Find(std::string_view name) const {
        for (const auto& shader : own) {
            if (shader->name == name) return shader;
        }
        // Built-ins live for the process: a pointer that owns nothing.
        if (name == engine::render::Shader::SpriteDefault().name) {
            // The pointer is set although it owns nothing, so a test such as `!shader` still sees
            // a shader, and dropping the last copy deletes nothing. The cast removes const to fit
            // ShaderPtr.
            return {std::shared_ptr<void>(), const_cast<engine::render::Shader*>(&engine::render::Shader::SpriteDefault())};
        }
        if (name == engine::render::Shader::UiDefault().name) {
            return {std::shared_ptr<void>(), const_cast<engine::render::Shader*>(&engine::render::Shader::UiDefault())};
        }
        // Null leaves the error to the caller, which knows the field to name in it.
        return nullptr;
    }
};

// A texture of one colour: {"width", "height", "color"} (a placeholder picture).
GlobalContent::TexturePtr SolidTexture(const boost::json::object& o, std::string_view name, std::string_view asset) {
    const int width = WholeOr(o, "width", 1, asset);
    const int height = WholeOr(o, "height", 1, asset);
    // Besides bounding the memory to 1024 × 1024 texels, the check keeps zero and negative sizes
    // away from the texel count and from the divisions in the hole loop.
    if (width < 1 || height < 1 || width > 1024 || height > 1024) Fail(asset, name, "width and height must be 1 to 1024");
    const boost::json::value* color = o.if_contains("color");
    // Without a colour the texture is opaque white.
    const engine::math::Color c = color != nullptr ? ColorOf(*color, asset, name) : engine::math::Color{1, 1, 1, 1};
    auto texture = std::make_shared<engine::render::Texture>(std::string(name), width, height);
    // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut
    // to 255. Without the clamp a component above 1 would not fit a byte.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    std::vector<engine::math::Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                              engine::math::Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    // "hole": [inner, outer] clears a soft rounded square in the middle (the tutorial spotlight's
    // texture): clear within `inner` of the half size from the centre, the colour from `outer` on,
    // the edges clamped so that everything beyond the texture keeps the colour.
    if (const boost::json::value* hole = o.if_contains("hole")) {
        if (!hole->is_array() || hole->as_array().size() != 2) Fail(asset, name, "hole must be [inner, outer]");
        const float inner = static_cast<float>(hole->as_array()[0].to_number<double>());
        const float outer = static_cast<float>(hole->as_array()[1].to_number<double>());
        // Requiring outer > inner keeps the divisor of `t` below from being zero. NaN fails the
        // negated test as well.
        if (!(inner >= 0 && outer > inner)) Fail(asset, name, "hole must have 0 <= inner < outer");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Distance of the texel's centre from the middle, scaled so that the texture's
                // edge would be 1. With width 4, x = 0 gives |0.125 - 0.5| * 2 = 0.75 and x = 1
                // gives 0.25. Taking the centre, by + 0.5, makes the two halves mirror each other.
                const float dx = std::abs((x + 0.5f) / static_cast<float>(width) - 0.5f) * 2;
                const float dy = std::abs((y + 0.5f) / static_cast<float>(height) - 0.5f) * 2;
                // The fourth-power distance is what rounds the square: for dx = dy = 0.5 it gives
                // about 0.595, between the 0.5 of a sharp square and the 0.707 of a circle.
                const float d = std::pow(std::pow(dx, 4.0f) + std::pow(dy, 4.0f), 0.25f);
                // 0 up to `inner`, 1 from `outer` on, and a straight ramp between them.
                const float t = std::clamp((d - inner) / (outer - inner), 0.0f, 1.0f);
                // Smooths the ramp so that it starts and ends flat. With inner 0.5, outer 1 and d
                // = 0.75, t is 0.5 and the factor 0.25 * 2 = 0.5, half the colour's alpha. Red,
                // green and blue stay the same across the hole, so its soft edge takes on no other
                // tint.
                texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)].a =
                    byte(c.a * t * t * (3 - 2 * t));
            }
        }
        texture->wrap = engine::render::TextureWrap::Clamp;
    }
    texture->SetColors(texels);
    texture->Apply(false, true);
    return texture;
}

// A sprite over a solid texture; the sprite keeps its texture alive.
GlobalContent::SpritePtr SolidSprite(const boost::json::object& o, std::string_view name, std::string_view asset) {
    GlobalContent::TexturePtr texture = SolidTexture(o, name, asset);
    // The sprite has just a plain pointer to its texture, so both are put in one block that is
    // freed as a whole.
    struct Owned {
        engine::render::Sprite sprite;
        GlobalContent::TexturePtr texture;
    };
    auto owned = std::make_shared<Owned>();
    owned->texture = texture;
    owned->sprite.texture = texture.get();
    // The sprite shows the whole texture; at the default 100 pixels per unit, a width of 50 is
    // half a unit.
    owned->sprite.texelRect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    owned->sprite.pixelsPerUnit = NumberOr(o, "pixelsPerUnit", 100, asset);
    // Points at the sprite but shares ownership of the block, so the texture lasts as long as any
    // copy of this pointer.
    return {owned, &owned->sprite};
}

// A material {"name", "shader", "color"} over one of the shaders.
GlobalContent::MaterialPtr MaterialOf(const boost::json::object& description, const Shaders& shaders, std::string_view field,
                                      std::string_view asset) {
    // The lookup goes through Shaders, so the asset's shaders must be read before any material is
    // decoded.
    const std::string shaderName = TextOr(description, "shader", asset);
    GlobalContent::ShaderPtr shader = shaders.Find(shaderName);
    if (!shader) Fail(asset, field, "names no shader of the asset: " + shaderName);
    std::string name = TextOr(description, "name", asset);
    // The material receives a plain shader pointer and does not share its ownership; the content's
    // ownShaders list holds the asset's shaders for it. A material without a name takes that of
    // its field.
    auto material = std::make_shared<engine::render::Material>(shader.get(), name.empty() ? std::string(field) : name);
    // Without a "color" the material keeps what its constructor gave it.
    if (const boost::json::value* color = description.if_contains("color")) material->SetColor("_Color", ColorOf(*color, asset, field));
    return material;
}

// The trail's look: {"material", "intermediatePoint", "finalPoint", "shadow" (placeholder
// sprites), the timings by their names, "pointY": [[time, value], ...]}.
std::shared_ptr<GhostPath> DecodeGhostPath(const boost::json::object& o, const Shaders& shaders, std::string_view asset) {
    // Decoding starts from GhostPath's own defaults, and a key missing from the file leaves its
    // member at that default.
    auto path = std::make_shared<GhostPath>();
    if (const boost::json::object* material = ObjectAt(o, "material", asset)) path->material = MaterialOf(*material, shaders, "ghostPath.material", asset);
    const std::pair<std::string_view, GlobalContent::SpritePtr*> sprites[] = {
        {"intermediatePoint", &path->intermediatePoint}, {"finalPoint", &path->finalPoint}, {"shadow", &path->shadow}};
    // Each key is also passed as the sprite's name, which becomes the name of its texture.
    for (const auto& [field, slot] : sprites) {
        if (const boost::json::object* description = ObjectAt(o, field, asset)) *slot = SolidSprite(*description, field, asset);
    }
    const std::pair<std::string_view, float*> numbers[] = {
        {"duration", &path->duration}, {"appearTime", &path->appearTime}, {"offsetTime", &path->offsetTime},
        {"intermediateOffsetY", &path->intermediateOffsetY}, {"finalFrequencyScale", &path->finalFrequencyScale},
        {"finalOffsetY", &path->finalOffsetY}};
    // The slot's present value serves as the fallback, so the defaults are kept in GhostPath and
    // not repeated here.
    for (const auto& [field, slot] : numbers) *slot = NumberOr(o, field, *slot, asset);
    // Without "pointY" the path keeps its default curve. An empty list is not the same: it
    // replaces the curve with one that has no keys.
    if (const boost::json::value* keys = o.if_contains("pointY")) {
        if (!keys->is_array()) Fail(asset, "ghostPath.pointY", "must be a list of [time, value]");
        std::vector<engine::math::CurveKey> curve;
        for (const boost::json::value& key : keys->as_array()) {
            if (!key.is_array() || key.as_array().size() != 2) Fail(asset, "ghostPath.pointY", "must be a list of [time, value]");
            // Keys go in as they come in the file; their times are neither sorted nor compared
            // here.
            curve.push_back({Number(key.as_array()[0], asset, "ghostPath.pointY"), Number(key.as_array()[1], asset, "ghostPath.pointY")});
        }
        path->pointY = engine::math::Curve(std::move(curve));
    }
    return path;
}

// A reference member {"guid": "<GUID>"} (the form the packer follows); null for none.
ObjectTemplateReference TemplateReference(const boost::json::value& v, std::string_view asset, std::string_view member) {
    // Null is a valid way to write "no template" and gives an empty reference.
    if (v.is_null()) return {};
    // The steps fall through to an empty `parsed`, so a value that is no object, a missing guid, a
    // guid that is no text and a text that is no GUID all give the one error below.
    const boost::json::value* guid = v.is_object() ? v.as_object().if_contains("guid") : nullptr;
    const std::optional<korv::Guid> parsed =
        guid != nullptr && guid->is_string() ? korv::Guid::TryParse(guid->as_string()) : std::nullopt;
    if (!parsed) Fail(asset, member, "must be a reference {\"guid\": \"<GUID>\"}");
    return ObjectTemplateReference(*parsed);
}

// A component reference {"guid": "<GUID>", "component": "<type>"}: the object template whose root
// carries the component, and the component's content type name, which must be `type` (the member's
// own type; the component is looked up when the content is installed). Null for none.
ObjectTemplateReference ComponentTemplateReference(const boost::json::value& v, std::string_view asset, std::string_view member,
                                                   std::string_view type) {
    if (v.is_null()) return {};
    const boost::json::value* component = v.is_object() ? v.as_object().if_contains("component") : nullptr;
    // The component name must match exactly. It is checked before the GUID, so a reference wrong
    // in both is reported for its component.
    if (component == nullptr || !component->is_string() || component->as_string() != type) {
        Fail(asset, member, "must be a reference {\"guid\": \"<GUID>\", \"component\": \"" + std::string(type) + "\"}");
    }
    return TemplateReference(v, asset, member);
}

// A list of clip names (the GUID texts of clip assets).
std::vector<std::string> ClipNames(const boost::json::value& v, std::string_view asset, std::string_view member) {
    // The names are not checked to be GUIDs here; ClipOf later gives an empty reference for one
    // that is not.
    if (!v.is_array()) Fail(asset, member, "must be a list of clip names");
    std::vector<std::string> names;
    for (const boost::json::value& item : v.as_array()) {
        if (!item.is_string()) Fail(asset, member, "must be a list of clip names");
        names.emplace_back(item.as_string());
    }
    return names;
}

// A loading pack {"guids": [GUID texts]}; null for none.
std::shared_ptr<quarnel::bundler::BundlerLoadingPack> LoadingPackOf(const boost::json::value& v, std::string_view asset,
                                                                    std::string_view member) {
    if (v.is_null()) return nullptr;
    const boost::json::value* guids = v.is_object() ? v.as_object().if_contains("guids") : nullptr;
    if (guids == nullptr || !guids->is_array()) Fail(asset, member, "must be {\"guids\": [<GUID>, ...]} or null");
    auto pack = std::make_shared<quarnel::bundler::BundlerLoadingPack>();
    for (const boost::json::value& guid : guids->as_array()) {
        // Unlike clip names, a bad GUID here stops the load. The text is kept as written; parsing
        // serves as a check alone.
        if (!guid.is_string() || !korv::Guid::TryParse(guid.as_string())) Fail(asset, member, "guids must be GUID texts");
        pack->guids.emplace_back(guid.as_string());
    }
    return pack;
}

// The clip of a name (none for a name that is no GUID text).
AssetReference<AudioClip> ClipOf(const std::string& guid) {
    // A bad name is no error: it yields a reference without a clip.
    const std::optional<korv::Guid> parsed = korv::Guid::TryParse(guid);
    return parsed ? AssetReference<AudioClip>(*parsed) : AssetReference<AudioClip>();
}

// The clips of a list, each of weight 1.
configs::AudioCollection CollectionOf(const std::vector<std::string>& clips) {
    // List order and repeated names are kept, so a clip listed twice gets two entries; an empty
    // list gives an empty collection.
    configs::AudioCollection collection;
    for (const std::string& clip : clips) collection.entries.push_back({ClipOf(clip), 1.0f});
    return collection;
}

// {"clips": [...], "variants": [{"materialTag", "footprint", "clips"}, ...]}: the footsteps on any
// ground and, per ground tag, their own clips.
std::shared_ptr<const configs::SoundCollectionFootstep> DecodeFootsteps(const boost::json::object& o, std::string_view asset) {
    auto footsteps = std::make_shared<configs::SoundCollectionFootstep>();
    // Set whenever the object is present, even if it lists no clips.
    footsteps->audible = true;
    if (const boost::json::value* clips = o.if_contains("clips")) {
        footsteps->collection = CollectionOf(ClipNames(*clips, asset, "defaultFootsteps"));
    }
    if (const boost::json::value* variants = o.if_contains("variants")) {
        if (!variants->is_array()) Fail(asset, "defaultFootsteps", "variants must be a list");
        for (const boost::json::value& item : variants->as_array()) {
            if (!item.is_object()) Fail(asset, "defaultFootsteps", "a variant must be an object");
            const boost::json::object& variant = item.as_object();
            configs::SoundCollectionFootstep::FootstepVariant decoded;
            // A variant without a tag is accepted with an empty one, and two variants with the
            // same tag are both kept, in file order.
            decoded.materialTag = TextOr(variant, "materialTag", asset);
            if (const boost::json::value* footprint = variant.if_contains("footprint")) {
                if (!footprint->is_bool()) Fail(asset, "defaultFootsteps", "footprint must be true or false");
                decoded.footprint = footprint->as_bool();
            }
            if (const boost::json::value* clips = variant.if_contains("clips")) {
                decoded.collection = CollectionOf(ClipNames(*clips, asset, "defaultFootsteps"));
            }
            footsteps->variants.push_back(std::move(decoded));
        }
    }
    return footsteps;
}

// A scene GUID text ("" for none); a text that is no GUID fails.
std::string SceneGuidText(const boost::json::value& v, std::string_view asset, std::string_view member) {
    // The empty text is let through before the GUID test, which makes "no scene" something a list
    // can hold.
    if (!v.is_string() || (!v.as_string().empty() && !korv::Guid::TryParse(v.as_string()))) {
        Fail(asset, member, "must hold scene GUID texts");
    }
    return std::string(v.as_string());
}

// {"rouletteSkins": ["<scene GUID>", ...], "genericFlashOfferScreen": "<scene GUID>"}: the
// roulette screens' scenes by skin index and the flash-offer screen's scene.
void DecodeSkins(const boost::json::object& o, GlobalContentSkins& skins, std::string_view asset) {
    if (const boost::json::value* list = o.if_contains("rouletteSkins")) {
        if (!list->is_array()) Fail(asset, "skins.rouletteSkins", "must be a list");
        // An empty text still takes its place, so later skins keep their index: with an empty
        // first item, the second item's scene is at index 1.
        for (const boost::json::value& item : list->as_array()) skins.rouletteSkins.push_back(SceneGuidText(item, asset, "skins.rouletteSkins"));
    }
    if (const boost::json::value* flash = o.if_contains("genericFlashOfferScreen")) {
        skins.genericFlashOfferScreen = SceneGuidText(*flash, asset, "skins.genericFlashOfferScreen");
    }
}

// Fills the members that refer to object templates by GUID. Nothing is looked up here, so the
// templates need not be loaded yet.
void DecodeTemplateReferences(const boost::json::object& root, GlobalContent& content, std::string_view asset) {
    // The first text of a row is the key in the file, the second part the member it fills. A new
    // plain reference needs a row here to be read.
    const std::pair<std::string_view, ObjectTemplateReference*> fields[] = {
        {"worldUIPrototype", &content.worldUIPrototype}, {"itemDrop", &content.itemDrop},
        {"floatingText", &content.floatingText}, {"floatingIcon", &content.floatingIcon},
        {"miniBubble", &content.miniBubble}, {"completedView", &content.completedView},
        {"exclamationView", &content.exclamationView}, {"dynamite", &content.dynamite},
        {"mainAudio", &content.mainAudio}, {"tutorial", &content.tutorial},
        {"globalParticles", &content.globalParticles}, {"tapJoy", &content.tapJoy},
        {"progressBarTooltip", &content.progressBarTooltip}, {"questHighlight", &content.questHighlight},
        {"iconStageUpgrade", &content.iconStageUpgrade}, {"playerAvatar", &content.playerAvatar},
        {"altEnergyObsctacleTooltip", &content.altEnergyObsctacleTooltip},
        {"offerwallTemplate", &content.offerwallTemplate},
        {"mainScreenNotificationViewDailyQuest", &content.mainScreenNotificationViewDailyQuest},
        {"timerIcons", &content.timerIcons}};
    for (const auto& [field, slot] : fields) {
        // An absent key leaves the member untouched, while a null assigns an empty reference.
        if (const boost::json::value* v = root.if_contains(field)) *slot = TemplateReference(*v, asset, field);
    }
    // The file key is "dynamiteEffect" although the member is called dynamiteEffectTemplate. The
    // last argument is the component type the file must name.
    if (const boost::json::value* v = root.if_contains("dynamiteEffect")) {
        content.dynamiteEffectTemplate = ComponentTemplateReference(*v, asset, "dynamiteEffect", "ObstacleEffect");
    }
    if (const boost::json::value* v = root.if_contains("globalCharacterScripts")) {
        content.globalCharacterScripts = ComponentTemplateReference(*v, asset, "globalCharacterScripts", "GlobalCharacterScripts");
    }
    const std::pair<std::string_view, std::vector<ObjectTemplateReference>*> lists[] = {
        {"specialMainScreenIcons", &content.specialMainScreenIcons}, {"worldUiIconLists", &content.worldUiIconLists}};
    for (const auto& [field, slot] : lists) {
        const boost::json::value* list = root.if_contains(field);
        if (list == nullptr) continue;
        if (!list->is_array()) Fail(asset, field, "must be a list");
        // A null item appends an empty reference instead of being skipped, so the items after it
        // keep their positions.
        for (const boost::json::value& item : list->as_array()) slot->push_back(TemplateReference(item, asset, field));
    }
}

// Shaders are decoded first, because the shader fields, the materials and the ghost path look them
// up by name. The rest reads separate keys of the root. Root keys that no step asks for are
// ignored, so a misspelled one leaves its member at the default without an error.
std::shared_ptr<GlobalContent> DecodeGlobalContent(std::string_view text) {
    constexpr std::string_view asset = "GlobalContent";
    const boost::json::object root = Parse(text, asset);
    auto content = std::make_shared<GlobalContent>();
    Shaders shaders;
    if (const boost::json::value* list = root.if_contains("shaders")) {
        if (!list->is_array()) Fail(asset, "shaders", "must be a list");
        for (const boost::json::value& item : list->as_array()) {
            // FromJson takes text, so the parsed item is written out again for it.
            shaders.own.push_back(engine::render::Shader::FromJson(boost::json::serialize(item), "GlobalContent: shaders"));
        }
    }
    // The local Shaders ends with this function, but materials were given plain pointers to its
    // shaders. The copied list shares their ownership and keeps those pointers valid while the
    // content lives.
    content->ownShaders = shaders.own;
    const std::pair<std::string_view, GlobalContent::ShaderPtr*> shaderFields[] = {
        {"spritesDefault", &content->spritesDefault}, {"spritesEffects", &content->spritesEffects},
        {"pseudo3d", &content->pseudo3d}, {"pseudo3dEffects", &content->pseudo3dEffects},
        {"normal3d", &content->normal3d}, {"normal3dEffects", &content->normal3dEffects}};
    for (const auto& [field, slot] : shaderFields) {
        const std::string name = TextOr(root, field, asset);
        // An absent or empty name leaves the member as it was; a name that is given must be found.
        if (name.empty()) continue;
        *slot = shaders.Find(name);
        if (!*slot) Fail(asset, field, "names no shader of the asset: " + name);
    }
    // Goes over pairs of file key and pointer to member, so a material added to MaterialMembers is
    // read here without further code.
    for (const auto& [field, member] : GlobalContent::MaterialMembers()) {
        if (const boost::json::object* description = ObjectAt(root, field, asset)) {
            // shared_ptr has no ->* operator, hence the get().
            content.get()->*member = MaterialOf(*description, shaders, field, asset);
        }
    }
    if (const boost::json::object* ghostPath = ObjectAt(root, "ghostPath", asset)) content->ghostPath = DecodeGhostPath(*ghostPath, shaders, asset);
    const std::pair<std::string_view, GlobalContent::SpritePtr*> spriteFields[] = {
        {"SpriteMaskSprite", &content->SpriteMaskSprite}, {"giftIcon", &content->giftIcon}, {"cloud1", &content->cloud1},
        {"cloud3", &content->cloud3}, {"blob", &content->blob}, {"empty", &content->empty}};
    for (const auto& [field, slot] : spriteFields) {
        // The key doubles as the sprite's name and as the place named in errors.
        if (const boost::json::object* description = ObjectAt(root, field, asset)) *slot = SolidSprite(*description, field, asset);
    }
    // Icons by their sprite's GUID text.
    const std::pair<std::string_view, std::shared_ptr<Icon>*> iconFields[] = {
        {"gameEventExtraTokenOfferIcon", &content->gameEventExtraTokenOfferIcon}};
    for (const auto& [field, slot] : iconFields) {
        if (const boost::json::value* v = root.if_contains(field)) {
            // TryParse comes first so that bad text ends in a ContentError naming the field; Parse
            // then gets a text known to be a GUID.
            if (!v->is_string() || !korv::Guid::TryParse(v->as_string())) Fail(asset, field, "must be a sprite GUID text");
            *slot = std::make_shared<Icon>(korv::Guid::Parse(v->as_string()));
        }
    }
    const std::pair<std::string_view, GlobalContent::TexturePtr*> textureFields[] = {
        {"holeTexture", &content->holeTexture}, {"sceneChangeLoadingScreen", &content->sceneChangeLoadingScreen}};
    for (const auto& [field, slot] : textureFields) {
        if (const boost::json::object* description = ObjectAt(root, field, asset)) *slot = SolidTexture(*description, field, asset);
    }
    DecodeTemplateReferences(root, *content, asset);
    const std::pair<std::string_view, std::shared_ptr<quarnel::bundler::BundlerLoadingPack>*> packFields[] = {
        {"initialLoadingPack", &content->initialLoadingPack}, {"firstSessionLoadingPack", &content->firstSessionLoadingPack}};
    for (const auto& [field, slot] : packFields) {
        // A null in the file clears the pack, and an absent key leaves it as it was.
        if (const boost::json::value* pack = root.if_contains(field)) *slot = LoadingPackOf(*pack, asset, field);
    }
    if (const boost::json::value* help = root.if_contains("migrationCompleteHelp")) {
        // Just the outer kind is checked. The pages are kept as raw JSON, so a mistake inside one
        // shows up where they are read, not here.
        if (!help->is_array() && !help->is_null()) Fail(asset, "migrationCompleteHelp", "must be a list of help pages");
        content->migrationCompleteHelp = *help;
    }
    if (const boost::json::value* funnel = root.if_contains("externalAnalyticsFunnelEvents")) {
        content->externalAnalyticsFunnelEvents = TemplateReference(*funnel, asset, "externalAnalyticsFunnelEvents");
    }
    if (const boost::json::object* sounds = ObjectAt(root, "sounds", asset)) {
        for (const auto& member : *sounds) {
            // List fields are tried first, since their value must be a list, while the other
            // fields hold a single text.
            if (std::vector<std::string>* clips = content->sounds.ListField(member.key())) {
                *clips = ClipNames(member.value(), asset, "sounds");
                continue;
            }
            if (!member.value().is_string()) Fail(asset, "sounds", "must hold clip names");
            std::string* clip = content->sounds.Field(member.key());
            // Sound keys come from the file instead of a table, so an unknown one can be noticed
            // and is refused, unlike an unknown key of the root.
            if (clip == nullptr) Fail(asset, "sounds", "has no clip field " + std::string(member.key()));
            *clip = std::string(member.value().as_string());
        }
    }
    if (const boost::json::object* footsteps = ObjectAt(root, "defaultFootsteps", asset)) {
        content->defaultFootsteps = DecodeFootsteps(*footsteps, asset);
    }
    if (const boost::json::object* skins = ObjectAt(root, "skins", asset)) DecodeSkins(*skins, content->skins, asset);
    return content;
}

// Absent colours and layerAbove keep the template's defaults, while the two numbers fall back to
// 0. A bad colour is reported under `member`, the effect's name, and a bad number under its own
// key.
RendererGroupEffectTemplate DecodeEffect(const boost::json::object& o, std::string_view asset, std::string_view member) {
    RendererGroupEffectTemplate e;
    if (const auto* v = o.if_contains("color")) e.color = ColorOf(*v, asset, member);
    if (const auto* v = o.if_contains("blinkColor")) e.blinkColor = ColorOf(*v, asset, member);
    if (const auto* v = o.if_contains("outlineColor")) e.outlineColor = ColorOf(*v, asset, member);
    e.blinkFrequency = NumberOr(o, "blinkFrequency", 0, asset);
    e.outlineThickness = NumberOr(o, "outlineThickness", 0, asset);
    if (const auto* v = o.if_contains("layerAbove")) {
        if (!v->is_bool()) Fail(asset, member, "layerAbove must be true or false");
        e.layerAbove = v->as_bool();
    }
    return e;
}

// Follows the pattern of DecodeGlobalContent: a fresh object is filled from the keys present and
// returned once everything has been read.
std::shared_ptr<GameFeelParameters> DecodeGameFeel(std::string_view text) {
    constexpr std::string_view asset = "GameFeelParameters";
    const boost::json::object root = Parse(text, asset);
    auto parameters = std::make_shared<GameFeelParameters>();
    const std::pair<std::string_view, RendererGroupEffectTemplate*> effects[] = {
        {"obstacleSelected", &parameters->obstacleSelected}, {"cantPlace", &parameters->cantPlace},
        {"blinking", &parameters->blinking}, {"editing", &parameters->editing}, {"inClearQueue", &parameters->inClearQueue}};
    for (const auto& [field, slot] : effects) {
        if (const boost::json::object* description = ObjectAt(root, field, asset)) *slot = DecodeEffect(*description, asset, field);
    }
    if (const boost::json::object* clear = ObjectAt(root, "obstacleClearConfig", asset)) {
        ObstacleClearConfig& c = parameters->obstacleClearConfig;
        c.distanceToTeleport = NumberOr(*clear, "distanceToTeleport", c.distanceToTeleport, asset);
        // The two whole numbers fall back to 3 and 0, the two floats to the values the struct
        // already has. An empty object therefore differs from an absent one: {} writes the 3 and
        // the 0, while absence leaves the struct untouched.
        c.clearModeQueueSize = WholeOr(*clear, "clearModeQueueSize", 3, asset);
        c.clearModeMassClearRadius = NumberOr(*clear, "clearModeMassClearRadius", c.clearModeMassClearRadius, asset);
        c.autoShowNearestObstacleRadius = WholeOr(*clear, "autoShowNearestObstacleRadius", 0, asset);
    }
    if (const boost::json::value* list = root.if_contains("itemDropCategories")) {
        if (!list->is_array()) Fail(asset, "itemDropCategories", "must be a list");
        // Categories are appended in file order; `order` is stored and not used to sort them here.
        for (const boost::json::value& item : list->as_array()) {
            if (!item.is_object()) Fail(asset, "itemDropCategories", "must hold objects");
            const boost::json::object& o = item.as_object();
            ItemCategoryParameters p;
            p.order = WholeOr(o, "order", 0, asset);
            p.cooldownGroup = NumberOr(o, "cooldownGroup", 0.2f, asset);
            p.cooldownItem = NumberOr(o, "cooldownItem", 0.2f, asset);
            // The assignment is skipped for an absent or empty text, leaving customDropSound as it
            // was constructed.
            if (std::string sound = TextOr(o, "customDropSound", asset); !sound.empty()) p.customDropSound = std::move(sound);
            if (const boost::json::value* amounts = o.if_contains("iconAmountByResourceAmount")) {
                if (!amounts->is_array()) Fail(asset, "iconAmountByResourceAmount", "must be a list");
                for (const boost::json::value& a : amounts->as_array()) {
                    // Whole drops the fraction, so 2.9 is stored as 2.
                    p.iconAmountByResourceAmount.push_back(Whole(a, asset, "iconAmountByResourceAmount"));
                }
            }
            parameters->itemDropCategories.push_back(std::move(p));
        }
    }
    return parameters;
}

}  // namespace

std::shared_ptr<GlobalContent> GlobalContent::FromJson(std::string_view text) { return DecodeGlobalContent(text); }
std::shared_ptr<GameFeelParameters> GameFeelParameters::FromJson(std::string_view text) { return DecodeGameFeel(text); }

// Makes the bundle loader able to build both assets from records with these type names. Neither
// lambda catches ContentError, so a refused asset reaches the loader as an exception.
void RegisterVisualsAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders) {
    decoders.RegisterType("GlobalContent", [](const boost::json::object& record) {
        // The record arrives parsed, but FromJson takes text, so it is written out and parsed once
        // more.
        return quarnel::bundler::Asset::Of(GlobalContent::FromJson(boost::json::serialize(record)));
    });
    decoders.RegisterType("GameFeelParameters", [](const boost::json::object& record) {
        return quarnel::bundler::Asset::Of(GameFeelParameters::FromJson(boost::json::serialize(record)));
    });
}

// Lets the GUI ask for sounds and textures by name. With no content loaded, a sound name gives an
// empty text and a texture name gives null.
void InstallGlobalContentServices(GuiServices& services) {
    services.globalSound = [](const std::string& name) {
        const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
        return content ? content->sounds.ByName(name) : std::string();
    };
    // The returned pointer is borrowed: the local handle ends with the call, so the texture lasts
    // just as long as something else holds it or its content.
    services.globalTexture = [](const std::string& name) -> const engine::render::Texture* {
        const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
        if (!content) return nullptr;
        // Two names lead to the same texture.
        if (name == "hole" || name == "holeTexture") return content->holeTexture.get();
        if (name == "sceneChangeLoadingScreen") return content->sceneChangeLoadingScreen.get();
        return nullptr;
    };
}

void InstallGlobalContentServices(WorldServices& services) {
    // Hands out a name, not a texture: the text is one that the globalTexture lambda above
    // resolves. It is empty when no content is loaded or the content has no such texture, so the
    // caller is not given a name that leads nowhere.
    services.sceneChangeLoadingScreen = [] {
        const GlobalContent* content = GlobalContent::Loaded();
        return content != nullptr && content->sceneChangeLoadingScreen ? std::string("sceneChangeLoadingScreen") : std::string();
    };
}

void InstallPresentationContentServices(PresentationServices& services) {
    services.globalContent = []() -> const PresentationContent& {
        // Rebuilt when another content is loaded; the slot hands out a reference to it.
        // Held weakly: a later content made at a freed one's address is another content.
        static PresentationContent built;
        // An expired weak pointer locks to null, just as one that was never set does. The flag
        // below therefore records separately whether `built` was made without content.
        static std::weak_ptr<const GlobalContent> builtFor;
        static bool builtForNone = true;
        const std::shared_ptr<const GlobalContent> content = GlobalContent::Instance();
        // Before any content, the flag is true and the default `built` is returned. When a content
        // appears, the flag alone forces a rebuild; after that the locked pointer must equal the
        // present content. If the content goes away, the flag is false, so an empty set is built
        // once and then reused.
        const bool same = content != nullptr ? !builtForNone && builtFor.lock() == content : builtForNone;
        if (!same) {
            // Assigned in place, so a reference from an earlier call stays valid but shows the new
            // content's values. Starting from an empty object keeps sounds of the former content
            // from staying behind.
            built = PresentationContent();
            builtFor = content;
            builtForNone = content == nullptr;
            if (content != nullptr) {
                // A sound whose name is empty or no GUID becomes a reference without a clip.
                built.cashPurchase = ClipOf(content->sounds.cashPurchase);
                built.buttonClick = ClipOf(content->sounds.buttonClick);
                built.panelSlideIn = ClipOf(content->sounds.panelSlideIn);
                built.panelSlideOut = ClipOf(content->sounds.panelSlideOut);
                // The flying reward icon's landing sound and the default footsteps.
                if (!content->sounds.itemsDrop.empty()) {
                    // Made just for a list with clips; otherwise itemsDrop keeps the value of a
                    // fresh PresentationContent.
                    auto sound = std::make_shared<configs::SoundCollection>();
                    sound->collection = CollectionOf(content->sounds.itemsDrop);
                    sound->audible = true;
                    built.itemsDrop = std::move(sound);
                }
                built.defaultFootsteps = content->defaultFootsteps;
            }
        }
        // The flying reward icon is looked up at each use: its template arrives with the
        // content's bundle, which may be after the first use (a button's click sound at the
        // start), and a template read again (a later run's) is another object.
        if (content != nullptr && content->itemDrop.IsSet()) {
            const auto drop = GlobalContent::LoadedTemplate(content->itemDrop, "itemDrop");
            // Assigned at each call, so a template that is no longer loaded resets the member to
            // null instead of leaving an old object in it.
            built.itemDrop = drop != nullptr ? drop->Get<ItemDropView>() : nullptr;
        }
        return built;
    };
    services.dropConfig = []() -> const ItemDropViewConfig& {
        // Static because the lambda returns a reference, which must stay valid after the call.
        static const ItemDropViewConfig defaults;
        std::shared_ptr<GameFeelParameters> parameters;
        // An exception leaves `parameters` null, so a failed lookup and a lookup that finds
        // nothing both end in the defaults.
        try {
            parameters = GameFeelParameters::Instance();
        } catch (const std::exception&) {
            // No singletons catalogue yet.
        }
        // The catalogue holds the asset while it is loaded.
        return parameters ? parameters->itemDropConfig : defaults;
    };
}

}  // namespace tamrows::client
