#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/characters_base/body/player_avatar_builder.h"
#include "client/kernel/routine.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/world_input.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "engine/anim/clip.h"
#include "engine/core/object_ref.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"
#include "shared/profile/cloud_id.h"

namespace tamrows::configs {
class AvatarBody;
}

namespace tamrows::client {

class CharacterAnimation;
class GameScene;
class TerrainComponent;

// The player's own walking character in a world scene: spawned with every scene load (unless the
// new-player-experience test hides it), built from the profile's avatar body, walking to where
// the player taps empty ground, storing the cloud cell a completed tap walk reached (Scenes.Move),
// taking excavation jobs while idle and otherwise playing an idle action every 5 to 10 seconds.
// Other features reach it through TryGetInstance. Main thread; its asynchronous build and tap
// walk resume on the main thread and look the avatar up again after every await.
class PlayerAvatar final : public EntityBehaviour,
                           public IGestureControl,
                           public IEntityStartingPosition,
                           public IEntityActions,
                           public IObstacleExcavator {
public:
    // Floated where the player tapped a cell that is missing or not accessible.
    static inline korv::localization::Lkey<> CantGoThere = "Невозможно дойти";
    // The avatar of the current scene (replaced on every spawn; none in the new-player test).
    // Generation-checked: a destroyed avatar reads as none.
    static inline engine::core::ObjectRef<PlayerAvatar> Instance;

    // Authored on the avatar template: the display that receives the built body and materials.
    engine::core::ObjectRef<engine::render::SkinnedMeshDisplay> generatedTarget;
    // True while the avatar runs its own next-action loop (idle routine, waiting for the main
    // screen); false from StartAction or GetExcavateJobTask until the runner asks NextAction again.
    bool idle = false;
    // Clothing that scene conditions wear on top of the profile's (WorldServices::avatarExtraClothing
    // adds and removes entries, then calls UpdateAvatar).
    std::vector<std::shared_ptr<const BodyBuilderClothing>> externalModifiers;
    // The built body; made with the behaviour and let go when the object is destroyed.
    std::shared_ptr<PlayerAvatarBuilder::AvatarBuilderOutput> body = std::make_shared<PlayerAvatarBuilder::AvatarBuilderOutput>();

    PlayerAvatar() = default;
    // A copy (the template's instance) gets a body of its own.
    PlayerAvatar(const PlayerAvatar& other);

    // --- Static ---
    // True with the avatar when Instance exists and is enabled; else false and null.
    static bool TryGetInstance(PlayerAvatar*& avatar);
    // Called by the scene while it loads: with the new-player-experience test active, no avatar
    // (Instance none) and only the camera warp; otherwise a copy of the global content's avatar
    // template under the scene's root becomes Instance and is attached to the scene.
    static void SpawnAtScene(GameScene& scene);
    // The avatar's stored cell (the saved one of the current scene, else the scene's start cell):
    // its world position in the scene's cloud topology, the camera warped there (size 5, screen
    // offset (0, 0), a scripted move stopped), and its floor index.
    static void WarpCamera(GameScene& scene, engine::math::Vector3& worldPos, std::int32_t& plane);
    // The cell index to store for a walk to `dest`: the cell itself when opened, else the first
    // opened visibility neighbour on the same floor of a playable accessible cell, else -1 (also
    // for a point outside every cell).
    static CloudId GetSaveAvatarPos(const GameScene& scene, const PathDestination& dest);
    // The animation reset of a build: the body type's animation set and `idleAnim` (else the body
    // type's idle clip) go onto `animation`; what the body type lacks keeps the template's.
    static void TakeBodyAnimations(CharacterAnimation& animation, const BodyType& bodyType,
                                   const std::shared_ptr<const engine::anim::Clip>& idleAnim);

    // --- Instance ---
    // Rebuilds from the profile (the Roleplaying module's character), animations reset, default idle.
    void UpdateAvatar();
    // Builds the body with `externalModifiers` and applies, in order: the body type's rig, the
    // animation reset (provider, idle clip; `idleAnim` or the body type's), one material per
    // (texture, scheme) pair (`_ZOffset` -2 after the first), the player's portrait while spawned,
    // the mesh and materials on generatedTarget, the animation refresh. A failed build, or the
    // avatar gone meanwhile, applies nothing; a failure is logged.
    korv::Task<void> BuildAvatar(std::shared_ptr<const configs::AvatarBody> config, bool resetAnimations,
                                 std::shared_ptr<const engine::anim::Clip> idleAnim);
    // Runs `action` (wrapped by the motion library's Check) as the avatar's next action at once,
    // the running one exited hard; the task tells whether it ran to its end. A null action is
    // taken up by the runner and reports true then.
    korv::Task<bool> StartAction(std::shared_ptr<IRoutine> action,
                                 std::optional<korv::TaskCompletionSource<bool>> taskSource = std::nullopt);
    // Asks the running action to exit.
    void ExitAllActions();
    // Walks to `dest` and plays `animation` there; `saveAvatarPos` gets the cell to store
    // afterwards (-1: none). `maxPathDistance` -1 is the game-feel teleport distance. Without a
    // scene the task is false at once.
    korv::Task<bool> MoveTo(CloudId& saveAvatarPos, const PathDestination& dest, configs::CharacterAnimationType animation,
                            float maxPathDistance, ObstacleEffectType effect, bool lookAtCamera);
    // Walks to the terrain point under the pointer (the world tooltips closed first); nothing for
    // a null pointer or a miss.
    void MoveToPointer(engine::ui::PointerData* pointer);
    // The tap walk: nothing closer than 0.5 to the avatar; a clear target gets the click sound and
    // the walk, and a completed walk to a cell other than the stored one sends Scenes.Move (not
    // awaited; a failure is logged); a point without a cell, or on a cell not accessible, floats
    // CantGoThere there; an accessible but blocked cell gets nothing.
    korv::Task<void> RequestMoveTo(engine::math::Vector3 position, const TerrainComponent* plane);
    // Re-applies the current position through the own starting-position handler (which also sets
    // the predicted position); cutscenes call it after moving the avatar.
    void InvokePositionUpdate();
    bool IsIdle() const { return idle; }

    // --- EntityBehaviour ---
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnDestroying() override;

    // --- IGestureControl ---
    void StartGestureControl(engine::ui::PointerData*) override {}
    bool UpdateGestureControl(engine::ui::PointerData*, float) override { return true; }
    // Unless an excavation job of the avatar runs: MoveToPointer.
    void StopGestureControl(engine::ui::PointerData* pointer, float duration) override;
    bool stopOnDrag() const override { return true; }

    // --- IEntityStartingPosition ---
    // WarpCamera's point, facing the camera (180), on the scene terrain's floor of its index.
    void GetDefaultPosition(engine::math::Vector3& position, float& rotation, engine::core::SceneObject*& plane) override;

    // --- IEntityActions ---
    // Idle from here; the shared main-screen wait while the main screen is not on top; else a
    // waiting excavation job, or the idle routine.
    std::shared_ptr<IRoutine> NextAction(IEntityActionScope& scope) override;

    // --- IObstacleExcavator ---
    // Priority 1; true exactly while idle.
    bool CanTakeJob(ClearableEntityBehaviour& entity, std::int32_t& priority) override;
    // Not idle from here; the run there and the job's animation, completing `done`; the cell to
    // store goes to `avatarCloud`.
    std::shared_ptr<IRoutine> GetExcavateJobTask(PathDestination destination, configs::CharacterAnimationType animation,
                                                 std::shared_ptr<CloudId> avatarCloud, korv::TaskCompletionSource<bool> done,
                                                 ObstacleEffectType effect) override;
    EntityController& controller() override { return *EntityBehaviour::controller(); }
    void CancelExcavateJob() override { ExitAllActions(); }

    // The game-feel teleport distance (beyond it a walk teleports), or its default while no
    // parameters are loaded.
    static float TeleportDistance();

    // The materials the last applied build made, one per submesh (generatedTarget shows them).
    const std::vector<std::unique_ptr<engine::render::Material>>& materials() const { return materials_; }

    BOOST_DESCRIBE_CLASS(PlayerAvatar, (EntityBehaviour), (generatedTarget), (), ())

private:
    // Applies a finished build (steps 2 to 7 of BuildAvatar).
    void ApplyBuild(bool resetAnimations, const std::shared_ptr<const engine::anim::Clip>& idleAnim);

    std::vector<std::unique_ptr<engine::render::Material>> materials_;
    // The mesh generatedTarget shows: a build swaps the body's mesh before it is applied, so the
    // shown one is kept until then.
    MeshPtr shownMesh_;
};

}  // namespace tamrows::client
