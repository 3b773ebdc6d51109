/*
 * Plans what a walking character does next and breaks off its current action when something better
 * turns up. The action runner asks NextAction for a routine, which comes from a queued animation,
 * the excavation queue, an attractor or the default action. Registry announcements take another
 * path: CheckAttractorChanges exits the running action, and the new choice is made when NextAction
 * is asked again. The `idle` flag links the parts, since the default routines hold it through
 * IdleHold while QueueAnimation and CanTakeJob read it. Attractors count from OnSpawn on, which
 * fetches the registry; OnDespawn gives back the subscription, the reservation and the excavator
 * registration.
 */
#include "client/characters/ai/character_entity_behaviour.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_script.h"
#include "client/characters/avatar/player_avatar.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/terrain/terrain_view.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using configs::CharacterAnimationType;
using engine::core::ObjectRef;

namespace {

// Keeps the character's `idle` set from its making until it is destroyed (the routine that holds
// it ends or is disposed, started or not); it does not touch a character that has gone.
class IdleHold {
public:
    explicit IdleHold(CharacterEntityBehaviour& character) : character_(&character) { character.idle = true; }
    // Empties the source. The hold is moved into the coroutine frame, and without the exchange the
    // destructor of the moved-from argument would clear `idle` while the routine still runs.
    IdleHold(IdleHold&& other) noexcept : character_(std::exchange(other.character_, nullptr)) {}
    IdleHold(const IdleHold&) = delete;
    IdleHold& operator=(const IdleHold&) = delete;
    IdleHold& operator=(IdleHold&&) = delete;
    ~IdleHold() {
        if (CharacterEntityBehaviour* character = character_.Get()) character->idle = false;
    }

private:
    ObjectRef<CharacterEntityBehaviour> character_;
};

// The hook may be unset, and calling an empty std::function throws, so the first test makes an
// unset hook mean that no cutscene runs.
bool CutsceneActive() { return CharacterEntityBehaviour::cutsceneActive && CharacterEntityBehaviour::cutsceneActive(); }

// Waits frame by frame while the main screen is not on top.
RoutineCoroutine MainScreenWait() {
    while (WaitForMainScreen::ShouldWait()) co_yield RoutineYield{};
}

// The idle loop: after 5 to 10 seconds of the frame clock, one idle action; then it ends unless a
// cutscene runs.
RoutineCoroutine IdleLoop([[maybe_unused]] IdleHold hold, IEntityActionScope& scope) {
    while (true) {
        // The deadline is drawn anew for each round and fixed before the wait: a random value of
        // 0.3 gives 5 + 1.5 = 6.5 seconds from now.
        const float until = Engine::Clock().time() + 5.0f + 5.0f * Engine::RandomValue();
        while (Engine::Clock().time() < until) co_yield RoutineYield{};
        co_yield CharacterAiRoutines::RawAnimation(scope, CharacterAnimationType::IdleAction, std::nullopt, ObstacleEffectType::None,
                                                   CharacterAiRoutines::kForever);
        // Ending here lets the runner ask NextAction again, which is where attractors and
        // excavation jobs are looked up anew. During a cutscene the loop goes round instead, so
        // the character stays in its idle routine.
        if (!CutsceneActive()) co_return;
    }
}

// The body never reads `hold`. It is taken by value so that it lives in the coroutine frame and
// clears `idle` when that frame is destroyed; a reference would not tie the flag to the routine's
// life.
RoutineCoroutine HideLoop([[maybe_unused]] IdleHold hold, IEntityActionScope& scope) { co_yield CharacterAiRoutines::HideForever(scope); }

RoutineCoroutine WaitForever([[maybe_unused]] IdleHold hold) {
    while (true) co_yield RoutineYield{};
}

std::shared_ptr<IRoutine> AnimationRoutine(IEntityActionScope& scope, CharacterAnimationType type) {
    return CharacterAiRoutines::RawAnimation(scope, type, std::nullopt, ObstacleEffectType::None, CharacterAiRoutines::kForever);
}

}  // namespace

