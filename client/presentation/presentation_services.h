#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/presentation/drag_and_zoom_state.h"
#include "engine/content/asset_reference.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/special_reward.h"

namespace tamrows {
class AudioClip;
}
namespace tamrows::configs {
class SoundCollection;
class SoundCollectionFootstep;
}  // namespace tamrows::configs

namespace tamrows::client {

class ItemDropView;
class ItemDropViewFlyTarget;
struct ItemDropViewConfig;

// The main terrain material at a point: its tag and strength.
struct TerrainMaterial {
    std::string tag;
    float strength = 0;
};

// The terrain of a world scene, as footsteps use it.
class ISceneTerrain {
public:
    virtual ~ISceneTerrain() = default;
    // The main material at a world point.
    virtual TerrainMaterial GetMainMaterialAtPos(engine::math::Vector3 position) = 0;
    // Draws a footprint at a world point with a rotation and strength.
    virtual void EmitFootprint(engine::math::Vector3 position, engine::math::Quaternion rotation, float strength) = 0;
};

// What an animated character tells its sounds: whether animation sounds are on, and the gender
// its sound collections choose by (−1: none).
struct CharacterSoundInfo {
    bool enableAnimationSound = true;
    std::int32_t gender = -1;
};

// The HUD targets of flying reward icons: the main screen's counters and the icons of features
// that sit on it (offers, events, the season pass, clothing). Every member answers none by default.
class IItemFlyTargets {
public:
    // The main screen's fixed counters.
    enum class Counter : std::int32_t {
        Money, Cash, Experience, Inventory, Energy, EnergyAlt, Relations, TamrowerPoints, Collection,
        Clothing, Construction, MapObjectAwards,
    };

    virtual ~IItemFlyTargets() = default;
    // The main screen is on the screen stack (without it no counter is a target).
    virtual bool mainScreenOnStack() const { return false; }
    virtual ItemDropViewFlyTarget* CounterTarget(Counter) { return nullptr; }
    // The main screen's custom icon target for a stack.
    virtual ItemDropViewFlyTarget* GetCustomIconFlyTarget(const configs::ItemStack&) { return nullptr; }
    // The side icon of the active client offer whose item the stack names.
    virtual ItemDropViewFlyTarget* OfferSideIconTarget(const configs::ItemStack&) { return nullptr; }
    // With a game-event screen on the stack: its currency widget for a currency reward
    // (GameEventCurrency), else its score widget; `found` tells whether such a screen is there.
    virtual ItemDropViewFlyTarget* GameEventScreenTarget(SpecialRewardType, const ISpecialReward*, bool& found) {
        found = false;
        return nullptr;
    }
    // The main screen's target for the event of a game-event component reward.
    virtual ItemDropViewFlyTarget* GetEventFlyTarget(const ISpecialReward*) { return nullptr; }
    // Marks a clothing reward as not yet seen.
    virtual void RemoveKnownClothing(const ISpecialReward*) {}
    // The side icon of the extra reward line of a token-scoring event reward.
    virtual ItemDropViewFlyTarget* ExtraOfferLineTarget(const ISpecialReward*) { return nullptr; }
    // The season pass's target for a reward.
    virtual ItemDropViewFlyTarget* SeasonPassTarget(const ISpecialReward*) { return nullptr; }
};

// The global content the presentation uses: the flying icon template, the cash purchase clip, the
// generic drop sound and the default footsteps.
struct PresentationContent {
    engine::core::ObjectRef<ItemDropView> itemDrop;
    AssetReference<AudioClip> cashPurchase;
    std::shared_ptr<const configs::SoundCollection> itemsDrop;
    std::shared_ptr<const configs::SoundCollectionFootstep> defaultFootsteps;
    // The screens' UI sounds.
    AssetReference<AudioClip> buttonClick;
    AssetReference<AudioClip> panelSlideIn;
    AssetReference<AudioClip> panelSlideOut;
};

// What later subsystems give the presentation layer: function slots with neutral defaults, so it
// runs before they exist. Replace members to install them. Main thread.
struct PresentationServices {
    // The world camera: its fast visibility test of a point with a size (none: nothing is
    // visible, so world sounds drop), its state, and the conversions between world points and
    // view positions (none: view x, y are world x, z; the world point of a view position at a
    // height is (x, height, y)).
    std::function<bool(engine::math::Vector3 position, float size)> worldVisible = [](engine::math::Vector3, float) {
        return false;
    };
    std::function<DragAndZoomState()> worldCameraState = [] { return DragAndZoomState{}; };
    std::function<engine::math::Vector2(engine::math::Vector3 world)> worldToViewPos = [](engine::math::Vector3 p) {
        return engine::math::Vector2{p.x, p.z};
    };
    std::function<engine::math::Vector3(engine::math::Vector2 view, float height)> viewToWorld =
        [](engine::math::Vector2 v, float height) { return engine::math::Vector3{v.x, height, v.y}; };
    // The world camera's focus point in view space (none: the origin).
    std::function<engine::math::Vector2()> worldFocusViewPos = [] { return engine::math::Vector2{}; };
    // The world controller is loading a scene.
    std::function<bool()> sceneLoading = [] { return false; };
    // The world camera's holder object, which hears world sounds (none until the world exists).
    std::function<engine::core::SceneObject*()> listener = [] { return nullptr; };

