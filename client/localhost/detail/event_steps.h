#pragma once

#include <vector>

#include "client/localhost/detail/stored_modules.h"
#include "client/localhost/local_script.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client::detail {

// The sample content's order-wagon event: a calendar start-up ending on 2029-01-01, like the
// sample game event's; clearing obstacles while it runs drops its wagon crates.
constexpr korv::ItemId kCartEvent = static_cast<korv::ItemId>(26210);

// What `ask` answers of the stored record of the game event (null before its first start, and
// when the configs hold no such event); the module read stays alive for the call.
template <class TAsk>
auto AskEvent(const korv::ProfileData& profile, korv::ItemId event, TAsk ask) {
    const auto events = ReadModule<modules::GameEvents>(profile, "GameEvents");
    const auto gameEvent = configs::GameData::Get<configs::GameEventData>(event, false);
    return ask(gameEvent ? events.GetProgress(*gameEvent) : nullptr);
}

// Whether the stored record of the game event is Active.
bool EventRunning(const korv::ProfileData& profile, korv::ItemId event);

// The end of the game event's calendar start-up while the event runs; null otherwise.
korv::Timestamp RunningEventEnd(const korv::ProfileData& profile, korv::ItemId event);

// Before the home scene: the order-wagon event started while its dates hold and the player never
// ran it, so the clearing that follows drops its crates.
void AddCartEventStart(std::vector<ScriptCommand>& script);

// After the expedition's clearing: the wagon's send timer started, its order filled with the
// dropped crates (the delivered stack in the interaction's `x`) and the full wagon launched for
// its bonus. Each applies only while the event runs and the wagon allows it.
void AddWagonSteps(std::vector<ScriptCommand>& script);

// After the clock reached the event's end: the order-wagon event stopped.
void AddCartEventStop(std::vector<ScriptCommand>& script);

}  // namespace tamrows::client::detail
