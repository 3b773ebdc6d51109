/*
 * Queues objects waiting to be cleared and matches them with registered excavators.
 * PerformObstacleClearingAnimation adds an entry and suspends on its completion source until a job
 * finishes, the entry is disposed, or it is cleared automatically. Work is assigned from both
 * sides: a new entry asks the excavators, and an excavator can ask for a waiting entry. An entry's
 * scheduledExcavator marks it as taken and is what the other methods check. Completing a source
 * can resume a flow that edits the queue, so the order of steps around SetResult matters.
 */
#include "client/world_objects/clearing/obstacle_queue_system.h"

#include <algorithm>

#include "client/gui/core/auto_screens.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"

namespace tamrows::client {

namespace {

// The game-feel clearing settings, or the defaults while none are loaded.
const ObstacleClearConfig& ClearConfig() {
    static const ObstacleClearConfig defaults;
    const auto parameters = detail::LoadedSingleton<GameFeelParameters>();
    return parameters ? parameters->obstacleClearConfig : defaults;
}

// Puts the in-queue effect on the object's renderer group, or takes it off.
void SetQueueEffect(ClearableEntityBehaviour* entity, bool inQueue) {
    if (entity == nullptr) return;
    RendererGroup* group = entity->rendererGroup();
    if (group == nullptr) return;
    const auto parameters = detail::LoadedSingleton<GameFeelParameters>();
    if (inQueue) {
        if (parameters) group->setCurrentEffect(&parameters->inClearQueue);
    } else if (!parameters || group->currentEffect() == &parameters->inClearQueue) {
        group->setCurrentEffect(nullptr);
    }
}

}  // namespace

void CharacterAnimationQueueEntry::Dispose() {
    // Set before anything can resume the waiting flow: the flow reads this flag to tell a
    // cancelled entry from a job that merely ended with false and should be offered again.
    disposed = true;
    // Stopping the excavator can resume the waiting clear flow, which drops the last reference to
    // this entry: everything needed afterwards is taken first.
    const korv::TaskCompletionSource<bool> task = characterAnimationTask;
    IObstacleExcavator* excavator = scheduledExcavator;
    SetQueueEffect(entity.Get(), false);
    if (excavator != nullptr) excavator->CancelExcavateJob();
    task.SetResult(false);
}

korv::Task<ObstacleQueueOutcome> ObstacleQueueSystem::PerformObstacleClearingAnimation(ClearableEntityBehaviour& behavior) {
    // With no excavator registered the job is cancelled at once and never enters the queue;
    // automatic clearing applies only when excavators exist but none takes it.
    if (excavators_.empty()) co_return ObstacleQueueOutcome{ObstacleQueueResult::Canceled, CloudId{0}};
    // The system may be replaced while the job waits; the job keeps this one alive.
    const std::shared_ptr<ObstacleQueueSystem> self = SharedInstance();
    auto entry = std::make_shared<CharacterAnimationQueueEntry>();
    entry->entity = &behavior;
    SetQueueEffect(&behavior, true);
    entries_.push_back(entry);
    while (true) {
        // Each round needs a new source, because the previous one has already been completed.
        entry->characterAnimationTask = korv::TaskCompletionSource<bool>();
        entry->scheduledExcavator = nullptr;
        const korv::Task<bool> wait = entry->characterAnimationTask.GetTask();
        // Three outcomes: an excavator takes the entry; none does but another job is active, so
        // the entry waits for TakeExcavationJob; or nothing is active, and the entry completes
        // itself so that it does not wait for an excavator that may never ask.
        if (!TakeExcavationTask(*entry) && !HasActiveExcavationJobs()) {
            entry->autoCleared = true;
            entry->characterAnimationTask.SetResult(true);
        }
        const bool done = co_await wait;
        if (entry->disposed) {
            Remove(entry);
            co_return ObstacleQueueOutcome{ObstacleQueueResult::Canceled, CloudId{0}};
        }
        // False without disposal means the job ended unfinished, so the loop offers the entry to
        // the excavators again.
        if (done) break;
    }
    if (WaitForMainScreen::ShouldWait()) co_await WaitForMainScreen::WaitTask();
    const std::int32_t queueSize = ClearConfig().clearModeQueueSize;
    // This entry is still in the queue and counts. With a queue size of 5, finishing one while
    // four others are queued triggers the mass clear; with three others it does not.
    if (static_cast<std::int32_t>(entries_.size()) >= queueSize) {
        if (ClearableEntityBehaviour* entity = entry->entity.Get()) PerformMassExcavation(entity->position(), entry->scheduledExcavator);
    }
    // Unassigned first, so that finishing the job does not stop its excavator.
    entry->scheduledExcavator = nullptr;
    entry->Dispose();
    Remove(entry);
    co_return ObstacleQueueOutcome{entry->autoCleared ? ObstacleQueueResult::AutoCleared : ObstacleQueueResult::ManualCleared,
                                   *entry->playerCharacterMovedTo};
}

void ObstacleQueueSystem::RegisterExcavator(IObstacleExcavator& excavator) {
    // Registering twice has no effect. The list holds raw pointers, so an excavator must
    // unregister before it is destroyed.
    if (std::find(excavators_.begin(), excavators_.end(), &excavator) == excavators_.end()) excavators_.push_back(&excavator);
}

void ObstacleQueueSystem::UnregisterExcavator(IObstacleExcavator& excavator) {
    excavators_.erase(std::remove(excavators_.begin(), excavators_.end(), &excavator), excavators_.end());
    // Its jobs no longer name it: cancelling one later must not call into an excavator that is gone.
    for (const auto& entry : entries_) {
        if (entry->scheduledExcavator == &excavator) entry->scheduledExcavator = nullptr;
    }
}

// Hands over the oldest free entry the excavator accepts and ignores the reported priority. The
// caller has to run the returned routine, whereas TakeExcavationTask starts it itself.
std::shared_ptr<IRoutine> ObstacleQueueSystem::TakeExcavationJob(IObstacleExcavator& excavator) {
    for (const auto& entry : entries_) {
        if (entry->disposed || entry->scheduledExcavator != nullptr) continue;
        ClearableEntityBehaviour* entity = entry->entity.Get();
        std::int32_t priority = 0;
        if (entity == nullptr || !excavator.CanTakeJob(*entity, priority)) continue;
        return GetAnimationJobTask(*entry, excavator);
    }
    return nullptr;
}

bool ObstacleQueueSystem::IsCurrentlyExcavating(const IObstacleExcavator& excavator) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry->scheduledExcavator == &excavator; });
}

