/*
 * Puts a built body on a skinned display, either at once from resolved parameters or after the
 * named assets have loaded. The codecs at the end read parameters from JSON; OnCreated starts the
 * clothing loads, and OnFrame retries TryBuildFromAssets until they are done. That resolves the
 * names into a fresh parameter object and hands it to SetParameters, which generates mesh, texture
 * and materials. The display holds plain pointers to what this component owns, so both
 * SetParameters and OnDestroying change the display before they free anything.
 */
#include "client/characters_base/body/body_builder_mesh.h"

#include <utility>

#include "client/visuals/geometry/generated_mesh_display.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_reader.h"
#include "engine/render/no_device_error.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace {

// One body for both the Material and the PropertyBlock overload, so the two cannot drift apart in
// property names.
template <class Target>
void SetSchemeParameters(Target& target, const engine::render::Texture* texture, const ClothingColorScheme* scheme) {
    target.SetTexture("_MainTex", texture);
    // Without a scheme the _P colours are not written, and the target keeps the values it had.
    if (scheme == nullptr) return;
    // The ctrl values travel in the alpha channel of the middle three colours: c1 of (1, 0.5, 0,
    // 1) with ctrl1 0.2 is sent as (1, 0.5, 0, 0.2). The alpha stored in c1 to c3 is lost, while
    // c0 and c4 keep theirs.
    const auto withAlpha = [](engine::math::Color colour, float alpha) {
        colour.a = alpha;
        return colour;
    };
    target.SetColor("_P0", scheme->c0);
    target.SetColor("_P1", withAlpha(scheme->c1, scheme->ctrl1));
    target.SetColor("_P2", withAlpha(scheme->c2, scheme->ctrl2));
    target.SetColor("_P3", withAlpha(scheme->c3, scheme->ctrl3));
    target.SetColor("_P4", scheme->c4);
}

}  // namespace

void BodyBuilderMesh::SetMaterialParameters(engine::render::Material& target, const engine::render::Texture* texture,
                                            const ClothingColorScheme* scheme) {
    SetSchemeParameters(target, texture, scheme);
}

void BodyBuilderMesh::SetMaterialParameters(engine::render::PropertyBlock& target, const engine::render::Texture* texture,
                                            const ClothingColorScheme* scheme) {
    SetSchemeParameters(target, texture, scheme);
}

std::unique_ptr<engine::render::Material> BodyBuilderMesh::CreateMaterial(const engine::render::Texture* texture,
                                                                          const ClothingColorScheme* scheme) const {
    // The chosen material serves as a template and is copied, so texture and colours set for one
    // submesh do not leak into another. With no template assigned, a default-constructed material
    // is used.
    const std::shared_ptr<const engine::render::Material>& source = scheme != nullptr ? coloredMaterial : material;
    auto made = source ? std::make_unique<engine::render::Material>(*source) : std::make_unique<engine::render::Material>();
    SetMaterialParameters(*made, texture, scheme);
    return made;
}

void BodyBuilderMesh::SetParameters(std::shared_ptr<BodyParameters> value) {
    // Stored before the checks below, so the parameters are kept even when there is no target or
    // body type; the display is then left as it was.
    parameters = std::move(value);
    engine::render::SkinnedMeshDisplay* display = target.Get();
    if (display == nullptr || !parameters || !parameters->mainBody) return;
    const std::shared_ptr<BodyBuilderConfig> config = BodyBuilderConfig::Instance();
    if (!config) throw korv::InvalidOperationException("BodyBuilderMesh: no BodyBuilderConfig is loaded");
    // Runs before the materials are replaced, so a throw here leaves the display's material list
    // as it was. mainMesh and mainTexture are made on the first build and filled again on later
    // ones.
    const std::vector<BodyBuilderTexture> textures =
        config->GenerateBody(*parameters->mainBody, parameters->GetModifiers(), mainMesh, mainTexture, false);
    std::vector<std::unique_ptr<engine::render::Material>> made;
    made.reserve(textures.size());
    for (const auto& [texture, scheme] : textures) made.push_back(CreateMaterial(texture.get(), scheme.get()));
    display->materials.clear();
    for (const auto& m : made) display->materials.push_back(m.get());
    // The assignment frees the previous materials, which is why the display's list is switched to
    // the new pointers first.
    materials_ = std::move(made);
    // A body type without a rig of its own stays on the rig the scene gave the target and animator.
    const std::shared_ptr<const engine::render::Rig>& rig = parameters->mainBody->avatar;
    if (rig) display->rig = rig;
    display->sharedMesh = mainMesh.get();
    display->localBounds = mainMesh->Bounds();
    display->Rebind();
    // The animator is rebound only when the body brings a rig, after the display has been given
    // the same one.
    if (engine::anim::AnimationPlayer* animator = animationTarget.Get(); animator != nullptr && rig) {
        animator->loadedRig = rig;
        animator->Rebind();
    }
}

