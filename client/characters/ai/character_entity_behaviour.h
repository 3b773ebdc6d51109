#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/characters/ai/character_chatter.h"
#include "client/kernel/routine.h"
#include "engine/core/object_ref.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

class CharacterAttractorRegistry;
class EntityController;
class ICharacterAttractor;

// What a character does when nothing else draws it: idle (an idle action every 5 to 10 seconds)
// or hide.
enum class CharacterDefaultAction : std::int32_t { Idle = 0, Hide = 1 };
BOOST_DESCRIBE_ENUM(CharacterDefaultAction, Idle, Hide)

// The behaviour of a walking world character other than the player avatar (villagers, helpers,
// animals with scripts). Whenever the character's controller has no action left it answers the
// next one: a queued animation, a wait while the main screen is covered, an excavation job (a
// helper that can dig), the routine of the attractor the scene's registry picks, else its default
// action. It re-plans when the registry announces changes (abandoning its attractor only when it
// left the registry or a strictly higher priority one accepts the character), answers taps with
// chatter lines and scripts (one answer per 2 seconds of real time), plays animations on request
// and places random helpers around the avatar. Main thread.
class CharacterEntityBehaviour final : public EntityBehaviour,
                                       public IEntityActions,
                                       public IEntityTapHandler,
                                       public IShouldHandle<IEntityTapHandler>,
                                       public IObstacleExcavator {
public:
    // The shortest real time between two answered taps, in seconds.
    static constexpr float kReplicInterval = 2;
    // An attractor priority from which taps are answered with text only (Occupy and up).
    static constexpr std::int32_t kChatterInterruptPriority = 299;

    // The running cutscene, as the cutscene player tells it: whether one is active, and whether
    // this character takes part in it. Filled by the cutscene player when it comes; empty: no
    // cutscene runs and no character takes part.
    static inline std::function<bool()> cutsceneActive;
    static inline std::function<bool(const CharacterEntityBehaviour&)> involvedInCutscene;

    // --- Authored and run-time state ---
    // The character's config (carries canHelpExcavating); may be none.
    std::shared_ptr<configs::CharacterData> character;
    // Real time (seconds since start) of the last tap answered; none yet: taps are answered.
    float lastReplic = -kReplicInterval;
    // The attractor served before the current one, and the one served now (none: none). Compared
    // only, never called through: an attractor may go while a character still names it.
    const ICharacterAttractor* prevAttractor = nullptr;
    const ICharacterAttractor* currentAttractor = nullptr;
    // The scene's registry, taken on spawn.
    engine::core::ObjectRef<CharacterAttractorRegistry> attractors;
    CharacterDefaultAction defaultAction = CharacterDefaultAction::Idle;
    // The character's lines (authored with its scene lines); created with the behaviour.
    CharacterChatter chatter;
    // True while the character does nothing that matters (idling, hiding, waiting, or waiting
    // for an excavation job); the excavation queue hands jobs only to idle helpers.
    bool idle = false;
    // Whether the character digs out objects for the player (set on the object, or from the
    // config on spawn).
    bool canHelpExcavating = false;
    // The priority of the current attractor; Idle (0) when none.
    std::int32_t attractorPriority = 0;
    // The animation to play when the current action ends; None: none.
    configs::CharacterAnimationType queuedAnimation = configs::CharacterAnimationType::None;
    // The character's script lookup: a component on the same object, taken when first needed and
    // added (a CharacterScript) when the object has none. The component belongs to the object.
    engine::core::ObjectRef<engine::core::Component> scriptCollection;

    CharacterEntityBehaviour() = default;
    // A copy (a template's instance) has no attractors, no registry and a fresh chatter memory.
    CharacterEntityBehaviour(const CharacterEntityBehaviour& other);

    // --- Actions ---
    // The next routine of the character's action runner (see the class comment).
    std::shared_ptr<IRoutine> NextAction(IEntityActionScope& scope) override;
    // Makes `attractor` (may be none) the current one, the current becoming the previous, and
    // answers its routine (none without an attractor or when it gives none).
    std::shared_ptr<IRoutine> StartAttractor(ICharacterAttractor* attractor, IEntityActionScope& scope);
    // The registry's change listener: exits the running action when the current attractor left
    // the registry or one of a strictly higher priority accepts the character; nothing without a
    // config or while the action is exiting.
    void CheckAttractorChanges();
    // Leaves the current attractor (its priority back to Idle).
    void ClearAttractorReservation();
    // The routine of the character's script `name` aimed at `target`, or none; none logs the
    // warning "Character " + the object's name + " has no scripted command " + name.
    std::shared_ptr<IRoutine> GetScript(const std::string& name, EntityController* target);

    // Starts the animation of `type` as the new action at once (the running one exited hard).
    void PlayAnimation(configs::CharacterAnimationType type);
    // An idle character plays `type` now; a busy one when its current action ends (replacing an
    // animation queued before).
    void QueueAnimation(configs::CharacterAnimationType type);
    // Forgets the queued animation when it is `type`.
    void ClearQueuedAnimation(configs::CharacterAnimationType type);
    // Whether a tap may interrupt the character: not while it serves an Occupy or higher
    // attractor; else when its character animation allows it (false without one).
    bool canInterruptByChatter() const;
    // The controller's predicted position (the origin without a controller).
    engine::math::Vector3 predictedPosition() const;

    // The default routines: idling (an idle action after every 5 to 10 seconds; it ends after one
    // unless a cutscene runs), hiding until exited, and waiting until exited. Each keeps `idle`
    // set while it runs.
    std::shared_ptr<IRoutine> Idle(IEntityActionScope& scope);
    std::shared_ptr<IRoutine> Hide(IEntityActionScope& scope);
    std::shared_ptr<IRoutine> DoNothing();

    // Places random helper number `helperIndex` one unit from the avatar's saved cell at the
    // angle index × 0.66π, facing the camera, on that cell's floor (none when the scene has none).
    void InitAsRandomHelper(std::int32_t helperIndex);

    // --- EntityBehaviour ---
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnDestroying() override;
    using EntityBehaviour::Tap;
    std::int32_t tapPriority() const override { return -2; }
    // The tap answer (see the class comment).
    void Tap(engine::ui::PointerData* pointer) override;
    bool ShouldHandle() const override { return true; }

    // --- IObstacleExcavator ---
    // Priority 0; true only while idle, with the Idle default action and no current attractor
    // other than the scene's excavation attractor.
    bool CanTakeJob(ClearableEntityBehaviour& entity, std::int32_t& priority) override;
    // Not idle from here; the run there and the job's animation, completing `done`; the cell to
    // store goes to `avatarCloud` only in the new-player test (else -1).
    std::shared_ptr<IRoutine> GetExcavateJobTask(PathDestination destination, configs::CharacterAnimationType animation,
                                                 std::shared_ptr<CloudId> avatarCloud, korv::TaskCompletionSource<bool> done,
                                                 ObstacleEffectType effect) override;
    EntityController& controller() override { return *EntityBehaviour::controller(); }
    // Exits the running action (hard).
    void CancelExcavateJob() override;

    // Scene files give the default action, the chatter and the digging flag; the config is set by
    // code (configs have no scene-file form yet).
    BOOST_DESCRIBE_CLASS(CharacterEntityBehaviour, (EntityBehaviour), (defaultAction, chatter, canHelpExcavating), (), ())

private:
    // Whether the registry lists `attractor` (compared by address, never called through).
    bool Listed(const ICharacterAttractor* attractor) const;
    void UnregisterExcavator();

    korv::Subscription attractorsChanged_;
    bool excavatorRegistered_ = false;
};

}  // namespace tamrows::client
