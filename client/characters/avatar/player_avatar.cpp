/*
 * Puts the player's avatar into a loading scene and turns taps, requests from other features and
 * excavation jobs into character routines. SpawnAtScene publishes the new avatar in Instance and
 * then attaches it; OnAttach registers it with the navigation and starts the first body build. The
 * idle flag ties the action methods together: NextAction sets it, StartAction and
 * GetExcavateJobTask clear it, and CanTakeJob reports it. A tap passes from StopGestureControl
 * through MoveToPointer to RequestMoveTo, which sends the reached cell itself, while MoveTo and
 * GetExcavateJobTask only hand the cell to their callers. On destruction the display lets go of
 * the mesh and materials before they are freed.
 */
#include "client/characters/avatar/player_avatar.h"

#include <cmath>
#include <utility>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "client/presentation/audio_utils.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/world_controller.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using engine::math::Vector3;

namespace {

// The distance within which a tap next to the avatar does not walk it.
constexpr float kTapDeadZone = 0.5f;
// The camera size of the warp to the avatar's cell.
constexpr float kWarpCameraSize = 5;

// Waits frame by frame while the main screen is not on top.
RoutineCoroutine MainScreenWait() {
    while (WaitForMainScreen::ShouldWait()) co_yield RoutineYield{};
}

// Forever: waits 5 to 10 seconds, then plays the idle action.
RoutineCoroutine IdleRoutine(IEntityActionScope& scope) {
    while (true) {
        // A random value of 0.5, for example, waits 7.5 seconds. The wait comes first, so a fresh
        // idle phase starts with a pause.
        co_yield WaitSeconds{5.0f + 5.0f * Engine::RandomValue()};
        co_yield CharacterAiRoutines::RawAnimation(scope, configs::CharacterAnimationType::IdleAction, std::nullopt,
                                                   ObstacleEffectType::None, CharacterAiRoutines::kForever);
    }
}

// Sends the avatar's new cell; the client changes nothing on the answer, so a failure is only
// logged.
korv::Task<void> SendMove(std::shared_ptr<modules::Scenes::Move> request) {
    // RequestMoveTo does not await this task, so the exception has to be handled here rather than
    // by the caller.
    try {
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PlayerAvatar] Scenes.Move failed: ") + error.what());
    }
}

// The scene progress of the scene's config, or null.
const configs::SceneProgress* ProgressOf(const GameScene& scene) {
    const std::shared_ptr<configs::SceneData>& config = scene.attachedSceneData.Get();
    // Null covers both a scene without a config and a missing profile; GetSaveAvatarPos then
    // answers that there is no cell to store.
    if (!config || korv::Profile::current() == nullptr) return nullptr;
    return modules::Scenes::InstanceReadonly().FindProgress(config.get());
}

}  // namespace

// Only the authored display and the extra clothing are copied. The body, the idle flag, the
// materials and the shown mesh start from their defaults, so a copy never shares or frees what its
// template built.
PlayerAvatar::PlayerAvatar(const PlayerAvatar& other)
    : EntityBehaviour(other), generatedTarget(other.generatedTarget), externalModifiers(other.externalModifiers) {}

float PlayerAvatar::TeleportDistance() {
    try {
        if (const std::shared_ptr<GameFeelParameters> parameters = GameFeelParameters::Instance()) {
            return parameters->obstacleClearConfig.distanceToTeleport;
        }
    } catch (const std::exception&) {
        // No singletons catalogue yet: the default below.
    }
    // Reached when the parameters are null as well as when looking them up throws.
    return ObstacleClearConfig{}.distanceToTeleport;
}

// --- Static ---

bool PlayerAvatar::TryGetInstance(PlayerAvatar*& avatar) {
    PlayerAvatar* current = Instance.Get();
    // A disabled avatar is reported as none although Instance still refers to it.
    avatar = current != nullptr && current->enabled() ? current : nullptr;
    return avatar != nullptr;
}

