/*
 * Carries out what a cutscene does to the world: camera, weather, scene changes, character moves,
 * spawned objects, sounds and the split screen. A method starts its effect and hands the player a
 * routine to step, or null when there is nothing to wait for. These routines are coroutines that
 * yield null to pass a step, or another routine to be run first. Looking a character up through
 * FindCharacter also marks it as involved, which lets ReleaseCharacters end its action later.
 * Spawned and moved objects leave cleanup entries, which Unspawn runs by tag and DisposeCleanup
 * runs at once without fades.
 */
#include "client/characters/cutscenes/cutscene_world_actions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/avatar/mass_character_action.h"
#include "client/characters/cutscenes/cutscene_behaviour.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/math/global_random.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

using configs::CutsceneRoutinePtr;
using engine::math::Vector2;
using engine::math::Vector3;

// --- CutsceneCoroutine ---

CutsceneCoroutine::~CutsceneCoroutine() { Destroy(); }

// Puts the coroutine under shared ownership. MoveNext depends on this, since the pointer it takes
// from weak_from_this to stay alive during a step is null for an object no shared_ptr owns.
CutsceneRoutinePtr CutsceneCoroutine::Share(CutsceneCoroutine&& coroutine) {
    return std::make_shared<CutsceneCoroutine>(std::move(coroutine));
}

// Runs the body to its next yield or its end. False means that the body is finished or was
// disposed during this step; an exception from the body is rethrown here, after the state has been
// settled.
bool CutsceneCoroutine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    // A step may close the cutscene, whose player then lets this routine go: keep it alive and its
    // frame in place until the step has returned.
    const std::shared_ptr<CutsceneCoroutine> keep = weak_from_this().lock();
    // Drops the routine yielded by the previous step, so that a body which now runs to its end
    // does not leave an old one in Current.
    handle_.promise().current = nullptr;
    // While this is set, the frame is executing and must not be destroyed: destroying a coroutine
    // that is not suspended is undefined behaviour. Dispose reads the flag for that reason.
    running_ = true;
    handle_.resume();
    running_ = false;
    // Taken out of the promise before Destroy below, which frees the promise together with the
    // frame.
    std::exception_ptr error = std::exchange(handle_.promise().error, nullptr);
    const bool more = !handle_.done() && !disposeRequested_;
    // Carries out a Dispose that came from inside the step. The result was computed before this,
    // because afterwards there is no handle left to ask.
    if (disposeRequested_) Destroy();
    if (error) std::rethrow_exception(error);
    return more;
}

// Tests the handle first, as the promise lives in the frame and is gone once Destroy has run.
CutsceneRoutinePtr CutsceneCoroutine::Current() const {
    return handle_ && !disposeRequested_ ? handle_.promise().current : nullptr;
}

// Between steps the frame is destroyed at once. From inside a step the request is just recorded,
// and MoveNext destroys the frame when the body has suspended.
void CutsceneCoroutine::Dispose() {
    if (running_) {
        disposeRequested_ = true;
        return;
    }
    Destroy();
}

void CutsceneCoroutine::Destroy() noexcept {
    // The member is emptied before the frame is destroyed, so a destructor of one of the frame's
    // locals that gets back to this object finds no handle, and a second call does nothing.
    if (handle_) std::exchange(handle_, {}).destroy();
}

namespace {

// Waits `seconds` of the frame clock, one player step at a time.
CutsceneCoroutine WaitFor(float seconds) {
    // The end is a point on the clock, not a count of steps: from time 12.0 with 0.5 seconds, the
    // loop ends at the first step that reads 12.5 or later. Zero or negative seconds end it
    // without a yield.
    const float end = Engine::Clock().time() + seconds;
    while (Engine::Clock().time() < end) co_yield nullptr;
}

// Waits until `done` holds, one player step at a time.
CutsceneCoroutine PauseUntilDone(std::function<bool()> done) {
    while (!done()) co_yield nullptr;
}

// Calls `action` at the routine's first step, then waits forever (until the player lets it go).
CutsceneCoroutine ActThenWaitForever(std::function<void()> action) {
    action();
    while (true) co_yield nullptr;
}

// May be null; the callers here test it before use.
WorldController* World() { return WorldController::Instance(); }

// The character's entity controller, or null (the behaviour's own accessor answers a reference).
EntityController* EntityOf(CharacterEntityBehaviour* character) {
    // Passes null through, so the result of a character lookup can be handed in unchecked and one
    // test covers both a missing character and a missing controller.
    return character != nullptr ? character->EntityBehaviour::controller() : nullptr;
}

GameScene* CurrentScene() {
    WorldController* world = World();
    return world != nullptr ? world->currentScene() : nullptr;
}

// Whether `scene` is the config of the scene the world shows.
bool Shown(const configs::SceneData* scene) {
    // False when no scene is shown. Configs are compared with GameItem::Equals, not by address.
    GameScene* current = CurrentScene();
    return current != nullptr && configs::GameItem::Equals(current->attachedSceneData.Get().get(), scene);
}

// A mass action with the entity of each of its characters' parts, so that a part whose character
// was destroyed counts as finished at the next step.
class MassParts {
public:
    std::shared_ptr<MassCharacterAction> mass = std::make_shared<MassCharacterAction>();

