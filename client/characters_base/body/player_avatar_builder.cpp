/*
 * Gathers the visuals a body wears, turns each into a modifier instance and has the loaded
 * BodyBuilderConfig bake them into one mesh and texture. Up to the last co_await it only collects
 * clothing; after that it runs to its end without suspending. The output's avatarVersion ties
 * overlapping builds together: each takes the next number at its start and gives up if a newer one
 * was taken while it loaded.
 */
#include "client/characters_base/body/player_avatar_builder.h"

#include <algorithm>
#include <utility>

#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

using configs::ClothingGroupType;

// BuildAvatar asks this before it looks at the worn item, so a visual left out of a face-only
// build is not even loaded.
bool PlayerAvatarBuilder::ShouldIgnoreTypeWhenBuildingFace(ClothingGroupType group) {
    return group == ClothingGroupType::Pants || group == ClothingGroupType::Boots || group == ClothingGroupType::Backpack;
}

namespace {

// The editor's default body: female, White, each group's default clothing.
std::shared_ptr<const configs::AvatarBody> MakeDefaultBody() {
    auto body = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female, configs::AvatarBody::Modification::White);
    body->ResetAllClothingToDefault();
    return body;
}

}  // namespace

korv::Task<bool> PlayerAvatarBuilder::BuildAvatar(std::shared_ptr<const configs::AvatarBody> body,
                                                  std::shared_ptr<AvatarBuilderOutput> output,
                                                  std::vector<std::shared_ptr<const BodyBuilderClothing>> externalModifiers,
                                                  bool buildFaceOnly) {
    if (!body) body = MakeDefaultBody();
    // Taken before the first co_await: if another build starts while this one, holding 1, still
    // loads, the output moves on to 2 and the check after the loads stops this one.
    const std::int32_t version = ++output->avatarVersion;

    std::vector<korv::Task<std::shared_ptr<configs::ClothingBase>>> loads;
    // Covers the groups from Hairs to Hat by number, so a group placed outside that range would
    // not be built.
    for (std::int32_t g = static_cast<std::int32_t>(ClothingGroupType::Hairs); g <= static_cast<std::int32_t>(ClothingGroupType::Hat); ++g) {
        const auto group = static_cast<ClothingGroupType>(g);
        if (buildFaceOnly && ShouldIgnoreTypeWhenBuildingFace(group)) continue;
        const std::shared_ptr<configs::ClothingData> worn = body->Worn(group);
        if (!worn) continue;
        const configs::AssetReferenceClothing& visual = worn->Visual(body->type);
        if (!visual.IsSet() || body->GetClothingSuppressor(group) != ClothingGroupType::None) continue;
        loads.push_back(visual.Load());
    }
    std::vector<std::shared_ptr<const BodyBuilderClothing>> clothes;
    clothes.reserve(loads.size() + externalModifiers.size());
    // Awaited in the order requested, so the clothes keep group order whichever load ends first.
    for (const auto& load : loads) {
        std::shared_ptr<configs::ClothingBase> loaded = co_await load;
        // A visual of another type becomes null here, and both loops below skip it.
        clothes.push_back(std::dynamic_pointer_cast<const BodyBuilderClothing>(loaded));
    }
    for (auto& external : externalModifiers) clothes.push_back(std::move(external));

    if (output->avatarVersion != version) co_return false;

    const std::shared_ptr<BodyBuilderConfig> config = BodyBuilderConfig::Instance();
    if (!config) throw korv::InvalidOperationException("PlayerAvatarBuilder: no BodyBuilderConfig is loaded");
    std::shared_ptr<const BodyType> bodyType = config->GetBodyType(body->type, body->modification);
    if (!bodyType) throw korv::InvalidOperationException("PlayerAvatarBuilder: BodyBuilderConfig has no body type for the body");
    // The tags are united first because GetModifierInstance takes those of the whole outfit, later
    // items included.
    ClothingTagSet worn = ClothingTagSet::None;
    for (const auto& clothing : clothes) {
        if (clothing) worn = worn | clothing->clothingTags;
    }
    std::vector<BodyBuilderModifierInstance> instances;
    instances.reserve(clothes.size());
    for (const auto& clothing : clothes) {
        if (!clothing) continue;
        // A visual's deltas are checked against the doll as it arrives, so a broken asset is named.
        if (clothing->modifier) config->CheckModifier(*clothing->modifier, clothing->assetName);
        instances.push_back(clothing->GetModifierInstance(worn));
    }
    // Stable, so visuals of equal order stay in group order, with the external modifiers after the
    // worn ones.
    std::stable_sort(instances.begin(), instances.end(), [](const auto& a, const auto& b) {
        return static_cast<std::int64_t>(a.order) < static_cast<std::int64_t>(b.order);
    });
    // Built into new objects and swapped in only once the build has finished: a failure leaves the
    // output's previous mesh and texture in place and usable.
    MeshPtr mesh;
    TexturePtr texture;
    std::vector<BodyBuilderTexture> textures = config->GenerateBody(*bodyType, instances, mesh, texture, buildFaceOnly);
    output->mesh = std::move(mesh);
    output->bodyTexture = std::move(texture);
    output->textures = std::move(textures);
    output->bodyType = std::move(bodyType);
    co_return true;
}

}  // namespace tamrows::client
