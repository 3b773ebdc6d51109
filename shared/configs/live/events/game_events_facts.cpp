#include "shared/configs/live/events/game_events_facts.h"

#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

IGameEventsFacts* IGameEventsFacts::Of(korv::Profile& profile, bool readOnly) {
    return dynamic_cast<IGameEventsFacts*>(&profile.GetModule("GameEvents", readOnly));
}

IGameEventsFacts* IGameEventsFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? Of(*profile, readOnly) : nullptr;
}

}  // namespace tamrows::configs
