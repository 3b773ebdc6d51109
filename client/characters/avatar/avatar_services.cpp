/*
 * Connects the world and world-object services to the player avatar by filling in their callbacks,
 * so those services can reach the avatar through plain functions. Apart from spawnAvatar, the
 * callbacks look up the live avatar on every call instead of storing it, so they can be installed
 * before one exists and stay valid after it is gone. With no avatar each falls back to a neutral
 * answer or does nothing. Gestures and clothing changes last longer than one call, so they hold an
 * ObjectRef and check it again before use.
 */
#include "client/characters/avatar/avatar_services.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/avatar/player_avatar_animation_trigger.h"
#include "client/characters/clothing/clothing_views.h"
#include "client/world/game_scene.h"
#include "client/world/terrain/terrain_component.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// Gives null when there is no instance. The raw pointer is meant for immediate use; code that
// suspends has to keep an ObjectRef instead.
PlayerAvatar* LiveAvatar() {
    PlayerAvatar* avatar = nullptr;
    return PlayerAvatar::TryGetInstance(avatar) ? avatar : nullptr;
}

// The avatar as the world controller's gesture: the controller may keep it past the avatar's
// scene, so it forwards only while that avatar lives.
class AvatarGesture final : public IGestureControl {
public:
    explicit AvatarGesture(PlayerAvatar& avatar) : avatar_(&avatar) {}
    void StartGestureControl(engine::ui::PointerData* pointer) override {
        if (PlayerAvatar* avatar = avatar_.Get()) avatar->StartGestureControl(pointer);
    }
    // Reports false once the avatar is gone, the same answer a live avatar can give.
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float duration) override {
        PlayerAvatar* avatar = avatar_.Get();
        return avatar != nullptr && avatar->UpdateGestureControl(pointer, duration);
    }
    void StopGestureControl(engine::ui::PointerData* pointer, float duration) override {
        if (PlayerAvatar* avatar = avatar_.Get()) avatar->StopGestureControl(pointer, duration);
    }
    bool stopOnDrag() const override { return true; }

private:
    engine::core::ObjectRef<PlayerAvatar> avatar_;
};

// Loads the clothing's visual for the avatar's gender, adds it to the avatar's extra clothing or
// takes it off, and rebuilds the avatar.
korv::Task<void> SetExtraClothing(std::shared_ptr<configs::ClothingData> clothing, bool active) {
    PlayerAvatar* avatar = LiveAvatar();
    if (avatar == nullptr || !clothing) co_return;
    // The avatar may be destroyed while the visual loads, so the raw pointer is not used across
    // the await but fetched again from this reference afterwards.
    const engine::core::ObjectRef<PlayerAvatar> self = avatar;
    // Stays in force when there is no current profile or the profile has no character yet.
    configs::AvatarBody::Gender gender = configs::AvatarBody::Gender::Female;
    if (korv::Profile::current() != nullptr) {
        if (const auto& character = modules::Roleplaying::InstanceReadonly().character) gender = character->type;
    }
    const configs::AssetReferenceClothing& visual = clothing->Visual(gender);
    // A clothing without a visual for this gender leaves the avatar as it is, without a rebuild.
    if (!visual.IsSet()) co_return;
    std::shared_ptr<configs::ClothingBase> loaded = co_await visual.Load();
    // Null when loading gave nothing or an asset of another type; both end the task below.
    auto modifier = std::dynamic_pointer_cast<const BodyBuilderClothing>(loaded);
    avatar = self.Get();
    if (avatar == nullptr || !modifier) co_return;
    auto& list = avatar->externalModifiers;
    // Compared by pointer, so an item comes off only if the same loaded object was put on. Adding
    // one that is present or removing one that is absent leaves the list unchanged, so repeated
    // calls do not stack clothing, though the avatar is still rebuilt.
    const auto found = std::find(list.begin(), list.end(), modifier);
    if (active && found == list.end()) list.push_back(modifier);
    if (!active && found != list.end()) list.erase(found);
    avatar->UpdateAvatar();
}

}  // namespace

// The strings are the names under which content refers to these components, so renaming a class
// must not change them.
void RegisterAvatarTypes(engine::content::ContentTypes& types) {
    types.Component<PlayerAvatar>("PlayerAvatar");
    types.Component<PlayerAvatarAnimationTrigger>("PlayerAvatarAnimationTrigger");
    RegisterClothingCraftTypes(types);
}

void InstallAvatarServices(WorldServices& world, WorldObjectServices& objects) {
    world.avatarExists = [] { return LiveAvatar() != nullptr; };
    world.avatarGestureControl = [] {
        PlayerAvatar* avatar = LiveAvatar();
        // The empty pointer is spelled out with its type because both branches of the conditional
        // need a common one.
        return avatar != nullptr ? std::make_shared<AvatarGesture>(*avatar) : std::shared_ptr<AvatarGesture>();
    };
    world.spawnAvatar = [](GameScene& scene) { PlayerAvatar::SpawnAtScene(scene); };
    // With no avatar there is nothing to interrupt, so the task is already complete with true and
    // a waiting caller can go on.
    world.interruptAvatar = [] {
        PlayerAvatar* avatar = LiveAvatar();
        return avatar != nullptr ? avatar->StartAction(nullptr) : korv::Task<bool>::FromResult(true);
    };
    world.haltAvatar = [] {
        if (PlayerAvatar* avatar = LiveAvatar()) avatar->ExitAllActions();
    };
    // The caller does not wait for the load. SetExtraClothing takes the pointer by value, so the
    // coroutine owns its copy and the reference passed in may end before the load does.
    world.avatarExtraClothing = [](const std::shared_ptr<configs::ClothingData>& clothing, bool active) {
        AwaitableExtensions::Eat(SetExtraClothing(clothing, active));
    };

    objects.avatarSavedCell = [] {
        // The profile is checked before the saved scenes are read from it; None stands for no
        // known cell.
        if (LiveAvatar() == nullptr || korv::Profile::current() == nullptr) return CloudId::None;
        return modules::Scenes::InstanceReadonly().avatarPosition().index();
    };
    objects.moveTo = [](engine::math::Vector3 point) {
        PlayerAvatar* avatar = LiveAvatar();
        EntityController* entity = avatar != nullptr ? avatar->EntityBehaviour::controller() : nullptr;
        if (entity == nullptr) return;
        const engine::core::SceneObject* plane = entity->plane();
        // An entity without a plane is allowed and gives a destination with no terrain.
        const PathDestination destination(point, 0, plane != nullptr ? plane->Get<TerrainComponent>() : nullptr);
        CloudId saved = CloudId::None;
        AwaitableExtensions::Eat(avatar->MoveTo(saved, destination, configs::CharacterAnimationType::None, -1, ObstacleEffectType::None, false));
    };
    // The return type is written out because nullopt and a vector would not deduce to one type.
    objects.avatarPosition = []() -> std::optional<engine::math::Vector3> {
        PlayerAvatar* avatar = LiveAvatar();
        EntityController* entity = avatar != nullptr ? avatar->EntityBehaviour::controller() : nullptr;
        if (entity == nullptr) return std::nullopt;
        return entity->position();
    };
    objects.moveToPointer = [] {
        PlayerAvatar* avatar = LiveAvatar();
        WorldController* controller = WorldController::Instance();
        // Needs the world controller as well, since the pointer comes from its current gesture.
        if (avatar != nullptr && controller != nullptr) avatar->MoveToPointer(controller->gesturePointer());
    };
}

}  // namespace tamrows::client
