/*
 * Keeps the process-wide content asset and answers lookups on it: sounds and materials by name,
 * effects by type, skins by number and icons by stack. Instance returns the held content or loads
 * and installs it on first need; Install then runs Init, which derives the blob mesh, the list of
 * accepted shaders and the dynamite effect. Those derived values therefore exist only after
 * Install. Most lookups answer an unknown key with null or an empty string, leaving it to the
 * caller to do without.
 */
#include "client/visuals/content/global_content.h"

#include <exception>

#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

// The held content: kept strongly (the asset is made for the process), dropped by Install(null).
std::shared_ptr<GlobalContent>& Held() {
    // Returned by reference so that Install can replace the pointer in place. Created on first
    // use, which avoids depending on the order of static initialisation across files.
    static std::shared_ptr<GlobalContent> held;
    return held;
}

}  // namespace

// Gives a pointer to the member itself, so a caller can write the clip as well as read it. Names
// must match exactly, and a new sound can be found by name only once it is in this table.
std::string* GlobalSounds::Field(std::string_view name) {
    const std::pair<std::string_view, std::string*> fields[] = {
        {"objectClick", &objectClick}, {"buttonClick", &buttonClick}, {"shopPlace", &shopPlace},
        {"purchase", &purchase}, {"cashPurchase", &cashPurchase}, {"buildStarted", &buildStarted},
        {"buildCompleted", &buildCompleted}, {"farmEmptyClick", &farmEmptyClick}, {"farmSeedStart", &farmSeedStart},
        {"farmSeedPlant", &farmSeedPlant}, {"farmReadyClick", &farmReadyClick}, {"farmCollectStart", &farmCollectStart},
        {"farmCollectCut", &farmCollectCut}, {"panelSlideIn", &panelSlideIn}, {"panelSlideOut", &panelSlideOut},
        {"craftStart", &craftStart}, {"craftCollect", &craftCollect}, {"fuelProductionDrop", &fuelProductionDrop},
        {"fuelProductionComplete", &fuelProductionComplete}, {"cutsceneTextPlay", &cutsceneTextPlay},
        {"seasonPassExtraOpen", &seasonPassExtraOpen}, {"levelUp", &levelUp},
        {"fuelProductionScreen", &fuelProductionScreen}};
    for (const auto& [field, clip] : fields) {
        if (field == name) return clip;
    }
    return nullptr;
}

// The sounds with several clips are kept apart because their type differs; Field returns null for
// these three names.
std::vector<std::string>* GlobalSounds::ListField(std::string_view name) {
    const std::pair<std::string_view, std::vector<std::string>*> fields[] = {
        {"itemsDrop", &itemsDrop}, {"dynamiteUse", &dynamiteUse}, {"fixedDynamiteUse", &fixedDynamiteUse}};
    for (const auto& [field, clips] : fields) {
        if (field == name) return clips;
    }
    return nullptr;
}

const std::string& GlobalSounds::ByName(std::string_view name) const {
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    // The cast lets this const method share the table in Field; the clip is only read through the
    // result.
    const std::string* clip = const_cast<GlobalSounds&>(*this).Field(name);
    return clip != nullptr ? *clip : none;
}

ObstacleEffect* GlobalEffects::PlayEffect(ObstacleEffectType type, engine::math::Vector3 position,
                                          engine::math::Quaternion rotation) const {
    for (const auto& held : obstacleEffects) {
        // An entry whose object is gone is skipped, and the first one left of the wanted type
        // wins.
        const ObstacleEffect* prototype = held.Get();
        if (prototype == nullptr || prototype->type != type) continue;
        engine::core::SceneObject& copy = engine::core::Instantiate(prototype->Owner());
        copy.localPosition = position;
        copy.localRotation = rotation;
        // Activated after it has been placed, so the copy is already in position when it comes
        // alive.
        copy.SetActive(true);
        ObstacleEffect* effect = copy.Get<ObstacleEffect>();
        if (effect != nullptr) effect->Play();
        // The effect belongs to the new scene object, so the pointer is good only as long as that
        // object exists.
        return effect;
    }
    return nullptr;
}

std::string GlobalContentSkins::GetRouletteSkin(int skin) const {
    // A number outside the list, negative ones included, yields an empty string.
    if (skin < 0 || static_cast<std::size_t>(skin) >= rouletteSkins.size()) return {};
    return rouletteSkins[static_cast<std::size_t>(skin)];
}

std::shared_ptr<GlobalContent> GlobalContent::Instance() {
    if (Held()) return Held();
    std::shared_ptr<GlobalContent> loaded;
    try {
        // A failed or empty load isn't remembered, so a call made too early does no harm to later
        // ones: the next call tries again.
        loaded = quarnel::bundler::Catalog::LoadSingleton<GlobalContent>();
    } catch (const std::exception&) {
        // No singletons catalogue yet (before the bundles start, or in a bare world): no content.
        return nullptr;
    }
    if (loaded) Install(loaded);
    return loaded;
}

GlobalContent* GlobalContent::Loaded() {
    if (Held()) return Held().get();
    // The temporary pointer may go at the end of this line because Instance has stored the content
    // in Held. The raw pointer stays good until Install puts something else there.
    return Instance().get();
}

