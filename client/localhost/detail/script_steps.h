#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/localhost/local_script.h"
#include "shared/framework/core/config_ids.h"

// The families of the local script's steps, one source each (detail/*_steps.cpp); LocalScript
// adds them in its order.
namespace tamrows::configs {
class HomeSceneData;
}  // namespace tamrows::configs

namespace tamrows::client::detail {

// scene_steps.cpp
// The sample home scene's clearings.
void AddHomeSceneSteps(std::vector<ScriptCommand>& script);
// The sample home scene.
std::shared_ptr<configs::HomeSceneData> HomeScene();

// production_steps.cpp
// The sample production buildings and the build shop.
void AddProductionSteps(std::vector<ScriptCommand>& script);
// How many of the item the stored inventory holds.
std::int32_t StoredCount(const korv::ProfileData& profile, korv::ItemId item);

// account_steps.cpp
// The login, the account's settings, the log-in award and a first purchase.
void AddLoginSteps(std::vector<ScriptCommand>& script, const std::string& deviceId);
// The level ups the orders' experience allows.
void AddLevelUps(std::vector<ScriptCommand>& script);

// mail_steps.cpp
// The news gift, the promo code and the compensation's mail.
void AddMailSteps(std::vector<ScriptCommand>& script);

// order_steps.cpp
// The order board's first two orders collected.
void AddOrderCollections(std::vector<ScriptCommand>& script);
// An order thrown away once the level allows it.
void AddOrderThrowAway(std::vector<ScriptCommand>& script);

// commerce_steps.cpp
// The sample shop: the starter offer, a cash purchase and the lucky draw.
void AddCommerceSteps(std::vector<ScriptCommand>& script);

// expedition_steps.cpp
// The sample expedition.
void AddExpeditionSteps(std::vector<ScriptCommand>& script);

// timed_home_steps.cpp
// The trader, the plane, the research station and the ad placements.
void AddTimedHomeSteps(std::vector<ScriptCommand>& script);

// progression_steps.cpp
// The sample progression started: quests, season, passport and relations.
void AddProgressionStarts(std::vector<ScriptCommand>& script);
// Their first rewards.
void AddProgressionRewards(std::vector<ScriptCommand>& script);
// After the expedition: the relations with the character who waits for the lagoon's quest.
void AddLateRelations(std::vector<ScriptCommand>& script);
// The weekly sprint's steps.
void AddSprintSteps(std::vector<ScriptCommand>& script);
// Last: the season waited out and finished.
void AddSeasonEnd(std::vector<ScriptCommand>& script);

// game_event_steps.cpp
// The sample game event and its rating.
void AddGameEventSteps(std::vector<ScriptCommand>& script);

}  // namespace tamrows::client::detail
