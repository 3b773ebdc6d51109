#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/bundles/bundler_catalog.h"
#include "client/bundles/catalog.h"
#include "client/gui/core/bundler_image_utils.h"
#include "engine/core/object_ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

class GhostPath;
class ObstacleEffect;
enum class ObstacleEffectType : std::int32_t;

// The shared clips of the client: each the GUID text of its clip asset ("" for none), the form
// the GUI's UI-clip slot and the presentation's clip references take.
struct GlobalSounds {
    std::string objectClick, buttonClick, shopPlace, purchase, cashPurchase, buildStarted, buildCompleted,
        farmEmptyClick, farmSeedStart, farmSeedPlant, farmReadyClick, farmCollectStart, farmCollectCut, panelSlideIn,
        panelSlideOut, craftStart, craftCollect, fuelProductionDrop, fuelProductionComplete, cutsceneTextPlay,
        seasonPassExtraOpen;
    std::string levelUp, fuelProductionScreen;
    std::vector<std::string> itemsDrop, dynamiteUse, fixedDynamiteUse;
    // The clip of the field named `name`; "" for an unknown name or an unset clip.
    const std::string& ByName(std::string_view name) const;
    // The clip field named `name`, or null.
    std::string* Field(std::string_view name);
    // The clip list field named `name` (the sounds picked among several clips), or null.
    std::vector<std::string>* ListField(std::string_view name);
};

// The obstacle effect templates: inactive objects carrying an ObstacleEffect, copied to play.
struct GlobalEffects {
    std::vector<engine::core::ObjectRef<ObstacleEffect>> obstacleEffects;
    // Copies the first template of `type` to `position` and `rotation` and plays it; nothing when
    // none matches. Returns the copy's effect, or null.
    ObstacleEffect* PlayEffect(ObstacleEffectType type, engine::math::Vector3 position, engine::math::Quaternion rotation) const;
};

// Scene skins: the roulette screens' scenes by skin index and the generic flash-offer screen's.
struct GlobalContentSkins {
    std::vector<std::string> rouletteSkins;
    std::string genericFlashOfferScreen;
    // The scene of skin `skin`, "" when out of range.
    std::string GetRouletteSkin(int skin) const;
};

// A large icon of a resource: shown for stacks equal to `stack` with at least its amount.
struct LargeResourceIcon {
    configs::ItemStack stack;
    std::shared_ptr<Icon> image;
};

// The client-wide content asset: shared materials and shaders, templates of global objects, icons,
// sounds, obstacle effects, skins and the large resource icons. Loaded once from the singletons
// catalogue (Instance) and prepared by Init. Materials, shaders, sprites and textures are owned by
// the asset. Main thread.
class GlobalContent : public quarnel::bundler::ScriptableSingleton<GlobalContent> {
public:
    using MaterialPtr = std::shared_ptr<engine::render::Material>;
    using ShaderPtr = std::shared_ptr<engine::render::Shader>;
    using SpritePtr = std::shared_ptr<engine::render::Sprite>;
    using TexturePtr = std::shared_ptr<engine::render::Texture>;

