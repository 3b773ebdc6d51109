/*
 * Gives a game event record its component slots and works out when its run ends. SetKey adds the
 * slots up front for an Active record, and GetComponentStorage adds a lone one on demand under the
 * same condition. Slots that already exist are still handed out in other states.
 */
#include "shared/configs/live/events/game_event_progress.h"

#include "shared/configs/live/events/game_event_startups.h"

namespace tamrows::configs {

korv::AnyObjectWrapper* GameEventProgress::GetComponentStorage(korv::FileId fileId) {
    std::shared_ptr<korv::AnyObjectWrapper> slot;
    if (comps.TryGetValue(fileId, slot) && slot) return slot.get();
    if (state != GameEventProgressState::Active) return nullptr;
    slot = std::make_shared<korv::AnyObjectWrapper>();
    comps.Set(fileId, slot);
    return slot.get();
}

korv::Timestamp GameEventProgress::timeEnd() const {
    const std::shared_ptr<GameEventStartup> resolved = key ? key->GetStartup(*this) : nullptr;
    return resolved ? resolved->GetEndDate(*this) : timeStart;
}

void GameEventProgress::ResetTutorial(std::int32_t index) {
    // The unsigned cast keeps the shift within 0 to 31 even for a negative index: 33 clears bit 1,
    // -1 clears bit 31.
    const auto bit = static_cast<std::uint32_t>(index) % 32u;
    tutorialMask = static_cast<std::int32_t>(static_cast<std::uint32_t>(tutorialMask) & ~(1u << bit));
}

void GameEventProgress::SetKey(const std::shared_ptr<GameEventData>& gameEvent, bool&) {
    key = gameEvent;
    if (state != GameEventProgressState::Active || !gameEvent) return;
    for (const auto& component : gameEvent->elements) {
        if (component && !comps.ContainsKey(component->fileId)) comps.Set(component->fileId, std::make_shared<korv::AnyObjectWrapper>());
    }
}

}  // namespace tamrows::configs
