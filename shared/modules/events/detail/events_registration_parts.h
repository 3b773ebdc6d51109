#pragma once

#include "shared/runtime/reflection_initialization.h"

// The registration of the event modules, one source per family (the game events in
// events_registration.cpp, which calls the others in order).
namespace tamrows::modules::detail {

// The cart event and the event scene grants (register_event_config_kinds.cpp).
void RegisterEventConfigKinds(korv::TypeRegistrar& registrar);
// The ratings (register_ratings.cpp).
void RegisterRatings(korv::TypeRegistrar& registrar);
// The leaderboards: instances made at the server's start, the player's record refreshed after a
// level-up (register_ratings.cpp).
void RegisterLeaderboards();

}  // namespace tamrows::modules::detail