void PlayerAvatar::SpawnAtScene(GameScene& scene) {
    if (configs::ABTestNewPlayerExperienceNHLE::IsActiveNpe()) {
        // Without an avatar nobody calls GetDefaultPosition, which otherwise moves the camera, so
        // the warp is done directly and the returned point and floor are dropped.
        Instance = nullptr;
        Vector3 worldPos;
        std::int32_t plane = -1;
        WarpCamera(scene, worldPos, plane);
        return;
    }
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const std::shared_ptr<engine::core::SceneObject> templ =
        content != nullptr ? GlobalContent::LoadedTemplate(content->playerAvatar, "playerAvatar") : nullptr;
    if (templ == nullptr) {
        korv::Logger::Current().LogWarning("[PlayerAvatar] The global content has no avatar template; no avatar is spawned");
        Instance = nullptr;
        return;
    }
    engine::core::SceneObject& made = engine::core::Instantiate(*templ, &scene.Owner());
    PlayerAvatar* avatar = made.FindInChildren<PlayerAvatar>(true);
    EntityController* entity = avatar != nullptr ? avatar->EntityBehaviour::controller() : nullptr;
    if (entity == nullptr) {
        korv::Logger::Current().LogError("[PlayerAvatar] The avatar template has no PlayerAvatar with an EntityController");
        // The copy already hangs under the scene's root, so an unusable one must be destroyed here
        // or it would stay in the scene.
        made.Table().Destroy(&made);
        Instance = nullptr;
        return;
    }
    // Set before Attach, so code reached while attaching already finds the new avatar through
    // Instance.
    Instance = avatar;
    entity->Attach(scene);
}

void PlayerAvatar::WarpCamera(GameScene& scene, Vector3& worldPos, std::int32_t& plane) {
    // Without a profile the start cell of the empty grid stands in, so the position and floor are
    // filled in either case, even when there is no world controller to move the camera.
    const configs::CloudCursor cell = korv::Profile::current() != nullptr ? modules::Scenes::InstanceReadonly().avatarPosition()
                                                                          : configs::CloudGrid::Empty().avatarDefaultSpawn();
    worldPos = scene.topology().WorldPosition(cell);
    if (WorldController* world = WorldController::Instance()) {
        // The control routine is stopped first, since one still running could move the camera away
        // from the warped point.
        world->cameraController.StopControlRoutine();
        world->cameraController.WarpTo(worldPos, kWarpCameraSize, {0, 0});
    }
    plane = static_cast<std::int32_t>(cell.data().plane);
}

// Whether the point is clear does not matter here; PositionClear is called only to find the cell.
// Example: cell 12 is not opened but playable and accessible, its neighbour 11 is opened on
// another floor and 13 is opened on the same floor, so 13 is returned. Among several matches the
// first in neighbour order wins.
CloudId PlayerAvatar::GetSaveAvatarPos(const GameScene& scene, const PathDestination& dest) {
    ClientCloud* cell = nullptr;
    (void)scene.PositionClear(dest.point, dest.plane, kTapDeadZone, cell);
    if (cell == nullptr) return CloudId::None;
    const configs::SceneProgress* progress = ProgressOf(scene);
    if (progress == nullptr) return CloudId::None;
    if (progress->groups[cell->index()]) return cell->index();
    if (!cell->playable || !cell->accessible) return CloudId::None;
    for (const ClientCloud* neighbour : cell->visNeighbours()) {
        if (neighbour != nullptr && neighbour->plane == cell->plane && progress->groups[neighbour->index()]) return neighbour->index();
    }
    return CloudId::None;
}

// --- Instance ---

void PlayerAvatar::UpdateAvatar() {
    std::shared_ptr<const configs::AvatarBody> character;
    if (korv::Profile::current() != nullptr) character = modules::Roleplaying::InstanceReadonly().character;
    // Without a profile a null config is passed on. The build is only started here, so callers
    // must not expect the new body on return.
    AwaitableExtensions::Eat(BuildAvatar(std::move(character), true, nullptr));
}

korv::Task<bool> PlayerAvatar::StartAction(std::shared_ptr<IRoutine> action, std::optional<korv::TaskCompletionSource<bool>> taskSource) {
    // Cleared before the runner is involved: if it asked NextAction during StartActionRaw, the
    // true set there must not be overwritten afterwards.
    idle = false;
    korv::Task<bool> task;
    // Check fills `task` through the reference, so it has to run before the task is returned; the
    // routine handed to the runner is the wrapper, not the bare action.
    std::shared_ptr<StartActionCheck> wrapped = CharacterAiRoutines::Check(std::move(action), task, std::move(taskSource));
    if (EntityController* entity = EntityBehaviour::controller()) entity->StartActionRaw(std::move(wrapped), false);
    return task;
}

void PlayerAvatar::ExitAllActions() {
    if (EntityController* entity = EntityBehaviour::controller()) entity->ExitAction();
}

