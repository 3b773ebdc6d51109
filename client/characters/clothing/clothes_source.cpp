#include "client/characters/clothing/clothes_source.h"

#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/events/game_event_data.h"

namespace tamrows::client {

bool ClothesSourceGameEvent::IsActive(korv::Timestamp& end) const {
    const std::optional<korv::Timestamp> running =
        gameEvent ? WorldObjectServices::Current().gameEventBehaviourEnd(*gameEvent) : std::nullopt;
    end = running.value_or(korv::Timestamp());
    return running.has_value();
}

bool ClothesSourcePatternShop::IsActive(korv::Timestamp& end) const {
    end = set->ends;
    return set->starts.Passed() && !set->ends.Passed();
}

}  // namespace tamrows::client