// Copies the authored state alone. The attractor pointers, registry reference, queued animation,
// script lookup, subscription and excavator flag keep their defaults, because they belong to the
// other character's place in its scene.
CharacterEntityBehaviour::CharacterEntityBehaviour(const CharacterEntityBehaviour& other)
    : EntityBehaviour(other), character(other.character), defaultAction(other.defaultAction), canHelpExcavating(other.canHelpExcavating) {
    // Takes the scene lines and their id counter, not the whole chatter: `recent` holds addresses
    // of the other character's lines, and `owner` and the global lines are set by Create when this
    // copy is attached.
    chatter.list = other.chatter.list;
    // Goes along with the lines so that ids given to new lines in the copy continue after those
    // already handed out.
    chatter.lastIndex = other.chatter.lastIndex;
}

// --- Actions ---

std::shared_ptr<IRoutine> CharacterEntityBehaviour::NextAction(IEntityActionScope& scope) {
    // A queued animation comes before the main screen wait and before attractors. The exchange
    // clears the slot while reading it, so the animation plays once and the next call moves on to
    // the other choices.
    if (queuedAnimation != CharacterAnimationType::None) {
        return AnimationRoutine(scope, std::exchange(queuedAnimation, CharacterAnimationType::None));
    }
    if (!scope.behaviourSkipMode() && WaitForMainScreen::ShouldWait()) {
        // A character taking part in the cutscene waits until its routine is exited, whereas the
        // others wait just until the main screen is on top again.
        if (involvedInCutscene && involvedInCutscene(*this)) return DoNothing();
        return RoutineCoroutine::Share(MainScreenWait());
    }
    CharacterAttractorRegistry* registry = attractors.Get();
    ICharacterAttractor* attractor = registry != nullptr ? registry->GetAttractor(this, static_cast<std::int32_t>(configs::AttractorPriority::Idle))
                                                         : nullptr;
    // Digging wins over an attractor of equal or lower priority than Excavate. A higher one skips
    // the queue and is started below.
    if (canHelpExcavating &&
        (attractor == nullptr || attractor->priority() <= static_cast<std::int32_t>(configs::AttractorPriority::Excavate))) {
        // Must be set before the queue is asked, because CanTakeJob refuses a character that is
        // not idle. GetExcavateJobTask clears it again when it builds the job's routine.
        idle = true;
        if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) {
            if (std::shared_ptr<IRoutine> job = queue->TakeExcavationJob(*this)) return job;
        }
    }
    // Without a job the character counts as busy while it serves an attractor. If the default
    // action is reached instead, making its routine sets the flag again.
    idle = false;
    // An attractor that gives no routine still stays current and reserved; the character then
    // falls through to its default action.
    if (std::shared_ptr<IRoutine> routine = StartAttractor(attractor, scope)) return routine;
    return defaultAction == CharacterDefaultAction::Hide ? Hide(scope) : Idle(scope);
}

// The order matters: the previous attractor is saved before ClearAttractorReservation sets the
// current one to null, and the old reservation is given up before the new one is made. Picking the
// same attractor again therefore releases and reserves it once more, and leaves it as both
// previous and current.
std::shared_ptr<IRoutine> CharacterEntityBehaviour::StartAttractor(ICharacterAttractor* attractor, IEntityActionScope& scope) {
    prevAttractor = currentAttractor;
    ClearAttractorReservation();
    currentAttractor = attractor;
    // Keeps a copy of the priority so that later checks, such as canInterruptByChatter, need not
    // call an attractor that may have gone. It is set after the clearing above, which resets it to
    // Idle.
    attractorPriority = attractor != nullptr ? attractor->priority() : static_cast<std::int32_t>(configs::AttractorPriority::Idle);
    if (attractor == nullptr) return nullptr;
    if (CharacterAttractorRegistry* registry = attractors.Get()) registry->Reserve(*this, *attractor);
    return attractor->CharacterControl(*this, scope);
}

// Looks for the address in the registry's list without dereferencing it, so the pointer may name
// an attractor that no longer exists. Without a registry or an attractor the answer is false.
bool CharacterEntityBehaviour::Listed(const ICharacterAttractor* attractor) const {
    const CharacterAttractorRegistry* registry = attractors.Get();
    if (registry == nullptr || attractor == nullptr) return false;
    const std::vector<ICharacterAttractor*>& list = registry->attractors();
    return std::find(list.begin(), list.end(), attractor) != list.end();
}

void CharacterEntityBehaviour::ClearAttractorReservation() {
    if (currentAttractor == nullptr) return;
    // An attractor that left the registry may be gone: only a listed one is handed to the hook.
    if (Listed(currentAttractor)) attractors.Get()->Unreserve(*this, *currentAttractor);
    currentAttractor = nullptr;
    attractorPriority = static_cast<std::int32_t>(configs::AttractorPriority::Idle);
}