korv::Task<bool> PlayerAvatar::MoveTo(CloudId& saveAvatarPos, const PathDestination& dest, configs::CharacterAnimationType animation,
                                      float maxPathDistance, ObstacleEffectType effect, bool lookAtCamera) {
    // Only exactly -1 selects the default. Zero is a real distance and is passed on, as
    // PlayerAvatarAnimationTrigger does.
    if (maxPathDistance == -1) maxPathDistance = TeleportDistance();
    // Written before the early return, so the caller reads a defined value even when no walk
    // starts.
    saveAvatarPos = CloudId::None;
    GameScene* current = scene();
    EntityController* entity = EntityBehaviour::controller();
    if (current == nullptr || entity == nullptr) return korv::Task<bool>::FromResult(false);
    korv::Task<bool> task = StartAction(CharacterAiRoutines::MoveAndPlayAnimation(*entity, dest, maxPathDistance, animation,
                                                                                  korv::TaskCompletionSource<bool>(), effect,
                                                                                  lookAtCamera, configs::CharacterAnimationType::Walk));
    // Derived from the destination, not from where the avatar ends up, and known before the walk
    // has finished. Nothing is sent here; a caller that stores the cell should first await the
    // task's true.
    saveAvatarPos = GetSaveAvatarPos(*current, dest);
    return task;
}

void PlayerAvatar::MoveToPointer(engine::ui::PointerData* pointer) {
    if (pointer == nullptr) return;
    WorldController* world = WorldController::Instance();
    // This comes before the scene and ray checks, so a tap that hits no terrain still closes the
    // tooltips.
    if (world != nullptr) world->CloseTooltips();
    GameScene* current = scene();
    if (current == nullptr) return;
    Vector3 hit;
    TerrainComponent* floor = nullptr;
    if (!current->RaycastPlane(current->ScreenRay(pointer->position), hit, floor)) return;
    AwaitableExtensions::Eat(RequestMoveTo(hit, floor));
}

korv::Task<void> PlayerAvatar::RequestMoveTo(Vector3 position, const TerrainComponent* plane) {
    // The scene may go while the walk runs: the avatar is looked up again after the await.
    const engine::core::ObjectRef<PlayerAvatar> self = this;
    GameScene* current = scene();
    EntityController* entity = EntityBehaviour::controller();
    if (current == nullptr || entity == nullptr) co_return;
    if (engine::math::Distance(position, entity->position()) < kTapDeadZone) co_return;
    ClientCloud* cell = nullptr;
    if (!current->PositionClear(position, plane, kTapDeadZone, cell)) {
        // A blocked point on an accessible cell returns without a message; past this branch the
        // cell is relied on to be non-null.
        if (cell == nullptr || !cell->accessible) (void)FloatingText::SpawnFreeFloatingText(
                position, korv::localization::LStringPtr(std::shared_ptr<void>(), &CantGoThere));
        co_return;
    }
    const CloudId target = cell->index();
    // Cell index and scene config are taken before the await, so the request names the scene the
    // walk began in even if another is loaded meanwhile.
    const std::shared_ptr<configs::SceneData> sceneConfig = current->attachedSceneData.Get();
    AudioUtils::PlayUi(ObjectClickSound());
    const PathDestination destination(position, 0, plane);
    const bool completed = co_await StartAction(
        CharacterAiRoutines::PathFindMove(*entity, destination, TeleportDistance(), configs::CharacterAnimationType::Walk, 0));
    // A walk replaced by another action ends with false and stores nothing. The avatar may be gone
    // by now, so it is checked through `self`, and no member is used after this point.
    if (!completed || self.Get() == nullptr || korv::Profile::current() == nullptr) co_return;
    // Compared with the position stored now, not the one at the tap, because it can change during
    // the walk; an unchanged cell needs no request.
    if (target == modules::Scenes::InstanceReadonly().avatarPosition().index()) co_return;
    auto request = std::make_shared<modules::Scenes::Move>();
    request->scene = sceneConfig;
    request->position = target;
    AwaitableExtensions::Eat(SendMove(std::move(request)));
}

void PlayerAvatar::InvokePositionUpdate() {
    if (EntityController* entity = EntityBehaviour::controller()) entity->SetPosition(entity->position(), this);
}

// --- EntityBehaviour ---