    // Pairs the entity with the wrapper that mass->Add has just put at the back of its list, so
    // nothing may be added to the mass action between these two lines.
    void Add(EntityController& entity, std::shared_ptr<IRoutine> action, float delay) {
        mass->Add(entity, std::move(action), delay);
        parts_.push_back({mass->actions.back(), engine::core::ObjectRef<EntityController>(&entity)});
    }
    // One step: parts of destroyed characters are finished; true while a part runs.
    bool Step() {
        // Dead parts are disposed before the mass action moves on, so they no longer hold it up in
        // this same step. The disposal is repeated at later steps while other parts run, so a
        // wrapper's Dispose has to bear repeated calls.
        for (auto& [action, entity] : parts_) {
            if (entity.Get() == nullptr) action->Dispose();
        }
        return mass->MoveNext();
    }

private:
    // The entities are held by references that answer null after destruction; they do not keep a
    // character alive.
    std::vector<std::pair<std::shared_ptr<MassCharacterAction::WrappingAction>, engine::core::ObjectRef<EntityController>>> parts_;
};

// Runs the mass action to its end, one step a frame.
CutsceneCoroutine RunMass(std::shared_ptr<MassParts> parts) {
    while (parts->Step()) co_yield nullptr;
}

// The navigation point a spawn or a move aims for beside `entity`: the walkable point nearest P
// within kNavigationSearchDistance, else P, where P is the low corner of the entity's renderer
// bounds on the ground. The x half-extent is taken on both axes, as the authored content expects.
Vector3 NavigationPointNear(EntityController& entity, GameScene* scene) {
    // Without a renderer group the box has no extent, and P is the entity's own position with y
    // set to 0.
    engine::math::Box bounds{entity.position(), {}};
    if (const RendererGroup* group = entity.rendererGroup()) bounds = group->GetBounds();
    // With centre (10, 1, 6) and extents (2, 1, 3), P is (8, 0, 4): 2 is taken off both x and z,
    // and the z half-extent of 3 is not used.
    const Vector3 p{bounds.centre.x - bounds.extents.x, 0, bounds.centre.z - bounds.extents.x};
    const GameSceneNavigation* navigation = scene != nullptr ? GameSceneNavigation::Of(*scene) : nullptr;
    return navigation != nullptr ? navigation->FindClosestPoint(p, CutsceneWorldActions::kNavigationSearchDistance) : p;
}

// Folds the letters A to Z and compares other bytes exactly, whatever the locale. The size test
// comes first because std::equal reads as many characters from b as a has.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

// --- Cleanup entries ---

CutsceneWorldActions::Destroyer::Destroyer(engine::core::SceneObject& target, EntityController* entity)
    : target(&target), entity(entity) {}

// Starts the fade-out and answers true, which tells Unspawn to wait before it calls Dispose. An
// entry without an entity, or whose entity is gone, has nothing to fade and answers false.
bool CutsceneWorldActions::Destroyer::PreDispose() {
    EntityController* live = entity.Get();
    if (live == nullptr) return false;
    live->StartImmediateAction(CharacterAiRoutines::Fade(*live, false));
    return true;
}

// An object that is gone or already marked is skipped, so a second entry for the same object, or a
// second call on this one, has no effect.
void CutsceneWorldActions::Destroyer::Dispose() {
    // An entity's Destroyer names the entity's own object: the object goes with its controller,
    // as it does with the temporary object's root that holds it.
    if (engine::core::SceneObject* live = target.Get(); live != nullptr && !live->IsMarkedForDestroy()) engine::core::Destroy(live);
}

// Takes a Component and not the IMobileEntity itself, so that the reference can notice the
// object's destruction. The position is the one Dispose puts the object back to, not the goal of
// the move.
CutsceneWorldActions::Mover::Mover(engine::core::Component& mobile, Vector3 targetPosition)
    : mobile(&mobile), targetPosition(targetPosition) {}

void CutsceneWorldActions::Mover::Dispose() {
    // A destroyed object gives a null pointer, and the cast of null is null, so this one test
    // covers both that and a component of another kind.
    if (auto* entity = dynamic_cast<IMobileEntity*>(mobile.Get())) entity->SetCenter(targetPosition);
}

// --- CutsceneWorldActions ---

float CutsceneWorldActions::CameraSize(float zoomLevel) { return std::exp(zoomLevel) * 4; }

CutsceneWorldActions::CutsceneWorldActions(CutsceneWorldHost& host,
                                           std::map<std::string, engine::core::ObjectRef<engine::core::SceneObject>> cameraOverlays)
    : host_(host), cameraOverlays_(std::move(cameraOverlays)) {}

CutsceneWorldActions::~CutsceneWorldActions() = default;

// Unspawn disposes entries without taking them off this list, so DisposeCleanup meets them again.
// An entry's Dispose must therefore stand a second call: Destroyer finds its object gone, and
// Mover sets the same centre once more.
void CutsceneWorldActions::AddCleanup(std::shared_ptr<ICleanable> entry, std::string tag) {
    cutsceneCleanup_.push_back({std::move(entry), std::move(tag)});
}

// A plain search of the current scene that leaves the involved list untouched. Entities without a
// character config are passed over, and the first match wins if a character is present twice.
CharacterEntityBehaviour* CutsceneWorldActions::FirstCharacterOf(const configs::CharacterData& character) {
    GameScene* scene = CurrentScene();
    if (scene == nullptr) return nullptr;
    for (CharacterEntityBehaviour* found : scene->GetEntitiesRaw<CharacterEntityBehaviour>(false)) {
        if (found->character && configs::GameItem::Equals(found->character.get(), &character)) return found;
    }
    return nullptr;
}

// Not a pure query: a found character becomes involved, and ReleaseCharacters will end its action
// unless RemoveInvolvedCharacter is called first.
CharacterEntityBehaviour* CutsceneWorldActions::FindCharacter(const configs::CharacterData& character) {
    CharacterEntityBehaviour* found = FirstCharacterOf(character);
    if (found != nullptr) AddInvolvedCharacter(*found);
    return found;
}

CharacterEntityBehaviour* CutsceneWorldActions::FindCharacter(const std::shared_ptr<configs::CharacterData>& character) {
    return character ? FindCharacter(*character) : nullptr;
}

void CutsceneWorldActions::AddInvolvedCharacter(CharacterEntityBehaviour& character) {
    // Keeps a character from being listed twice, however many commands look it up, so that its
    // release calls ExitAction once.
    if (!IsInvolved(character)) involvedCharacters_.emplace_back(&character);
}

void CutsceneWorldActions::RemoveInvolvedCharacter(const CharacterEntityBehaviour& character) {
    // References to destroyed characters answer null, which equals no address, so they stay in the
    // list here; involvedCharacters() filters them out.
    std::erase_if(involvedCharacters_, [&character](const auto& held) { return held.Get() == &character; });
}

bool CutsceneWorldActions::IsInvolved(const CharacterEntityBehaviour& character) const {
    return std::any_of(involvedCharacters_.begin(), involvedCharacters_.end(),
                       [&character](const auto& held) { return held.Get() == &character; });
}

// The pointers are good for immediate use. Code that waits across steps has to hold object
// references instead.
std::vector<CharacterEntityBehaviour*> CutsceneWorldActions::involvedCharacters() const {
    std::vector<CharacterEntityBehaviour*> live;
    for (const auto& held : involvedCharacters_) {
        if (CharacterEntityBehaviour* character = held.Get()) live.push_back(character);
    }
    return live;
}

// Ignores a target that names a scene other than the one shown. A target that cannot be resolved
// falls back to the cutscene's own entity.
CutsceneRoutinePtr CutsceneWorldActions::FocusOn(const configs::SceneIdRef& target, float zoomLevel, const std::string& focusPoint,
                                                 bool animate) {
    if (target.scene && !Shown(target.scene.get())) return nullptr;
    EntityController* entity = SceneUtils::TryResolve(target);
    if (entity == nullptr) entity = host_.cutsceneEntity();
    WorldController* world = World();
    if (entity == nullptr || world == nullptr) return nullptr;
    const Vector3 position = entity->GetInteractionPointPosition(focusPoint);
    if (!animate) {
        // A warp is finished at once, so there is nothing to wait for. Zoom level 0 gives camera
        // size exp(0) * 4 = 4, and level 1 gives about 10.87.
        world->cameraController.WarpTo(position, CameraSize(zoomLevel), screenOffset());
        return nullptr;
    }
    // Shared between the camera's callback and the waiting routine, since either may outlive the
    // other and both outlive this call. The callback's bool is not looked at, so the wait ends
    // whichever value is reported.
    auto arrived = std::make_shared<bool>(false);
    world->cameraController.MoveCameraTo(position, CameraSize(zoomLevel), screenOffset(), [arrived](bool) { *arrived = true; });
    return CutsceneCoroutine::Share(PauseUntilDone([arrived] { return *arrived; }));
}

// The preset is remembered even when there is no preset manager to receive it.
CutsceneRoutinePtr CutsceneWorldActions::ChangeWeather(const std::shared_ptr<configs::ScenePreset>& weather) {
    weather_ = weather;
    if (ScenePresetManager* presets = ScenePresetManager::Instance()) presets->SetCutScenePreset(weather);
    return nullptr;
}

void CutsceneWorldActions::ClearWeather() {
    weather_.reset();
    if (ScenePresetManager* presets = ScenePresetManager::Instance()) presets->SetCutScenePreset(nullptr);
}

CutsceneRoutinePtr CutsceneWorldActions::ChangeScene(const std::shared_ptr<configs::SceneData>& scene) {
    // No scene, or one that is already shown, needs no loading and no wait.
    if (!scene || Shown(scene.get())) return nullptr;
    configs::ISceneAccessToken* token = nullptr;
    if (!modules::Scenes::InstanceReadonly().CanAccessScene(*scene, token)) {
        // Built before the routine because the message is copied into it. That routine does not
        // end by itself, so the cutscene cannot run on in the wrong scene before the player lets
        // it go.
        const std::string error = "Cannot move cutscene to scene " + scene->ToString() + " because it is not active";
        // Halted from a step of the routine, so the close finds the player between steps.
        return CutsceneCoroutine::Share(ActThenWaitForever([this, error] { host_.Halt(error); }));
    }
    // The lambda captures nothing and takes its data as parameters. Parameters are stored in the
    // coroutine's frame, while captures would stay in the lambda object, a temporary that is gone
    // after this statement. The host goes in by reference and has to outlive the routine.
    return CutsceneCoroutine::Share([](CutsceneWorldHost& host, std::shared_ptr<configs::SceneData> data) -> CutsceneCoroutine {
        WorldController* world = World();
        if (world == nullptr) co_return;
        auto load = world->LoadScene(*data, nullptr, WorldServices::Current().sceneChangeLoadingScreen());
        while (!load.IsCompleted()) co_yield nullptr;
        // Stays null when the load throws or yields no scene; both cases end in SkipCutscene
        // below, since the rest of the cutscene expects the new scene.
        GameScene* loaded = nullptr;
        try {
            loaded = load.GetResult().first;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        if (loaded == nullptr) host.SkipCutscene();
    }(host_, scene));
}

// Starts the move on the character's own runner. ContinueImmediately returns null straight away;
// the other follow types return a routine that waits for the move and, with FollowCharacter, for
// the camera too.
CutsceneRoutinePtr CutsceneWorldActions::MoveCharacter(const std::shared_ptr<configs::CharacterData>& character,
                                                       const configs::SceneIdRef& target, configs::MoveType moveType,
                                                       configs::MoveCharacter::FollowType follow, const std::string& interactionPoint,
                                                       float extraRange, configs::MoveCommandLookDirection lookDirection,
                                                       configs::CharacterAnimationType animationType) {
    using Follow = configs::MoveCharacter::FollowType;
    CharacterEntityBehaviour* mover = FindCharacter(character);
    EntityController* targetEntity = SceneUtils::TryResolve(target);
    if (EntityOf(mover) == nullptr || targetEntity == nullptr) return nullptr;
    EntityController& moving = *EntityOf(mover);
    std::shared_ptr<IRoutine> move =
        CharacterAiRoutines::MoveScriptable(moving, *targetEntity, moveType, interactionPoint, extraRange, lookDirection, animationType);
    // Left empty for ContinueImmediately, and the later test of it decides between waiting and
    // returning at once.
    std::optional<korv::Task<bool>> arrived;
    if (follow != Follow::ContinueImmediately) {
        korv::Task<bool> task;
        // Wraps the move so that its end can be watched through the task. This has to happen
        // before the start below, which must be given the wrapper and not the bare move.
        move = CharacterAiRoutines::Check(std::move(move), task);
        arrived = task;
    }
    moving.StartActionRaw(move, false);

    // Starts as true, so without a camera move the wait depends on the character alone.
    auto cameraArrived = std::make_shared<bool>(true);
    if (follow == Follow::FollowCharacter) {
        if (WorldController* world = World()) {
            *cameraArrived = false;
            world->cameraController.MoveCameraTo(moving.predictedPosition(), -1, screenOffset(),
                                                 [cameraArrived](bool) { *cameraArrived = true; });
        }
    }
    // The target, when it is a character itself, looks at the mover once the wait is over.
    CharacterEntityBehaviour* targetCharacter = targetEntity->GetBehaviour<CharacterEntityBehaviour>();
    // The target may be made to look round below, so it has to be released with the others.
    if (targetCharacter != nullptr) AddInvolvedCharacter(*targetCharacter);
    // Holds both sides by object reference, as it may run many steps later, when either can be
    // gone. If the target is not a character, the looker is empty and the call does nothing.
    auto lookBack = [mover = engine::core::ObjectRef<EntityController>(&moving),
                     looker = engine::core::ObjectRef<CharacterEntityBehaviour>(targetCharacter)] {
        EntityController* moved = mover.Get();
        CharacterEntityBehaviour* character = looker.Get();
        EntityController* entity = EntityOf(character);
        if (moved == nullptr || entity == nullptr) return;
        entity->StartActionRaw(CharacterAiRoutines::LookAt(*entity, moved->predictedPosition()), false);
    };
    if (!arrived) {
        lookBack();
        return nullptr;
    }
    // Waits for both the move and the camera. The destruction of the mover ends just its half of
    // the wait, and the move's bool result is not read, so an unsuccessful move goes on to the
    // look as well.
    return CutsceneCoroutine::Share([](korv::Task<bool> moved, engine::core::ObjectRef<EntityController> mover, std::shared_ptr<bool> camera,
                                       std::function<void()> then) -> CutsceneCoroutine {
        // A mover destroyed meanwhile has nothing more to wait for.
        while ((!moved.IsCompleted() && mover.Get() != nullptr) || !*camera) co_yield nullptr;
        then();
    }(*arrived, engine::core::ObjectRef<EntityController>(&moving), cameraArrived, std::move(lookBack)));
}

CutsceneRoutinePtr CutsceneWorldActions::MoveCharacters(const std::vector<configs::MassMoveCommand>& commands,
                                                        const configs::SceneIdRef& target, configs::MoveType moveType, bool focusCamera,
                                                        const std::string& focusCameraPoint,
                                                        configs::CharacterAnimationType animationType) {
    EntityController* targetEntity = SceneUtils::TryResolve(target);
    if (targetEntity == nullptr) return nullptr;
    auto parts = std::make_shared<MassParts>();
    for (const configs::MassMoveCommand& command : commands) {
        CharacterEntityBehaviour* character = FindCharacter(command.character);
        EntityController* entity = EntityOf(character);
        // A character that is missing from the scene is left out, and the others still move.
        if (entity == nullptr) continue;
        parts->Add(*entity,
                   CharacterAiRoutines::MoveScriptable(*entity, *targetEntity, moveType, command.interactionPoint, 0,
                                                       configs::MoveCommandLookDirection::Target, animationType),
                   0);
    }
    if (focusCamera) {
        if (WorldController* world = World()) {
            // Makes the camera a part of the same mass action, ended when the camera reports its
            // arrival. RunMass thus waits for the characters and the camera together.
            std::shared_ptr<IDisposable> camera = parts->mass->AddExternal();
            world->cameraController.MoveCameraTo(targetEntity->GetInteractionPointPosition(focusCameraPoint), -1, screenOffset(),
                                                 [camera](bool) { camera->Dispose(); });
        }
    }
    return CutsceneCoroutine::Share(RunMass(parts));
}

void CutsceneWorldActions::FinalizeMoveCharacter(const std::shared_ptr<configs::CharacterData>& character,
                                                 const configs::SceneIdRef& target, const std::string& interactionPoint,
                                                 float extraRange, configs::MoveCommandLookDirection lookDirection,
                                                 configs::CharacterAnimationType animationType) {
    // The lookup marks the character as involved, so its removal has to come after this line.
    CharacterEntityBehaviour* mover = FindCharacter(character);
    EntityController* targetEntity = SceneUtils::TryResolve(target);
    if (EntityOf(mover) == nullptr || targetEntity == nullptr) return;
    // Freed from the cutscene, so the close does not stop the teleport or move it back.
    RemoveInvolvedCharacter(*mover);
    EntityController& moving = *EntityOf(mover);
    moving.StartActionRaw(CharacterAiRoutines::MoveScriptable(moving, *targetEntity, configs::MoveType::Teleport, interactionPoint,
                                                              extraRange, lookDirection, animationType),
                          false);
}

// The target object has precedence, then the target character, then the camera. A target character
// that is named but not found turns nobody; it does not fall through to the camera.
CutsceneRoutinePtr CutsceneWorldActions::Turn(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                              const std::shared_ptr<configs::CharacterData>& targetCharacter,
                                              const configs::SceneIdRef& targetObject, bool turnBoth) {
    std::vector<EntityController*> turning;
    for (const auto& config : characters) {
        CharacterEntityBehaviour* character = FindCharacter(config);
        if (EntityController* entity = EntityOf(character)) turning.push_back(entity);
    }
    auto parts = std::make_shared<MassParts>();
    if (EntityController* object = SceneUtils::TryResolve(targetObject)) {
        for (EntityController* entity : turning) parts->Add(*entity, CharacterAiRoutines::LookAt(*entity, object->predictedPosition()), 0);
    } else if (targetCharacter) {
        CharacterEntityBehaviour* found = FindCharacter(targetCharacter);
        if (EntityController* target = EntityOf(found)) {
            for (EntityController* entity : turning) parts->Add(*entity, CharacterAiRoutines::LookAt(*entity, target->predictedPosition()), 0);
            if (turnBoth && !turning.empty()) {
                // The target looks at the first character that was found: if A, B and C are asked
                // for and A is missing, it looks at B. The emptiness test above guards front().
                parts->Add(*target, CharacterAiRoutines::LookAt(*target, turning.front()->predictedPosition()), 0);
            }
        }
    } else {
        for (EntityController* entity : turning) parts->Add(*entity, CharacterAiRoutines::LookAtCamera(*entity), 0);
    }
    return CutsceneCoroutine::Share(RunMass(parts));
}

CutsceneRoutinePtr CutsceneWorldActions::PlayCharacterAnimation(const std::vector<configs::PlayCommand>& commands, bool waitForCompletion,
                                                                const tamrows::FloatRange& perCharacterDelay) {
    auto parts = std::make_shared<MassParts>();
    float delay = 0;
    for (const configs::PlayCommand& command : commands) {
        CharacterEntityBehaviour* character = FindCharacter(command.character);
        EntityController* entity = EntityOf(character);
        if (entity == nullptr) continue;
        parts->Add(*entity,
                   CharacterAiRoutines::RawAnimation(*entity, command.animation, std::nullopt, ObstacleEffectType::None,
                                                     CharacterAiRoutines::kForever),
                   delay);
        // The delays add up. With a range of 0.2 to 0.4 and a random value of 0.5, a step is 0.2 +
        // 0.5 * 0.2 = 0.3, so the second animation starts 0.3 after the first and the third a new
        // random step after that. Missing characters add no step.
        delay += perCharacterDelay.min + engine::math::GlobalRandom::Value() * (perCharacterDelay.max - perCharacterDelay.min);
    }
    // The parts run on the characters' own runners: without a wait the animations go on alone.
    if (!waitForCompletion) return nullptr;
    // Step is asked before the tap. When the last part has ended, the tap request is not taken and
    // is left for whatever comes next.
    return CutsceneCoroutine::Share([](std::shared_ptr<MassParts> mass, CutsceneWorldHost& host) -> CutsceneCoroutine {
        // A tap made before the wait began ends it too: the flag is not cleared first.
        while (mass->Step() && !host.TakeTapRequest()) co_yield nullptr;
    }(parts, host_));
}

CutsceneRoutinePtr CutsceneWorldActions::RunCharacterScript(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                                            const std::string& script, const configs::SceneIdRef& target, bool wait,
                                                            bool freeCharacter) {
    std::vector<std::shared_ptr<configs::CharacterData>> configs = characters;
    // An empty list stands for the cutscene's own entity, provided that it is a character with a
    // config.
    if (configs.empty()) {
        EntityController* entity = host_.cutsceneEntity();
        const CharacterEntityBehaviour* own = entity != nullptr ? entity->GetBehaviour<CharacterEntityBehaviour>() : nullptr;
        if (own != nullptr && own->character) configs.push_back(own->character);
    }
    std::optional<korv::Task<bool>> watched;
    engine::core::ObjectRef<EntityController> watchedEntity;
    for (const auto& config : configs) {
        CharacterEntityBehaviour* character = FindCharacter(config);
        EntityController* entity = EntityOf(character);
        if (entity == nullptr) continue;
        std::shared_ptr<IRoutine> routine = character->GetScript(script, SceneUtils::TryResolve(target));
        if (!routine) continue;
        // The first script that starts is the one waited for. The others are started too but may
        // still be running when the routine ends.
        if (wait && !watched) {
            korv::Task<bool> task;
            routine = CharacterAiRoutines::Check(std::move(routine), task);
            watched = task;
            watchedEntity = entity;
        }
        entity->StartActionRaw(routine, false);
        // Comes after the start and undoes the marking by FindCharacter, so that ReleaseCharacters
        // leaves the script running.
        if (freeCharacter) RemoveInvolvedCharacter(*character);
    }
    if (!watched) return nullptr;
    // The destruction of the watched character also ends the wait, because its script may then
    // never complete the task.
    return CutsceneCoroutine::Share(
        PauseUntilDone([task = *watched, watchedEntity] { return task.IsCompleted() || watchedEntity.Get() == nullptr; }));
}

CutsceneRoutinePtr CutsceneWorldActions::SpawnTemporary(const AssetReference<tamrows::ObjectTemplate>& obj,
                                                        const configs::SceneIdRef& around, const std::string& tag,
                                                        const std::string& interactionPoint, bool spawnOnNavMesh) {
    GameScene* scene = CurrentScene();
    if (scene == nullptr) return nullptr;
    // The scene can be unloaded while the object is being created, so the routine looks it up
    // again through this reference.
    const engine::core::ObjectRef<GameScene> sceneRef(scene);
    // Creation begins here, during the call, and not at the routine's first step.
    auto created = BundlerImageUtils::InstantiateAsync(ObjectTemplateReference(obj.assetGuid), &scene->Owner(), false);
    return CutsceneCoroutine::Share([](CutsceneWorldActions& self, engine::core::ObjectRef<GameScene> sceneRef,
                                       korv::Task<engine::core::SceneObject*> created, configs::SceneIdRef around, std::string tag,
                                       std::string interactionPoint, bool spawnOnNavMesh) -> CutsceneCoroutine {
        while (!created.IsCompleted()) co_yield nullptr;
        engine::core::SceneObject* made = nullptr;
        try {
            made = created.GetResult();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        GameScene* scene = sceneRef.Get();
        if (made == nullptr) co_return;
        // Registered before the early returns below, so an object that finds no scene or anchor is
        // still removed by the cleanup. It names no entity, as the fades belong to the entries of
        // the single entities.
        self.AddCleanup(std::make_shared<Destroyer>(*made, nullptr), tag);
        if (scene == nullptr) co_return;
        EntityController* anchor = around.empty() ? nullptr : SceneUtils::TryResolve(around);
        if (anchor == nullptr) co_return;
        // A named interaction point wins over the navigation point, and the anchor's own position
        // is used when neither is asked for.
        Vector3 position = anchor->position();
        if (!interactionPoint.empty()) {
            position = anchor->GetInteractionPointPosition(interactionPoint);
        } else if (spawnOnNavMesh) {
            position = NavigationPointNear(*anchor, scene);
        }
        made->SetPosition(position);

        // Object references, because the loop yields between entities and some of them, or the
        // scene, may be destroyed in the meantime. Both are looked up anew in each pass.
        std::vector<engine::core::ObjectRef<EntityController>> entities;
        for (EntityController* entity : made->FindAllInChildren<EntityController>(true)) entities.emplace_back(entity);
        for (const auto& held : entities) {
            EntityController* entity = held.Get();
            GameScene* live = sceneRef.Get();
            if (entity == nullptr || live == nullptr) continue;
            entity->AddBehaviour<CutsceneBehaviour>();
            entity->Attach(*live);
            self.AddCleanup(std::make_shared<Destroyer>(entity->Owner(), entity), tag);
            entity->StartImmediateAction(CharacterAiRoutines::Fade(*entity, true));
            // Entities appear one after another: the next is attached and faded in after this
            // wait, so three entities take three waits.
            co_yield CutsceneCoroutine::Share(WaitFor(kFadeWait));
        }
    }(*this, sceneRef, std::move(created), around, tag, interactionPoint, spawnOnNavMesh));
}

void CutsceneWorldActions::MoveMobileEntity(const configs::SceneIdRef& obj, const configs::SceneIdRef& goal,
                                            const std::string& interactionPoint, bool keepOnNavMesh) {
    if (obj.empty() || goal.empty()) return;
    EntityController* entity = SceneUtils::TryResolve(obj);
    IMobileEntity* mobile = entity != nullptr ? entity->GetHandler<IMobileEntity>() : nullptr;
    EntityController* goalEntity = SceneUtils::TryResolve(goal);
    // Mover needs an engine object whose destruction can be noticed. The cast of a null handler is
    // null, so the test below also covers an object that does not resolve or is not mobile.
    auto* component = dynamic_cast<engine::core::Component*>(mobile);
    if (component == nullptr || goalEntity == nullptr) return;
    // The centre has to be read before SetCenter below, or the entry would record the new place
    // instead of the one to go back to.
    AddCleanup(std::make_shared<Mover>(*component, mobile->GetCenter()), host_.OwnObjectTag());
    Vector3 center = goalEntity->position();
    if (!interactionPoint.empty()) {
        center = goalEntity->GetInteractionPointPosition(interactionPoint);
    } else if (keepOnNavMesh) {
        center = NavigationPointNear(*goalEntity, CurrentScene());
    }
    mobile->SetCenter(center);
}

// An empty tag takes all entries. With nothing to fade they are disposed during the call;
// otherwise the routine waits for the fade first.
CutsceneRoutinePtr CutsceneWorldActions::Unspawn(const std::string& tag) {
    // Copies the shared pointers, so the entries survive the wait even if the cleanup list is
    // emptied meanwhile.
    std::vector<std::shared_ptr<ICleanable>> taken;
    for (const CleanupEntry& entry : cutsceneCleanup_) {
        if (tag.empty() || entry.tag == tag) taken.push_back(entry.entry);
    }
    bool fading = false;
    // PreDispose stands to the left of the || on purpose. The other way round, the first true
    // would short-circuit the rest, and later entities would vanish without a fade.
    for (const auto& entry : taken) fading = entry->PreDispose() || fading;
    auto dispose = [taken] {
        for (const auto& entry : taken) entry->Dispose();
    };
    if (!fading) {
        dispose();
        return nullptr;
    }
    return CutsceneCoroutine::Share([](std::function<void()> then) -> CutsceneCoroutine {
        co_yield CutsceneCoroutine::Share(WaitFor(kFadeWait));
        then();
    }(std::move(dispose)));
}

CutsceneRoutinePtr CutsceneWorldActions::RefreshObject(const std::vector<configs::SceneIdRef>& targets) {
    if (targets.empty()) {
        AutoScreens::PulseFree();
    } else {
        for (const configs::SceneIdRef& target : targets) {
            if (EntityController* entity = SceneUtils::TryResolve(target)) entity->RefreshAsPlayerActive();
        }
    }
    // The same wait follows both branches, even when none of the targets could be resolved.
    return CutsceneCoroutine::Share(WaitFor(kFadeWait));
}

void CutsceneWorldActions::PlaySound(const AssetReference<tamrows::AudioClip>& sound, configs::PlaySoundMode mode) {
    switch (mode) {
        case configs::PlaySoundMode::PlayOnce:
            AudioUtils::PlayUi(sound);
            break;
        case configs::PlaySoundMode::KeepPlayingAmbient:
            if (MainAudio* audio = MainAudio::Instance()) audio->SetScreenSounds(sound);
            break;
    }
}

void CutsceneWorldActions::SetCameraOverlayActive(const std::string& effectName, bool active) {
    // The first name that matches ends the search. An overlay whose object is gone is passed over
    // silently; the error below is for unknown names.
    for (auto& [name, overlay] : cameraOverlays_) {
        if (!EqualsIgnoringCase(name, effectName)) continue;
        if (engine::core::SceneObject* live = overlay.Get()) live->SetActive(active);
        return;
    }
    korv::Logger::Current().LogError("Unknown camera effect " + effectName + ". Ignoring.");
}

CutsceneRoutinePtr CutsceneWorldActions::ShowSplitScreen(const AssetReference<tamrows::Sprite>& left,
                                                         const AssetReference<tamrows::Sprite>& right, float ratio, bool adjustCamera) {
    CutsceneRoutinePtr panels = host_.ShowSplitPanels(left, right, ratio);
    // The offset is a part of the camera size. At ratio 0.4, a lone left picture gives 0.4 and a
    // lone right one gives -(1 - 0.4) = -0.6; with both or neither it is 0.
    float offset = 0;
    if (left.IsSet() && !right.IsSet()) offset = ratio;
    if (right.IsSet() && !left.IsSet()) offset = -(1 - ratio);
    WorldController* world = World();
    if (adjustCamera && offset != cameraOffsetX_ && world != nullptr) {
        WorldCameraController& camera = world->cameraController;
        const Vector2 focus = camera.worldFocus();
        // Moves by the change since the last call, not by the full offset. Going from 0.4 back to
        // 0 at camera size 4 shifts x by 4 * (0 - 0.4) = -1.6. The focus is a ground point, so its
        // y becomes the world's z.
        const Vector3 shifted{focus.x + camera.size() * (offset - cameraOffsetX_), 0, focus.y};
        camera.MoveCameraTo(shifted, -1, {0, 0});
    }
    // Stored after the move has been worked out; set any earlier, the difference would be zero and
    // the camera would stay put.
    cameraOffsetX_ = offset;
    return panels;
}

void CutsceneWorldActions::ReleaseCharacters() {
    // Copied and cleared before the loop, so that code run by ExitAction can change the involved
    // list without disturbing the iteration.
    const std::vector<CharacterEntityBehaviour*> released = involvedCharacters();
    involvedCharacters_.clear();
    for (CharacterEntityBehaviour* character : released) {
        if (EntityController* entity = EntityOf(character)) entity->ExitAction();
    }
}

void CutsceneWorldActions::DisposeCleanup() {
    // Empties the member first, so an entry added during disposal goes to the new list and does
    // not upset this loop.
    const std::vector<CleanupEntry> entries = std::exchange(cutsceneCleanup_, {});
    for (const CleanupEntry& entry : entries) {
        // Each entry has its own try, so one that throws is logged and the remaining ones are
        // still disposed.
        try {
            entry.entry->Dispose();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
}

}  // namespace tamrows::client