// Exits the action without starting the better attractor itself; NextAction picks it when the
// runner asks. The order of the two checks matters, since the first may change the current
// attractor and its priority, on which the second depends.
void CharacterEntityBehaviour::CheckAttractorChanges() {
    if (character == nullptr) return;
    EntityController* entity = EntityBehaviour::controller();
    CharacterAttractorRegistry* registry = attractors.Get();
    if (entity == nullptr || registry == nullptr || entity->exiting()) return;
    if (currentAttractor != nullptr && !Listed(currentAttractor)) {
        // Kept for comparison by address, to tell after the exit whether NextAction has already
        // replaced the attractor.
        const ICharacterAttractor* gone = currentAttractor;
        entity->ExitAction();
        // The runner may have asked for the next action already, which took a new attractor.
        if (currentAttractor == gone) ClearAttractorReservation();
    }
    // Adding one makes equal priority insufficient: a character serving priority 100 is drawn away
    // from 101 on, so two equal attractors cannot keep taking it from each other. With no current
    // attractor the search starts at 0.
    const std::int32_t minPriority = currentAttractor != nullptr ? attractorPriority + 1 : 0;
    if (registry->GetAttractor(this, minPriority) != nullptr) entity->ExitAction();
}

// Finds the script component in three steps: the remembered reference, a search of the object's
// components, then adding a CharacterScript. The reference is kept for later calls, and a null one
// simply leads to the search again.
std::shared_ptr<IRoutine> CharacterEntityBehaviour::GetScript(const std::string& name, EntityController* target) {
    // The reference is stored as a plain Component, so the script interface is recovered by a cast
    // at each call. A null pointer casts to null.
    auto* scripts = dynamic_cast<StateScript::ICharacterScript*>(scriptCollection.Get());
    if (scripts == nullptr) {
        for (engine::core::Component* component : Owner().Components()) {
            if ((scripts = dynamic_cast<StateScript::ICharacterScript*>(component)) != nullptr) {
                scriptCollection = engine::core::ObjectRef<engine::core::Component>(component);
                break;
            }
        }
    }
    if (scripts == nullptr) {
        auto& added = Owner().Add<StateScript::CharacterScript>();
        scriptCollection = engine::core::ObjectRef<engine::core::Component>(&added);
        scripts = &added;
    }
    std::shared_ptr<IRoutine> routine = scripts->GetCommand(name, *this, target);
    if (!routine) korv::Logger::Current().LogWarning("Character " + Owner().name + " has no scripted command " + name);
    return routine;
}

void CharacterEntityBehaviour::PlayAnimation(CharacterAnimationType type) {
    EntityController* entity = EntityBehaviour::controller();
    if (entity == nullptr) return;
    // The controller serves as the action scope here, where NextAction passes on the scope it was
    // given.
    entity->StartActionRaw(AnimationRoutine(*entity, type), false);
}

void CharacterEntityBehaviour::QueueAnimation(CharacterAnimationType type) {
    if (idle) {
        // Drops an older request, which would otherwise play after the animation started here.
        queuedAnimation = CharacterAnimationType::None;
        PlayAnimation(type);
        return;
    }
    queuedAnimation = type;
}

void CharacterEntityBehaviour::ClearQueuedAnimation(CharacterAnimationType type) {
    // The comparison protects a newer request: if Talk was queued and has since been replaced,
    // clearing Talk leaves the replacement in place.
    if (queuedAnimation == type) queuedAnimation = CharacterAnimationType::None;
}

bool CharacterEntityBehaviour::canInterruptByChatter() const {
    // The limit itself still allows interruption: priority 299 goes on to the animation check, 300
    // is refused.
    if (attractorPriority > kChatterInterruptPriority) return false;
    const CharacterAnimation* animation = Owner().FindInChildren<CharacterAnimation>(true);
    return animation != nullptr && animation->canInterruptByChatter();
}

engine::math::Vector3 CharacterEntityBehaviour::predictedPosition() const {
    const EntityController* entity = EntityBehaviour::controller();
    return entity != nullptr ? entity->predictedPosition() : engine::math::Vector3{};
}

