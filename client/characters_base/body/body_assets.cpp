/*
 * Turns JSON text into body builder configs and clothing objects, and registers both decoders with
 * the bundle loader. Each decoder parses the text to an object, takes the asset's name from it and
 * pulls the members out through a Reader, which supplies defaults for absent members and throws a
 * ContentError for wrong ones. Nothing half-read is handed out, since an exception discards the
 * object being built. In a config the doll is decoded first, because the body types are checked
 * against its mesh.
 */
#include "client/characters_base/body/body_assets.h"

#include <algorithm>
#include <typeindex>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/content_error.h"
#include "engine/content/field_reader.h"
#include "engine/render/rig.h"

namespace tamrows::client {

namespace {

namespace json = boost::json;
namespace render = engine::render;

// One asset's reading: every failure names the asset and the member.
struct Reader {
    // Starts every error message and also prefixes the names given to the meshes, pictures and
    // rigs read from the asset.
    std::string asset;

    // Builds messages such as "BodyBuilderConfig: doll: is missing". It never returns, so callers
    // use the value right after a failed check without an else branch.
    [[noreturn]] void Fail(std::string_view member, std::string_view why) const {
        throw engine::content::ContentError(asset + ": " + std::string(member) + ": " + std::string(why));
    }
    // Returns null only for an absent key. A member written as JSON null is present, and so fails
    // the kind checks below instead of taking the default.
    const json::value* Member(const json::object& o, std::string_view key) const { return o.if_contains(key); }
    const json::object* Object(const json::object& o, std::string_view key) const {
        const json::value* v = Member(o, key);
        if (v == nullptr) return nullptr;
        if (!v->is_object()) Fail(key, "must be an object");
        return &v->as_object();
    }
    double Number(const json::object& o, std::string_view key, double fallback) const {
        const json::value* v = Member(o, key);
        if (v == nullptr) return fallback;
        if (!v->is_number()) Fail(key, "must be a number");
        return v->to_number<double>();
    }
    // An absent member is 0. A fraction is cut toward zero, 2.9 becoming 2, and the bounds are one
    // beyond the int32 limits to allow for that: 2147483647.5 passes and becomes 2147483647. The
    // check must come before the cast, which is undefined for values that do not fit.
    std::int32_t Whole(const json::object& o, std::string_view key) const {
        const double value = Number(o, key, 0);
        if (!(value > -2147483649.0 && value < 2147483648.0)) Fail(key, "must be within the int32 range");
        return static_cast<std::int32_t>(value);
    }
    // An absent member and an empty list both give an empty result; a caller that must tell them
    // apart has to ask Member first, as Colour does.
    std::vector<float> Floats(const json::object& o, std::string_view key) const {
        std::vector<float> out;
        const json::value* v = Member(o, key);
        if (v == nullptr) return out;
        if (!v->is_array()) Fail(key, "must be a list of numbers");
        for (const json::value& n : v->as_array()) {
            if (!n.is_number()) Fail(key, "must be a list of numbers");
            out.push_back(static_cast<float>(n.to_number<double>()));
        }
        return out;
    }
    // An absent colour takes the fallback, but a present one needs all four numbers: [1, 0, 0]
    // fails rather than getting an assumed alpha.
    engine::math::Color Colour(const json::object& o, std::string_view key, engine::math::Color fallback) const {
        if (Member(o, key) == nullptr) return fallback;
        const std::vector<float> c = Floats(o, key);
        if (c.size() != 4) Fail(key, "must be a colour [r, g, b, a]");
        return {c[0], c[1], c[2], c[3]};
    }
    // A member in the engine's field form, read strictly: what the reader would warn about
    // (a wrong kind, an unknown field) fails the asset.
    template <class T>
    void Described(const json::object& o, std::string_view key, T& out) const {
        const json::value* v = Member(o, key);
        // An absent member leaves `out` as its type initialised it.
        if (v == nullptr) return;
        engine::content::ReadContext context(asset);
        context.EnterField(key);
        engine::content::ReadValue(*v, out, context);
        // Only the first warning is reported. `out` may be partly filled by then, which does no
        // harm while callers drop the object it belongs to.
        if (!context.Warnings().empty()) throw engine::content::ContentError(context.Warnings().front());
    }
    // Null when the member is absent; the caller decides whether that is an error. FromJson takes
    // text, so the parsed object is serialised again, and the mesh is named like
    // "BodyBuilderConfig.doll".
    MeshPtr Mesh(const json::object& o, std::string_view key) const {
        const json::object* m = Object(o, key);
        if (m == nullptr) return nullptr;
        return std::make_shared<render::Mesh>(render::Mesh::FromJson(json::serialize(*m), asset + "." + std::string(key)));
    }
    // Makes a picture of a single colour from a size and a colour; an empty object gives one white
    // texel. Null when the member is absent.
    TexturePtr Picture(const json::object& o, std::string_view key) const {
        const json::object* p = Object(o, key);
        if (p == nullptr) return nullptr;
        const double width = Number(*p, "width", 1), height = Number(*p, "height", 1);
        // Checked as doubles before the casts to int. The upper limit also keeps the texel count
        // small: at most 1024 * 1024 = 1048576, well within an int.
        if (!(width >= 1 && width <= 1024 && height >= 1 && height <= 1024)) Fail(key, "width and height must be 1 to 1024");
        const engine::math::Color c = Colour(*p, "color", {1, 1, 1, 1});
        // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5,
        // cut to 255. Without the clamp a colour above 1 would not fit the byte.
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
        auto texture = std::make_shared<render::Texture>(asset + "." + std::string(key), static_cast<int>(width), static_cast<int>(height));
        texture->SetColors(std::vector<engine::math::Color32>(static_cast<std::size_t>(texture->Width() * texture->Height()),
                                                              {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}));
        texture->Apply(false);
        return texture;
    }
};

// The error code overload reports bad syntax without throwing, so a syntax error and a top-level
// value of another kind end in the same ContentError, with "(file)" in the member's place.
json::object Parse(std::string_view text, std::string_view asset) {
    boost::system::error_code error;
    json::value value = json::parse(text, error);
    if (error || !value.is_object()) throw engine::content::ContentError(std::string(asset) + ": (file): is not a JSON object");
    return std::move(value.as_object());
}

// A name that is not a string is ignored rather than refused, because the name is needed before
// any error can be reported.
std::string NameOf(const json::object& o, std::string_view fallback) {
    const json::value* name = o.if_contains("name");
    return name != nullptr && name->is_string() ? std::string(name->as_string()) : std::string(fallback);
}

// Reads one list of body types in file order; an absent list is an empty result. One faulty entry
// fails the whole config.
std::vector<std::shared_ptr<const BodyType>> BodyTypes(const Reader& config, const json::object& root, std::string_view key,
                                                       const render::Mesh& doll) {
    std::vector<std::shared_ptr<const BodyType>> types;
    const json::value* list = root.if_contains(key);
    if (list == nullptr) return types;
    if (!list->is_array()) config.Fail(key, "must be a list of body types");
    for (const json::value& item : list->as_array()) {
        if (!item.is_object()) config.Fail(key, "must be a list of body types");
        const json::object& o = item.as_object();
        // A reader per entry, so errors name the body type and not the config. Entries without a
        // name share one made of the config and the list, such as
        // "BodyBuilderConfig.bodyTypesMale".
        const Reader reader{NameOf(o, config.asset + "." + std::string(key))};
        auto type = std::make_shared<BodyType>();
        type->assetName = reader.asset;
        type->source = reader.Mesh(o, "source");
        if (!type->source) reader.Fail("source", "is missing");
        // Compares the number of indices in submesh 0 only: a doll with 300 indices (100
        // triangles) needs a source with 300. Which vertices they refer to is not compared.
        if (type->source->Indices(0).size() != doll.Indices(0).size()) reader.Fail("source", "has other triangles than the doll");
        type->texture = reader.Picture(o, "texture");
        if (!type->texture) reader.Fail("texture", "is missing");
        if (const TexturePtr picture = reader.Picture(o, "baseSprite")) {
            // The sprite refers to its picture by raw pointer; the deleter's copy of `picture`
            // keeps the texture alive as long as the sprite.
            auto* sprite = new render::Sprite;
            sprite->texture = picture.get();
            sprite->texelRect = {0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
            type->baseSprite = std::shared_ptr<const render::Sprite>(sprite, [picture](const render::Sprite* s) { delete s; });
        }
        // The rig is optional: without the member `avatar` keeps its initial value.
        if (const json::object* rig = reader.Object(o, "avatar")) {
            type->avatar = std::make_shared<const render::Rig>(render::Rig::FromJson(json::serialize(*rig), reader.asset + ".avatar"));
        }
        reader.Described(o, "idle", type->idleClip);
        reader.Described(o, "animations", type->animations);
        types.push_back(std::move(type));
    }
    return types;
}

// The shader textureBlend draws through: alpha-blending unless the file says otherwise.
struct BlendShader {
    // Held in a shared struct so that the material below can point at it and share its lifetime.
    render::Shader shader;
};

}  // namespace

std::shared_ptr<BodyBuilderConfig> DecodeBodyBuilderConfig(std::string_view text) {
    const json::object root = Parse(text, "BodyBuilderConfig");
    const Reader reader{NameOf(root, "BodyBuilderConfig")};
    auto config = std::make_shared<BodyBuilderConfig>();
    config->doll = reader.Mesh(root, "doll");
    // Must precede the two BodyTypes calls, which dereference the doll.
    if (!config->doll) reader.Fail("doll", "is missing");
    auto blend = std::make_shared<BlendShader>();
    blend->shader.name = "Game/TextureBlend";
    blend->shader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Alpha});
    // The material keeps the shader it names alive.
    auto material = std::make_shared<render::Material>(&blend->shader, "textureBlend");
    // The deleter frees nothing itself. Its captures own the material and the shader, and both are
    // released when the last reference to textureBlend goes.
    config->textureBlend = std::shared_ptr<const render::Material>(material.get(), [material, blend](const render::Material*) {});
    config->bodyTypesMale = BodyTypes(reader, root, "bodyTypesMale", *config->doll);
    config->bodyTypesFemale = BodyTypes(reader, root, "bodyTypesFemale", *config->doll);
    return config;
}

