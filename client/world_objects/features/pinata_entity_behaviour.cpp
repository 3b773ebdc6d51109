/*
 * Runs one pinata on the map from the record its event hands over. Setup stores the record and
 * starts the appear clip; taps refresh the record and go to the tooltip, which reports hits back
 * through AnimateInteraction. The view state, overhead timer and spawn answer are all derived from
 * the record, so emptying it in AnimateAndDestroy changes all three at once. Work that continues
 * after an await goes through an ObjectRef, since the object may be gone by then.
 */
#include "client/world_objects/features/pinata_entity_behaviour.h"

#include <algorithm>
#include <utility>

#include "client/kernel/await.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/features/pinata_game_event.h"
#include "client/world_objects/tooltips/pinata_obstacle_tooltip.h"
#include "engine/core/object_table.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// Copies the authored fields alone; the event, record, kind, key and tooltip start empty, so a
// copy does nothing on a tap until its own Setup.
PinataEntityBehaviour::PinataEntityBehaviour(const PinataEntityBehaviour& other)
    : EntityBehaviour(other),
      animation(other.animation),
      appearClip(other.appearClip),
      interactionClip(other.interactionClip),
      destroyClip(other.destroyClip),
      timerUi(other.timerUi) {}

void PinataEntityBehaviour::Setup(IPinataGameEvent& event, configs::SpawnedPinataObject record, configs::PinataObstacleConfig kind,
                                  std::int32_t key) {
    gameEvent = &event;
    pinata = std::move(record);
    config = std::move(kind);
    eventId = key;
    // Comes after the assignments because GetOverriddenViewState and shouldSpawn answer from the
    // record and the kind.
    if (EntityController* entity = controller()) entity->UpdateState();
    AwaitableExtensions::Eat(Animate(appearClip, false, true));
}

korv::Task<void> PinataEntityBehaviour::Animate(SimpleAnimation::ClipPtr clip, bool force, bool playTutorialAfter) {
    SimpleAnimation* player = animation.Get();
    if (!clip || player == nullptr) co_return;
    const engine::core::ObjectRef<PinataEntityBehaviour> self(this);
    // A busy player skips an unforced clip and its wait, yet the tutorial step below is still
    // reached. A missing clip or player has already ended the task before that.
    if (force || !player->IsPlaying()) {
        const float length = player->Play(std::move(clip), {}, false);
        co_await Await::GetAwaiter(length);
    }
    PinataEntityBehaviour* behaviour = self.Get();
    if (behaviour == nullptr || !playTutorialAfter || behaviour->gameEvent == nullptr) co_return;
    if (!behaviour->gameEvent->IsTutorialCompleted(1)) behaviour->gameEvent->StartSpawnedObjectTutorial(*behaviour);
}

void PinataEntityBehaviour::RefreshRecord() {
    if (destroying_ || gameEvent == nullptr) return;
    pinata = gameEvent->FindPinata(eventId);
}

korv::Task<void> PinataEntityBehaviour::AnimateInteraction() { return Animate(interactionClip, false, false); }

korv::Task<void> PinataEntityBehaviour::AnimateAndDestroy() {
    const engine::core::ObjectRef<PinataEntityBehaviour> self(this);
    // Set before the record is dropped, so that a RefreshRecord during the final clip cannot bring
    // it back. With no record, taps do nothing and shouldSpawn stays true, which keeps even an
    // expired pinata present for the clip.
    destroying_ = true;
    pinata.reset();
    if (EntityController* entity = controller()) entity->ui().ClearContent();
    co_await Animate(destroyClip, true, false);
    if (PinataEntityBehaviour* behaviour = self.Get()) {
        EntityController* entity = behaviour->controller();
        // The controller's owner goes when there is a controller, otherwise the behaviour's own
        // owner.
        engine::core::Destroy(entity != nullptr ? &entity->Owner() : &behaviour->Owner());
    }
}

void PinataEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (!pinata) return;
    if (PermanentTimerEntityUi* timer = ui.SetContent(timerUi.Get(), true, false)) timer->SetTimer(pinata->expire);
    if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(pinata->expire);
}

void PinataEntityBehaviour::Tap(engine::ui::PointerData*) {
    // Read first, so a pinata the event no longer lists ignores the tap.
    RefreshRecord();
    if (!pinata) return;
    const bool open = activeTooltip.Get() != nullptr;
    EntityBehaviour::Tap(ObjectClickSound(), !open);
    if (open) {
        AwaitableExtensions::Eat(HitThroughTooltip());
    } else {
        (void)PinataObstacleTooltip::Show(*this);
    }
}

korv::Task<void> PinataEntityBehaviour::HitThroughTooltip() {
    PinataObstacleTooltip* tooltip = co_await PinataObstacleTooltip::Show(*this).ShowTask();
    if (tooltip != nullptr) co_await tooltip->ClearClick();
}

std::optional<std::string> PinataEntityBehaviour::GetOverriddenViewState() const {
    if (!config || config->stages.empty()) return std::nullopt;
    const auto last = static_cast<std::int32_t>(config->stages.size()) - 1;
    // With three stages the last index is 2: stage 5 gives 2, stage -1 gives 0, and no record
    // gives 2.
    const std::int32_t index = pinata ? std::clamp(pinata->stage, 0, last) : last;
    return config->stages[static_cast<std::size_t>(index)].name;
}

bool PinataEntityBehaviour::shouldSpawn() const { return !pinata || !pinata->expire.Passed(); }

}  // namespace tamrows::client
