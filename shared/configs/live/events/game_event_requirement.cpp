#include "shared/configs/live/events/game_event_requirement.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_events_facts.h"

namespace tamrows::configs {
namespace {

const GameEventRequirement kGameEvent;

}  // namespace

bool GameEventRequirement::IsRequired(std::int32_t, const RequirementTarget& target) const {
    const GameEventData* event = target.As<GameEventData>();
    if (!event) return false;
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    return !facts || !facts->IsActive(*event);
}

korv::localization::LStringPtr GameEventRequirement::ToLString(std::int32_t, const RequirementTarget& target) const {
    const std::shared_ptr<const GameEventData> event = target.Shared<GameEventData>();
    if (!event) return nullptr;
    // The caption lives as long as the event the target holds.
    return korv::localization::LStringPtr(event, const_cast<korv::localization::Lkey<>*>(&event->caption));
}

}  // namespace tamrows::configs

namespace tamrows {

const RequirementType& RequirementType::GameEvent = configs::kGameEvent;

Requirement Requirement::GameEvent(const configs::GameEventData* data) {
    if (!data) return Get(RequirementType::GameEvent, 0);
    // Held with the loaded configuration's ownership when the event is loaded, else without
    // ownership for the requirement's life (the caller keeps it).
    std::shared_ptr<const configs::GameEventData> held =
        configs::GameData::Get<configs::GameEventData>(data->itemId, false);
    if (held.get() != data) held = std::shared_ptr<const configs::GameEventData>(std::shared_ptr<void>(), data);
    return Get(RequirementType::GameEvent, 0, RequirementTarget::Of(std::move(held)));
}

}  // namespace tamrows