namespace {

// A scene file's parameters as written.
struct WeightedModifierFile {
    std::int32_t offset = 0;
    std::vector<engine::math::Vector3> vertices;
    float weight = 0;
    BOOST_DESCRIBE_CLASS(WeightedModifierFile, (), (offset, vertices, weight), (), ())
};
struct BodyParametersFile {
    // A plain name, not an asset reference; FindBodyType resolves it once the config is loaded.
    std::string mainBody;
    std::vector<tamrows::AssetReference<configs::ClothingBase>> clothes;
    std::vector<WeightedModifierFile> bodyModifiers;
    BOOST_DESCRIBE_CLASS(BodyParametersFile, (), (mainBody, clothes, bodyModifiers), (), ())
};

// The female list is searched first, so a name present in both lists gives the female entry. Null
// entries are skipped and the match is exact.
std::shared_ptr<const BodyType> FindBodyType(const BodyBuilderConfig& config, const std::string& name) {
    for (const auto* list : {&config.bodyTypesFemale, &config.bodyTypesMale}) {
        for (const auto& type : *list) {
            if (type && type->assetName == name) return type;
        }
    }
    return nullptr;
}

}  // namespace

// Tells the cases apart by exception type, so a NoDeviceError must arrive here unwrapped to be
// logged as information.
void BodyBuilderMesh::LogFailure(const std::exception& error) const {
    // Where nothing draws (a headless run) the body texture cannot be made: the character keeps its
    // template's look, which is information, not a fault to report.
    if (dynamic_cast<const engine::render::NoDeviceError*>(&error) != nullptr) {
        korv::Logger::Current().Log("[BodyBuilderMesh] " + Owner().Path() + ": the body cannot be built where nothing draws: " + error.what());
        return;
    }
    korv::Logger::Current().LogError("[BodyBuilderMesh] " + Owner().Path() + ": the body cannot be built: " + error.what());
}

void BodyBuilderMesh::OnCreated() {
    try {
        // Names or clothing references mean assets must be found first. Anything else, null
        // parameters included, goes straight to SetParameters.
        if (parameters && (!parameters->mainBodyName.empty() || !parameters->clothesVisuals.empty())) {
            // Loads started here finish over the next frames (a reference the bundles do not know
            // fails at once).
            for (const auto& visual : parameters->clothesVisuals) loads_.push_back(visual.Load(true));
            // Set only after the loads have been started, so a Load that throws does not leave
            // OnFrame polling a half-filled list.
            waiting_ = true;
            TryBuildFromAssets();
            return;
        }
        // The pointer is passed by value, so assigning the member from it inside SetParameters is
        // harmless.
        SetParameters(parameters);
    } catch (const std::exception& error) {
        loads_.clear();
        LogFailure(error);
    }
}

void BodyBuilderMesh::OnFrame() {
    if (waiting_) TryBuildFromAssets();
}

