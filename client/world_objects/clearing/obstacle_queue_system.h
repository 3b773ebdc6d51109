#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/kernel/routine.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/clouds/path_destination.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/task.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/system.h"

namespace tamrows::client {

class ClearableEntityBehaviour;
class EntityController;

// How an excavation job ended: cancelled (nothing dug, nothing to send), dug by an excavator, or
// finished without an excavator's animation (at once, or by mass excavation).
enum class ObstacleQueueResult : std::int32_t { Canceled = 0, ManualCleared = 1, AutoCleared = 2 };

// The result of a job: how it ended and the cloud id the avatar ended up on (-1: none).
struct ObstacleQueueOutcome {
    ObstacleQueueResult result = ObstacleQueueResult::Canceled;
    CloudId cloud = CloudId::None;
    friend bool operator==(const ObstacleQueueOutcome&, const ObstacleQueueOutcome&) = default;
};

// A character that digs out clearable objects (the player avatar, a helper). Main thread.
class IObstacleExcavator {
public:
    virtual ~IObstacleExcavator() = default;
    // Whether the excavator takes this job now, and with which priority (the highest wins).
    virtual bool CanTakeJob(ClearableEntityBehaviour& entity, std::int32_t& priority) = 0;
    // The routine that walks to the destination, plays the animation with the effect and then
    // completes `done` (true: dug; false: offer the job again). It writes into `avatarCloud` the
    // cloud id of the position the avatar should keep, or -1.
    virtual std::shared_ptr<IRoutine> GetExcavateJobTask(PathDestination destination, configs::CharacterAnimationType animation,
                                                         std::shared_ptr<CloudId> avatarCloud,
                                                         korv::TaskCompletionSource<bool> done, ObstacleEffectType effect) = 0;
    // The excavator's entity, which runs the job's routine as its action.
    virtual EntityController& controller() = 0;
    // Stops the excavator's current job action.
    virtual void CancelExcavateJob() = 0;
};

// One excavation job. Completed once: a later completion of its source is ignored.
class CharacterAnimationQueueEntry {
public:
    // The object to dig out (null once it is destroyed).
    engine::core::ObjectRef<ClearableEntityBehaviour> entity;
    // True when the job is done, false when it was cancelled or has to be offered again.
    korv::TaskCompletionSource<bool> characterAnimationTask;
    // Where the avatar ended up for this job, written by the excavator; -1: none.
    std::shared_ptr<CloudId> playerCharacterMovedTo = std::make_shared<CloudId>(CloudId::None);
    bool disposed = false;
    // The excavator working on the job; null while unassigned.
    IObstacleExcavator* scheduledExcavator = nullptr;
    // Finished without an excavator's animation.
    bool autoCleared = false;

    // Cancels the job: marks it, stops its excavator, takes the in-queue effect off the object and
    // completes the source with false (when not completed yet).
    void Dispose();
};

// The excavation jobs between the clear flows of clearable objects and the characters that dig.
// A job is offered at once to the best idle excavator; idle excavators ask for waiting jobs; a
// job that nobody can take while nobody digs finishes at once; a pile of jobs is cleared around a
// finished one. Emptied by dynamite and on every scene load. Main thread.
class ObstacleQueueSystem : public System<ObstacleQueueSystem> {
public:
    // Queues a job for the object and yields how it ended: (Canceled, 0) at once without a
    // registered excavator.
    korv::Task<ObstacleQueueOutcome> PerformObstacleClearingAnimation(ClearableEntityBehaviour& behavior);

    // Adds the excavator unless it is registered; removes it (the jobs it holds stop naming it).
    void RegisterExcavator(IObstacleExcavator& excavator);
    void UnregisterExcavator(IObstacleExcavator& excavator);
    // The routine of the first waiting job (not cancelled, not assigned) the excavator accepts,
    // after assigning the job to it; none when there is no such job.
    std::shared_ptr<IRoutine> TakeExcavationJob(IObstacleExcavator& excavator);
    // A queued job is assigned to the excavator.
    bool IsCurrentlyExcavating(const IObstacleExcavator& excavator) const;
    // Any queued job has an excavator.
    bool HasActiveExcavationJobs() const;
    // Cancels every queued job and halts the avatar; each waiting clear flow yields Canceled.
    void ClearExcavationQueue();
    // ClearExcavationQueue, then forgets every excavator (on every scene load).
    void ClearEverything();

    const std::vector<std::shared_ptr<CharacterAnimationQueueEntry>>& entries() const { return entries_; }
    const std::vector<IObstacleExcavator*>& excavators() const { return excavators_; }

    void Dispose() override { ClearEverything(); }

private:
    // Offers the job to the registered excavators; true when one took it.
    bool TakeExcavationTask(CharacterAnimationQueueEntry& entry);
    std::shared_ptr<IRoutine> GetAnimationJobTask(CharacterAnimationQueueEntry& entry, IObstacleExcavator& excavator);
    // Finishes every waiting job within the mass-clear radius of `position` at once.
    void PerformMassExcavation(engine::math::Vector3 position, IObstacleExcavator* excavator);
    void Remove(const std::shared_ptr<CharacterAnimationQueueEntry>& entry);

    std::vector<std::shared_ptr<CharacterAnimationQueueEntry>> entries_;
    std::vector<IObstacleExcavator*> excavators_;
};

}  // namespace tamrows::client