    // The terrain of the world scene enclosing an object; none when it has no enclosing scene.
    std::function<ISceneTerrain*(engine::core::SceneObject&)> sceneTerrain = [](engine::core::SceneObject&) {
        return nullptr;
    };
    // The nearest point of an outline polygon to a point in its plane (none: the point itself).
    std::function<engine::math::Vector3(const std::vector<engine::math::Vector3>& polygon, engine::math::Vector3 point)>
        clampToPolygon = [](const std::vector<engine::math::Vector3>&, engine::math::Vector3 point) { return point; };
    // The global content (none: an empty one).
    std::function<const PresentationContent&()> globalContent;
    // The drop configuration (none: the defaults of ItemDropViewConfig, with flat curves).
    std::function<const ItemDropViewConfig&()> dropConfig;
    // Emits `count` particles of a type at an object's screen position; type 0 or an unknown type
    // does nothing (none: nothing).
    std::function<void(std::int32_t type, engine::core::SceneObject& at, std::int32_t count)> spawnParticles =
        [](std::int32_t, engine::core::SceneObject&, std::int32_t) {};

    // The sound assets an animation event names by its object parameter: a footstep collection,
    // a sound collection (none: neither; a plain audio clip is then taken from the reference).
    std::function<const configs::SoundCollectionFootstep*(const engine::content::AssetReference&)> footstepCollection =
        [](const engine::content::AssetReference&) { return static_cast<const configs::SoundCollectionFootstep*>(nullptr); };
    std::function<const configs::SoundCollection*(const engine::content::AssetReference&)> soundCollection =
        [](const engine::content::AssetReference&) { return static_cast<const configs::SoundCollection*>(nullptr); };

    // The character animation above an object, or none (none: no character).
    std::function<std::optional<CharacterSoundInfo>(engine::core::SceneObject&)> character =
        [](engine::core::SceneObject&) { return std::optional<CharacterSoundInfo>(); };

    // The HUD targets of flying icons (none: no main screen).
    std::function<IItemFlyTargets*()> flyTargets = [] { return static_cast<IItemFlyTargets*>(nullptr); };

    // The installed services (one per process; Reset puts the defaults back).
    static PresentationServices& Current();
    // The installed global content, or an empty one.
    static const PresentationContent& Content();
    // The installed drop configuration, or the defaults.
    static const ItemDropViewConfig& DropConfig();
    static void Reset();
};

}  // namespace tamrows::client