    TexturePtr holeTexture;
    GlobalSounds sounds;
    GlobalEffects effects;
    // The characters' footsteps where a body names none: clips by ground tag (null: silent).
    std::shared_ptr<const configs::SoundCollectionFootstep> defaultFootsteps;
    MaterialPtr DefaultSpriteMaterial, EffectSpriteMaterial, ColorMaskSpriteMaterial, CloudMaterial,
        UiIgnoreMaskMaterial, BlobLightingMaterial, CharacterMaterial, CharacterMaterialColor, BlitMaterial,
        DefaultFogMaterial;
    ShaderPtr spritesDefault, spritesEffects, pseudo3d, pseudo3dEffects, normal3d, normal3dEffects;
    SpritePtr SpriteMaskSprite;
    MaterialPtr SpriteMaskMaterial, SpriteMaskedMaterial;
    ObjectTemplateReference worldUIPrototype;
    ObjectTemplateReference itemDrop, floatingText, floatingIcon, miniBubble, completedView, exclamationView;
    ObjectTemplateReference dynamite;
    // The world icon row templates, one per IconTooltipSkin value.
    std::vector<ObjectTemplateReference> worldUiIconLists;
    // The effect played on each obstacle a dynamite preview reaches: the ObstacleEffect on the root
    // of the object template dynamiteEffectTemplate, resolved by Init (none while unset, or when
    // the template is not at hand or carries no such effect).
    engine::core::ObjectRef<ObstacleEffect> dynamiteEffect;
    ObjectTemplateReference dynamiteEffectTemplate;
    ObjectTemplateReference mainAudio, tutorial, globalParticles, tapJoy, progressBarTooltip;
    SpritePtr giftIcon;
    ObjectTemplateReference questHighlight;
    // The look and timing of the trail to a hidden quest target; none: no trail is drawn.
    std::shared_ptr<GhostPath> ghostPath;
    TexturePtr sceneChangeLoadingScreen;
    std::shared_ptr<Icon> mailIcon, placeIncreased, placeDecreased;
    // The bundles prefetched at start-up and, on the player's first session, after it (none: nothing
    // to prefetch). Read by the start-up sequence.
    std::shared_ptr<quarnel::bundler::BundlerLoadingPack> initialLoadingPack, firstSessionLoadingPack;
    ObjectTemplateReference iconStageUpgrade, playerAvatar;
    SpritePtr cloud1, cloud3, blob, empty;
    GlobalContentSkins skins;
    std::unique_ptr<engine::render::Mesh> blobMesh;
    std::unique_ptr<engine::render::PropertyBlock> blobMaterialBlock;
    std::vector<ObjectTemplateReference> specialMainScreenIcons;
    // The funnel-milestone asset of the attribution layer (an ExternalAnalyticsFunnelEvents, which
    // the attribution layer loads at each initialisation; unset: none).
    AssetReference<> externalAnalyticsFunnelEvents;
    std::shared_ptr<Icon> gameEventExtraTokenOfferIcon;
    std::vector<LargeResourceIcon> largeResourceIcons;
    ObjectTemplateReference altEnergyObsctacleTooltip;
    // The template of the offer wall's screen.
    ObjectTemplateReference offerwallTemplate;
    MaterialPtr outlineMaterial;
    // Made by Init: the shaders whose renderers take effects (by address).
    std::vector<const engine::render::Shader*> validShadersForEffectReplacements;
    ObjectTemplateReference mainScreenNotificationViewDailyQuest;
    // The countdown shown over a map entity (a TimerIcons template).
    ObjectTemplateReference timerIcons;
    // The object template whose root carries the global character scripts (a
    // GlobalCharacterScripts component of the characters); unset: none.
    ObjectTemplateReference globalCharacterScripts;
    // Shaders the asset defines for its materials, kept alive with it.
    std::vector<ShaderPtr> ownShaders;
    // The object template behind dynamiteEffect, kept alive with the content (set by Init).
    std::shared_ptr<engine::core::SceneObject> dynamiteEffectObject;

    // The held content, else the one loaded from the singletons catalogue (kept, then Init), else
    // null (also while the bundler has no singletons catalogue).
    static std::shared_ptr<GlobalContent> Instance();
    // Instance() without sharing it, for per-frame callers: the content lives while it is held.
    static GlobalContent* Loaded();
    // Makes `content` the held one and runs its Init (null: the next Instance loads again).
    static void Install(std::shared_ptr<GlobalContent> content);
    // The object behind `reference` when it is at hand at once (the templates the content names
    // are object templates of its own bundle, so they load at once); null when unset, and null with
    // a warning naming `role` (the member, for the message), the GUID and the cause when it is
    // still loading, names no object template or failed to load.
    static std::shared_ptr<engine::core::SceneObject> LoadedTemplate(const ObjectTemplateReference& reference,
                                                                     std::string_view role = {});

    // Builds the blob mesh and block and the list of effect-capable shaders, and resolves
    // dynamiteEffect from its template. Once per load.
    void Init();
    // The large icon of `stack` when one fits, else its ordinary icon.
    std::shared_ptr<Icon> GetLargeIcon(const configs::ItemStack& stack) const;
    // The first listed large icon whose stack equals `stack` (amounts aside) with an amount not
    // above `stack`'s; null when none fits.
    std::shared_ptr<Icon> TryGetLargeIcon(const configs::ItemStack& stack) const;
    // Whether `shader` is one of the effect-capable shaders.
    bool AcceptsEffects(const engine::render::Shader* shader) const;
    // The shared material held by the member of that name ("DefaultSpriteMaterial",
    // "CloudMaterial", "outlineMaterial", ...); null for another name or an unset member. Scene
    // files name the content's materials this way.
    const engine::render::Material* MaterialNamed(std::string_view member) const;
    // The material members by name, in declared order (the content file's keys and the names
    // scene files use).
    static std::span<const std::pair<std::string_view, MaterialPtr GlobalContent::*>> MaterialMembers();

    // The content in the JSON text of a "GlobalContent" asset (see client/world/README.md,
    // "World and visuals"). Throws engine::content::ContentError naming the member for a broken one.
    static std::shared_ptr<GlobalContent> FromJson(std::string_view text);
};

}  // namespace tamrows::client