std::shared_ptr<engine::core::SceneObject> GlobalContent::LoadedTemplate(const ObjectTemplateReference& reference,
                                                                       std::string_view role) {
    // A reference that was never set is a normal case and gives null without a warning.
    if (!reference.IsSet()) return nullptr;
    // Named only when something is wrong: a spawn that finds its template builds no text.
    const auto which = [&] {
        return "[GlobalContent] The template " + (role.empty() ? std::string() : std::string(role) + " ") + reference.guid();
    };
    try {
        korv::Task<std::shared_ptr<engine::core::SceneObject>> load = reference.Load(true);
        // GetResult is reached only for a completed task, so this never waits for a load. A
        // template still on its way counts as absent for this call.
        if (!load.IsCompleted()) {
            korv::Logger::Current().LogWarning(which() + " is still loading; none is used");
            return nullptr;
        }
        std::shared_ptr<engine::core::SceneObject> loaded = load.GetResult();
        if (loaded == nullptr) korv::Logger::Current().LogWarning(which() + " names no object template; none is used");
        return loaded;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(which() + " did not load (" + error.what() + "); none is used");
        return nullptr;
    }
}

void GlobalContent::Install(std::shared_ptr<GlobalContent> content) {
    // Stored before Init runs, so code that Init reaches and that asks for Instance gets this
    // content and doesn't start a second load.
    Held() = std::move(content);
    if (Held()) Held()->Init();
}

void GlobalContent::Init() {
    // The blob is optional: without it, neither the mesh nor the property block is made here.
    if (blob) {
        blobMesh = VisualUtils::GetMesh(*blob, true);
        blobMaterialBlock = std::make_unique<engine::render::PropertyBlock>();
        blobMaterialBlock->SetTexture(RenderSorting::Get().ShaderPropertyMainTex, blob->texture);
    }
    auto shaderOf = [](const MaterialPtr& material) { return material ? material->shader : nullptr; };
    // Taken once from the materials as they are now, so a material or shader exchanged later isn't
    // noticed. A missing material leaves a null in the list.
    validShadersForEffectReplacements = {shaderOf(DefaultSpriteMaterial), pseudo3d.get(), pseudo3dEffects.get(),
                                         shaderOf(CharacterMaterial), shaderOf(CharacterMaterialColor), normal3d.get()};
    // The template is an object template of the content's own bundle, so it is at hand now. A
    // content without one keeps the effect it was given.
    if (dynamiteEffectTemplate.IsSet()) {
        // The member keeps the template object alive, which the effect pointer taken from it on
        // the next line relies on.
        dynamiteEffectObject = LoadedTemplate(dynamiteEffectTemplate, "dynamiteEffect");
        ObstacleEffect* effect = dynamiteEffectObject != nullptr ? dynamiteEffectObject->Get<ObstacleEffect>() : nullptr;
        if (dynamiteEffectObject != nullptr && effect == nullptr) {
            korv::Logger::Current().LogWarning("[GlobalContent] The template dynamiteEffect " + dynamiteEffectTemplate.guid() +
                                               " carries no ObstacleEffect on its root; none is used");
        }
        // Assigned even when null: a template that is set but unusable replaces an effect given
        // earlier.
        dynamiteEffect = effect;
    }
}

bool GlobalContent::AcceptsEffects(const engine::render::Shader* shader) const {
    // Needed because the list itself may hold nulls from unset materials, which a null shader
    // would otherwise match.
    if (shader == nullptr) return false;
    for (const engine::render::Shader* valid : validShadersForEffectReplacements) {
        if (valid == shader) return true;
    }
    return false;
}

std::span<const std::pair<std::string_view, GlobalContent::MaterialPtr GlobalContent::*>> GlobalContent::MaterialMembers() {
    // Static storage keeps the returned span valid after the call. The entries are pointers to
    // members, so one table serves every GlobalContent object.
    static constexpr std::pair<std::string_view, MaterialPtr GlobalContent::*> members[] = {
        {"DefaultSpriteMaterial", &GlobalContent::DefaultSpriteMaterial}, {"EffectSpriteMaterial", &GlobalContent::EffectSpriteMaterial},
        {"ColorMaskSpriteMaterial", &GlobalContent::ColorMaskSpriteMaterial}, {"CloudMaterial", &GlobalContent::CloudMaterial},
        {"UiIgnoreMaskMaterial", &GlobalContent::UiIgnoreMaskMaterial}, {"BlobLightingMaterial", &GlobalContent::BlobLightingMaterial},
        {"CharacterMaterial", &GlobalContent::CharacterMaterial}, {"CharacterMaterialColor", &GlobalContent::CharacterMaterialColor},
        {"BlitMaterial", &GlobalContent::BlitMaterial}, {"DefaultFogMaterial", &GlobalContent::DefaultFogMaterial},
        {"SpriteMaskMaterial", &GlobalContent::SpriteMaskMaterial}, {"SpriteMaskedMaterial", &GlobalContent::SpriteMaskedMaterial},
        {"outlineMaterial", &GlobalContent::outlineMaterial}};
    return members;
}

const engine::render::Material* GlobalContent::MaterialNamed(std::string_view member) const {
    for (const auto& [name, field] : MaterialMembers()) {
        // Null can mean two things here: a known member with no material set, or, after the loop,
        // an unknown name.
        if (name == member) return (this->*field).get();
    }
    return nullptr;
}

std::shared_ptr<Icon> GlobalContent::TryGetLargeIcon(const configs::ItemStack& stack) const {
    for (const LargeResourceIcon& entry : largeResourceIcons) {
        // The entry's amount is a lower bound and the first fit wins. If entries for 1000 and for
        // 100 both equal the stack, an amount of 500 can take just the second, while 5000 takes
        // whichever stands first; larger bounds therefore belong earlier.
        if (entry.stack == stack && entry.stack.amount <= stack.amount) return entry.image;
    }
    return nullptr;
}

std::shared_ptr<Icon> GlobalContent::GetLargeIcon(const configs::ItemStack& stack) const {
    // An entry without an image ends the search above with null, so such a stack also gets its
    // ordinary icon.
    if (std::shared_ptr<Icon> large = TryGetLargeIcon(stack)) return large;
    return ItemStackExtensions::GetIcon(stack);
}

}  // namespace tamrows::client