// False means something is still loading and the next frame tries again; true means the attempt is
// over, whether it built the body or logged a failure.
bool BodyBuilderMesh::TryBuildFromAssets() {
    try {
        // Asking starts the singleton's load; null while it goes on.
        const std::shared_ptr<BodyBuilderConfig> config = BodyBuilderConfig::Instance();
        if (!config) return false;
        for (const auto& load : loads_) {
            if (!load.IsCompleted()) return false;
        }
        // Cleared before the build, so one set of finished loads is built once and not again on
        // each frame.
        waiting_ = false;
        // Works on a copy, which leaves the object shared through parameters unchanged if a step
        // below throws; body modifiers come along with it.
        auto built = std::make_shared<BodyParameters>(*parameters);
        built->mainBody = FindBodyType(*config, parameters->mainBodyName);
        if (!built->mainBody) {
            throw korv::InvalidOperationException("BodyBuilderConfig has no body type \"" + parameters->mainBodyName + "\"");
        }
        built->clothes.clear();
        // loads_ was filled in the order of clothesVisuals, so index i names the right reference
        // in the error message.
        for (std::size_t i = 0; i < loads_.size(); ++i) {
            auto clothing = std::dynamic_pointer_cast<const BodyBuilderClothing>(loads_[i].GetResult());
            if (!clothing) {
                throw korv::InvalidOperationException("clothing visual " + parameters->clothesVisuals[i].guid() +
                                                      " is not a body builder clothing");
            }
            // Checked before GenerateBody adds the deltas, while the clothing's name is at hand
            // for the message.
            if (clothing->modifier) config->CheckModifier(*clothing->modifier, clothing->assetName);
            built->clothes.push_back(std::move(clothing));
        }
        // The names are resolved now; emptying them marks the new object as ready for the direct
        // route.
        built->mainBodyName.clear();
        built->clothesVisuals.clear();
        loads_.clear();
        SetParameters(std::move(built));
    } catch (const std::exception& error) {
        // Also covers a throw from before the flag was cleared, which would otherwise repeat and
        // be logged on each frame.
        waiting_ = false;
        loads_.clear();
        LogFailure(error);
    }
    return true;
}

void BodyBuilderMesh::OnDestroying() {
    if (engine::render::SkinnedMeshDisplay* display = target.Get()) {
        // A mesh that something else has put on the display since then is left alone.
        if (display->sharedMesh == mainMesh.get()) display->sharedMesh = nullptr;
        display->materials.clear();
    }
    materials_.clear();
    mainMesh.reset();
    mainTexture.reset();
}

}  // namespace tamrows::client

namespace engine::content {

void FieldCodec<std::shared_ptr<tamrows::client::BodyParameters>>::Read(
    const boost::json::value& json, std::shared_ptr<tamrows::client::BodyParameters>& out, ReadContext& context) {
    // A JSON null gives an empty object, not a null pointer; with no names and no body type,
    // SetParameters later returns without building.
    out = std::make_shared<tamrows::client::BodyParameters>();
    if (json.is_null()) return;
    tamrows::client::BodyParametersFile file;
    ReadValue(json, file, context);
    out->mainBodyName = std::move(file.mainBody);
    out->clothesVisuals = std::move(file.clothes);
    for (std::size_t i = 0; i < file.bodyModifiers.size(); ++i) {
        tamrows::client::WeightedModifierFile& entry = file.bodyModifiers[i];
        // Only the broken entry is dropped: offsets 4, -1, 9 give two modifiers and a warning at
        // item 1. Each Enter call needs its own Leave, or later warnings would carry the wrong
        // path.
        if (entry.offset < 0) {
            context.EnterField("bodyModifiers");
            context.EnterItem(i);
            context.Warn("offset must not be negative; the modifier is left out");
            context.Leave();
            context.Leave();
            continue;
        }
        auto modifier = std::make_shared<tamrows::client::BodyModifier>();
        modifier->modifier->offset = entry.offset;
        modifier->modifier->vertices = std::move(entry.vertices);
        out->bodyModifiers.push_back({std::move(modifier), entry.weight});
    }
}

// Null clears the material, a value of another kind warns and keeps what out already held, and an
// object is built into a new material.
void FieldCodec<std::shared_ptr<const engine::render::Material>>::Read(const boost::json::value& json,
                                                                        std::shared_ptr<const engine::render::Material>& out,
                                                                        ReadContext& context) {
    if (json.is_null()) {
        out = nullptr;
        return;
    }
    if (!json.is_object()) {
        context.Warn("expected a material description or null; keeping the default");
        return;
    }
    tamrows::client::MaterialDescription description;
    ReadValue(json, description, context);
    out = description.BuildShared();
}

}  // namespace engine::content