bool ObstacleQueueSystem::HasActiveExcavationJobs() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->scheduledExcavator != nullptr; });
}

void ObstacleQueueSystem::ClearExcavationQueue() {
    std::vector<std::shared_ptr<CharacterAnimationQueueEntry>> copy;
    // The queue is emptied first because Dispose can resume flows that call Remove, which would
    // otherwise change the list being walked.
    copy.swap(entries_);
    for (const auto& entry : copy) entry->Dispose();
    WorldServices::Current().haltAvatar();
}

void ObstacleQueueSystem::ClearEverything() {
    ClearExcavationQueue();
    excavators_.clear();
}

bool ObstacleQueueSystem::TakeExcavationTask(CharacterAnimationQueueEntry& entry) {
    ClearableEntityBehaviour* entity = entry.entity.Get();
    if (entity == nullptr) return false;
    IObstacleExcavator* best = nullptr;
    std::int32_t bestPriority = 0;
    // A copy: an excavator may unregister itself while it is asked.
    const std::vector<IObstacleExcavator*> asked = excavators_;
    for (IObstacleExcavator* excavator : asked) {
        std::int32_t priority = 0;
        if (!excavator->CanTakeJob(*entity, priority)) continue;
        // The strict comparison gives ties to the excavator registered first: priorities 2, 5, 5
        // pick the second. The null check lets the first willing one win even with a priority of 0
        // or less.
        if (best == nullptr || priority > bestPriority) {
            best = excavator;
            bestPriority = priority;
        }
    }
    if (best == nullptr) return false;
    std::shared_ptr<IRoutine> routine = GetAnimationJobTask(entry, *best);
    if (routine) best->controller().StartActionRaw(std::move(routine), false);
    return true;
}

std::shared_ptr<IRoutine> ObstacleQueueSystem::GetAnimationJobTask(CharacterAnimationQueueEntry& entry, IObstacleExcavator& excavator) {
    // The entity must be alive here; both callers check it first.
    ClearableEntityBehaviour& entity = *entry.entity.Get();
    // The object's "player" interaction point, else its position with its radius plus 0.55.
    EntityController* controller = entity.controller();
    const PathDestination destination =
        controller != nullptr ? PathDestination(*controller, "player", 0.55f) : PathDestination(entity.position(), 0.55f, nullptr);
    // From here on the entry counts as taken, so TakeExcavationJob and the mass clear pass over
    // it.
    entry.scheduledExcavator = &excavator;
    return excavator.GetExcavateJobTask(destination, entity.GetAnimaion(), entry.playerCharacterMovedTo, entry.characterAnimationTask,
                                        entity.effectType);
}

void ObstacleQueueSystem::PerformMassExcavation(engine::math::Vector3 position, IObstacleExcavator* excavator) {
    const ObstacleClearConfig& config = ClearConfig();
    const float radius = config.clearModeMassClearRadius;
    const auto content = detail::LoadedSingleton<GlobalContent>();
    std::vector<korv::TaskCompletionSource<bool>> noted;
    for (const auto& entry : entries_) {
        if (entry->scheduledExcavator != nullptr || entry->disposed) continue;
        ClearableEntityBehaviour* entity = entry->entity.Get();
        if (entity == nullptr) continue;
        const engine::math::Vector3 d = entity->position() - position;
        // Squared lengths avoid a square root, and the edge is included: with radius 5, an offset
        // of (3, 0, 4) gives 25 and is cleared.
        if (d.x * d.x + d.y * d.y + d.z * d.z > radius * radius) continue;
        entry->scheduledExcavator = excavator;
        entry->autoCleared = true;
        noted.push_back(entry->characterAnimationTask);
        if (content) content->effects.PlayEffect(config.clearModeMassClearVfx, entity->position(), engine::math::Quaternion::Identity());
    }
    // Completed only after the loop, because a resumed flow may remove its entry from entries_ and
    // invalidate the iteration above.
    for (const auto& source : noted) source.SetResult(true);
}

void ObstacleQueueSystem::Remove(const std::shared_ptr<CharacterAnimationQueueEntry>& entry) {
    // Does nothing when the entry has already left the queue, as after ClearExcavationQueue.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

}  // namespace tamrows::client