std::shared_ptr<IRoutine> CharacterEntityBehaviour::Idle(IEntityActionScope& scope) {
    // The hold is made as an argument, so `idle` is already true when this returns, before the
    // routine has taken its first step.
    return RoutineCoroutine::Share(IdleLoop(IdleHold(*this), scope));
}

std::shared_ptr<IRoutine> CharacterEntityBehaviour::Hide(IEntityActionScope& scope) {
    return RoutineCoroutine::Share(HideLoop(IdleHold(*this), scope));
}

std::shared_ptr<IRoutine> CharacterEntityBehaviour::DoNothing() { return RoutineCoroutine::Share(WaitForever(IdleHold(*this))); }

void CharacterEntityBehaviour::InitAsRandomHelper(std::int32_t helperIndex) {
    GameScene* current = scene();
    EntityController* entity = EntityBehaviour::controller();
    if (current == nullptr || entity == nullptr) return;
    // Without a loaded profile there is no saved avatar cell, so the default spawn of an empty
    // grid stands in.
    const configs::CloudCursor cell = korv::Profile::current() != nullptr ? modules::Scenes::InstanceReadonly().avatarPosition()
                                                                          : configs::CloudGrid::Empty().avatarDefaultSpawn();
    const engine::math::Vector3 around = current->topology().WorldPosition(cell);
    // Spreads helpers by 118.8 degrees each. Index 0 stands at offset (0, 0, 1), index 1 at about
    // (0.88, 0, -0.48); index 3 comes to 356.4 degrees, almost back on index 0.
    const double angle = helperIndex * std::numbers::pi * 0.66;
    const engine::math::Vector3 place = around + engine::math::Vector3{static_cast<float>(std::sin(angle)), 0, static_cast<float>(std::cos(angle))};
    const TerrainView* terrain = current->terrain.Get();
    TerrainComponent* floor = terrain != nullptr ? terrain->GetFloor(static_cast<std::int32_t>(cell.data().plane)) : nullptr;
    entity->setPlane(floor != nullptr ? &floor->Owner() : nullptr);
    entity->setPosition(place);
    // Set along with the real position because predictedPosition() reads this value, which would
    // otherwise still describe the place before the move.
    entity->setPredictedPosition(place);
    entity->setRotation(180);
}

// --- EntityBehaviour ---

void CharacterEntityBehaviour::OnAttach(GameScene& attached) {
    EntityBehaviour::OnAttach(attached);
    // Takes the config's global lines at this moment, so `character` must be set before the
    // attach; a config assigned later adds none.
    chatter.Create(*this);
}

void CharacterEntityBehaviour::OnSpawn() {
    GameScene* current = scene();
    EntityController* entity = EntityBehaviour::controller();
    if (current == nullptr || entity == nullptr) return;
    CharacterAttractorRegistry& registry = CharacterAttractorRegistry::Of(*current);
    attractors = &registry;
    // The registry's dispatch walks a snapshot of its listeners: the reference keeps a listener
    // that went meanwhile from being called.
    attractorsChanged_ = registry.AttractorsChanged([self = ObjectRef<CharacterEntityBehaviour>(this)] {
        if (CharacterEntityBehaviour* behaviour = self.Get()) behaviour->CheckAttractorChanges();
    });
    if (GameSceneNavigation* navigation = GameSceneNavigation::Of(*current)) navigation->AddCharacter(*entity);
    // The config can switch digging on but not off: a flag set on the object stays when the config
    // says false.
    if (character != nullptr && character->canHelpExcavating) canHelpExcavating = true;
    if (canHelpExcavating) {
        if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) {
            queue->RegisterExcavator(*this);
            // Records the registration itself, since canHelpExcavating is a public field and may
            // change before the despawn.
            excavatorRegistered_ = true;
        }
    }
}

void CharacterEntityBehaviour::OnDespawn() {
    GameScene* current = scene();
    EntityController* entity = EntityBehaviour::controller();
    if (current != nullptr && entity != nullptr) {
        if (GameSceneNavigation* navigation = GameSceneNavigation::Of(*current)) navigation->RemoveCharacter(*entity);
    }
    // Ends the subscription before the reservation is released, so a later announcement does not
    // re-plan a character that is leaving.
    attractorsChanged_.Reset();
    ClearAttractorReservation();
    UnregisterExcavator();
}