// Every member is optional here, unlike the doll of a config: an empty object decodes to a
// clothing with default values.
std::shared_ptr<BodyBuilderClothing> DecodeBodyBuilderClothing(std::string_view text) {
    const json::object root = Parse(text, "BodyBuilderClothing");
    const Reader reader{NameOf(root, "BodyBuilderClothing")};
    auto clothing = std::make_shared<BodyBuilderClothing>();
    clothing->assetName = reader.asset;
    clothing->order = static_cast<BodyBuilderClothingOrder>(reader.Whole(root, "order"));
    if (const json::object* modifier = reader.Object(root, "modifier")) {
        clothing->modifier->offset = reader.Whole(*modifier, "offset");
        // The path "modifier.offset" is written out because the reader knows only the asset and
        // the key it is given.
        if (clothing->modifier->offset < 0) reader.Fail("modifier.offset", "must not be negative");
        const std::vector<float> deltas = reader.Floats(*modifier, "vertices");
        // The list is flat, x, y, z for one vertex after another: six numbers make two vertices,
        // seven are refused. The check also keeps the loop's i + 2 inside the list.
        if (deltas.size() % 3 != 0) reader.Fail("modifier.vertices", "must hold three numbers a vertex");
        for (std::size_t i = 0; i < deltas.size(); i += 3) clothing->modifier->vertices.push_back({deltas[i], deltas[i + 1], deltas[i + 2]});
        clothing->modifier->texture = reader.Picture(*modifier, "texture");
    }
    clothing->accessory = reader.Mesh(root, "accessory");
    clothing->accessoryTexture = reader.Picture(root, "accessoryTexture");
    // Present but not a boolean is an error, so 0 or 1 will not do; absent keeps the type's own
    // default.
    if (const json::value* colored = root.if_contains("colored")) {
        if (!colored->is_bool()) reader.Fail("colored", "must be true or false");
        clothing->colored = colored->as_bool();
    }
    // Inside a scheme absent colours are value-initialised and absent controls are 0, so a file
    // need list only those it uses. Without the member no scheme is made.
    if (const json::object* c = reader.Object(root, "accessoryColor")) {
        auto scheme = std::make_shared<ClothingColorScheme>();
        scheme->c0 = reader.Colour(*c, "c0", {});
        scheme->c1 = reader.Colour(*c, "c1", {});
        scheme->c2 = reader.Colour(*c, "c2", {});
        scheme->c3 = reader.Colour(*c, "c3", {});
        scheme->c4 = reader.Colour(*c, "c4", {});
        scheme->ctrl1 = static_cast<float>(reader.Number(*c, "ctrl1", 0));
        scheme->ctrl2 = static_cast<float>(reader.Number(*c, "ctrl2", 0));
        scheme->ctrl3 = static_cast<float>(reader.Number(*c, "ctrl3", 0));
        clothing->accessoryColor = scheme;
    }
    // The tags are written as one whole number and cast to the set; an absent member gives 0.
    clothing->suppressVertices = static_cast<ClothingTagSet>(reader.Whole(root, "suppressVertices"));
    clothing->clothingTags = static_cast<ClothingTagSet>(reader.Whole(root, "clothingTags"));
    if (const json::value* list = root.if_contains("alternations")) {
        if (!list->is_array()) reader.Fail("alternations", "must be a list");
        for (const json::value& item : list->as_array()) {
            if (!item.is_object()) reader.Fail("alternations", "must hold objects");
            // Alternations keep the order of the file. An entry without "tags" has 0, and one
            // without "accessory" has a null mesh.
            clothing->alternations.push_back({static_cast<ClothingTagSet>(reader.Whole(item.as_object(), "tags")),
                                              reader.Mesh(item.as_object(), "accessory")});
        }
    }
    return clothing;
}

// The loader hands over parsed records, which are serialised again so that loading runs through
// the same text decoders and checks as a direct call.
void RegisterCharacterAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders) {
    decoders.RegisterType("BodyBuilderConfig", [](const json::object& record) {
        return quarnel::bundler::Asset::Of(DecodeBodyBuilderConfig(json::serialize(record)));
    });
    decoders.RegisterType("BodyBuilderClothing", [](const json::object& record) {
        std::shared_ptr<BodyBuilderClothing> clothing = DecodeBodyBuilderClothing(json::serialize(record));
        quarnel::bundler::Asset asset = quarnel::bundler::Asset::Of(clothing);
        // Clothing configs reference their visuals as the clothing base.
        asset.convert = [clothing](std::type_index type) -> std::shared_ptr<void> {
            // Any other type gets null, meaning that this asset offers no such conversion.
            if (type != std::type_index(typeid(configs::ClothingBase*))) return nullptr;
            // The cast to the base comes first, because the base part may lie at another address
            // than the whole object and a void pointer no longer allows the adjustment. The result
            // shares ownership with `clothing`.
            return std::static_pointer_cast<void>(std::static_pointer_cast<configs::ClothingBase>(clothing));
        };
        return asset;
    });
}

}  // namespace tamrows::client