void PlayerAvatar::OnAttach(GameScene& attached) {
    EntityBehaviour::OnAttach(attached);
    EntityController* entity = EntityBehaviour::controller();
    if (entity == nullptr) return;
    entity->Owner().SetActive(true);
    // Registration comes before UpdateAvatar, whose build is not awaited, so the avatar is known
    // to the navigation without waiting for its body.
    if (GameSceneNavigation* navigation = GameSceneNavigation::Of(attached)) navigation->AddCharacter(*entity);
    entity->UpdateState();
    UpdateAvatar();
}

void PlayerAvatar::OnSpawn() {
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->RegisterExcavator(*this);
}

void PlayerAvatar::OnDespawn() {
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->UnregisterExcavator(*this);
}

void PlayerAvatar::OnDestroying() {
    // The reference must not outlive the table it points into (a new run makes a new one).
    if (Instance.Get() == this) Instance = nullptr;
    // A queue that outlives the avatar must not offer it jobs.
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->UnregisterExcavator(*this);
    if (engine::render::SkinnedMeshDisplay* display = generatedTarget.Get()) {
        // The display holds plain pointers to a mesh and materials owned here, so they are cleared
        // before the owners below are reset. A mesh that someone else put on the display is left
        // alone.
        if (display->sharedMesh == shownMesh_.get()) display->sharedMesh = nullptr;
        display->materials.clear();
    }
    EntityBehaviour::OnDestroying();
    materials_.clear();
    shownMesh_.reset();
    if (body) body->Dispose();
}

// --- IGestureControl ---

void PlayerAvatar::StopGestureControl(engine::ui::PointerData* pointer, float) {
    // A walk would exit the running action hard, so taps are ignored during a dig instead of
    // breaking off the job.
    if (const ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance(); queue != nullptr && queue->IsCurrentlyExcavating(*this)) return;
    MoveToPointer(pointer);
}

// --- IEntityStartingPosition ---

void PlayerAvatar::GetDefaultPosition(Vector3& position, float& rotation, engine::core::SceneObject*& plane) {
    GameScene* current = scene();
    // Without a scene the outputs keep the caller's values.
    if (current == nullptr) return;
    std::int32_t floor = -1;
    // Asking for the default position also moves the camera, so this is not a plain query.
    WarpCamera(*current, position, floor);
    rotation = 180;
    const TerrainView* terrain = current->terrain.Get();
    TerrainComponent* component = terrain != nullptr ? terrain->GetFloor(floor) : nullptr;
    plane = component != nullptr ? &component->Owner() : nullptr;
}

// --- IEntityActions ---

std::shared_ptr<IRoutine> PlayerAvatar::NextAction(IEntityActionScope& scope) {
    // Must precede TakeExcavationJob: CanTakeJob answers with this flag, and a job taken clears it
    // again in GetExcavateJobTask.
    idle = true;
    if (WaitForMainScreen::ShouldWait()) return RoutineCoroutine::Share(MainScreenWait());
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) {
        if (std::shared_ptr<IRoutine> job = queue->TakeExcavationJob(*this)) return job;
    }
    // The idle routine never ends by itself; it lasts until the runner drops it for another
    // action.
    return RoutineCoroutine::Share(IdleRoutine(scope));
}

// --- IObstacleExcavator ---

bool PlayerAvatar::CanTakeJob(ClearableEntityBehaviour&, std::int32_t& priority) {
    priority = 1;
    return idle;
}

std::shared_ptr<IRoutine> PlayerAvatar::GetExcavateJobTask(PathDestination destination, configs::CharacterAnimationType animation,
                                                           std::shared_ptr<CloudId> avatarCloud, korv::TaskCompletionSource<bool> done,
                                                           ObstacleEffectType effect) {
    idle = false;
    EntityController* entity = EntityBehaviour::controller();
    GameScene* current = scene();
    // The cell is written immediately, before the returned routine has taken a step, and a null
    // `avatarCloud` means the caller does not want it.
    if (avatarCloud) *avatarCloud = current != nullptr ? GetSaveAvatarPos(*current, destination) : CloudId::None;
    if (entity == nullptr) return nullptr;
    // Unlike MoveTo, this returns the routine without starting it, so NextAction can hand it to
    // the runner; the avatar runs to the job instead of walking.
    return CharacterAiRoutines::MoveAndPlayAnimation(*entity, destination, TeleportDistance(), animation, std::move(done), effect, false,
                                                     configs::CharacterAnimationType::Run);
}

}  // namespace tamrows::client