void CharacterEntityBehaviour::OnDestroying() {
    // A behaviour destroyed without a despawn must not stay a listener or an excavator.
    attractorsChanged_.Reset();
    UnregisterExcavator();
    EntityBehaviour::OnDestroying();
}

void CharacterEntityBehaviour::UnregisterExcavator() {
    // Reads and clears the flag in one step, so the call from OnDestroying after a normal despawn
    // does nothing.
    if (!std::exchange(excavatorRegistered_, false)) return;
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->UnregisterExcavator(*this);
}

void CharacterEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    if (character == nullptr) return;
    const float now = Engine::Clock().sinceStartup();
    // Ignored taps leave `lastReplic` alone and so do not prolong the pause: after an answer at
    // 10.0 seconds, a tap at 11.5 is dropped and one at 12.0 is answered. The initial value of -2
    // lets a tap at time 0 through.
    if (now - lastReplic < kReplicInterval) return;
    EntityBehaviour::Tap(pointer);
    // Set before a line is chosen, so a tap that finds nothing to say also starts the pause.
    lastReplic = now;
    // Taken once and used for the whole answer: the choice of line, its animation and whether a
    // script may start all rest on the same verdict.
    const bool free = canInterruptByChatter();
    const IChatter* line = chatter.GenerateChatter(!free);
    if (line == nullptr) return;
    EntityController* entity = EntityBehaviour::controller();
    if (entity == nullptr) return;
    const bool hasText = line->hasText();
    if (hasText) {
        CharacterAnimationType animation = CharacterAnimationType::None;
        // A free character gestures while it speaks, with the line's own animation or Talk when it
        // has none. A busy one gets None, so its current action is not disturbed.
        if (free) animation = line->animation() != CharacterAnimationType::None ? line->animation() : CharacterAnimationType::Talk;
        (void)FloatingText::SpawnFloatingText(*entity, line->chatter(), true, static_cast<std::int32_t>(animation), true);
    }
    if (!free) return;
    if (!line->script().empty()) {
        if (std::shared_ptr<IRoutine> script = GetScript(line->script(), nullptr)) entity->StartActionRaw(std::move(script), false);
        // Returns even when the script was not found, so a line that names a script never falls
        // back to its animation below.
        return;
    }
    // Limited to lines without text, because a spoken line has already handed its animation to the
    // floating text.
    if (!hasText && line->animation() != CharacterAnimationType::None) PlayAnimation(line->animation());
}

// --- IObstacleExcavator ---

bool CharacterEntityBehaviour::CanTakeJob(ClearableEntityBehaviour&, std::int32_t& priority) {
    priority = 0;
    if (!idle || defaultAction != CharacterDefaultAction::Idle) return false;
    const CharacterAttractorRegistry* registry = attractors.Get();
    // Serving the excavation attractor does not rule out a job, as the character is there for
    // digging; another attractor does. Addresses are compared, so a stale pointer is not followed.
    return currentAttractor == nullptr || (registry != nullptr && currentAttractor == registry->excavateAttractor());
}

std::shared_ptr<IRoutine> CharacterEntityBehaviour::GetExcavateJobTask(PathDestination destination, CharacterAnimationType animation,
                                                                       std::shared_ptr<CloudId> avatarCloud,
                                                                       korv::TaskCompletionSource<bool> done, ObstacleEffectType effect) {
    // Cleared while the task is built, not when it starts, so CanTakeJob already refuses a second
    // job in between.
    idle = false;
    GameScene* current = scene();
    // The caller may pass no place to store the cell. If it does, the cell is written before the
    // controller is checked, so it holds a value even when no routine is returned.
    if (avatarCloud) {
        *avatarCloud = configs::ABTestNewPlayerExperienceNHLE::IsActiveNpe() && current != nullptr
                           ? PlayerAvatar::GetSaveAvatarPos(*current, destination)
                           : CloudId::None;
    }
    EntityController* entity = EntityBehaviour::controller();
    if (entity == nullptr) return nullptr;
    return CharacterAiRoutines::MoveAndPlayAnimation(*entity, destination, PlayerAvatar::TeleportDistance(), animation, std::move(done),
                                                     effect, false, CharacterAnimationType::Run);
}

void CharacterEntityBehaviour::CancelExcavateJob() {
    if (EntityController* entity = EntityBehaviour::controller()) entity->ExitAction();
}

}  // namespace tamrows::client
