#pragma once

// Checks of the profile the scripted session leaves, one function per group of modules. Each
// group's module types are read in a file of its own: reading a module instantiates its whole
// serializer, and one file reading them all was the build's heaviest unit. Call them under
// ASSERT_NO_FATAL_FAILURE so a failed precondition stops the test as it would inline.
#include <vector>

#include <boost/json/object.hpp>

#include "shared/framework/core/profile_data.h"

namespace tamrows::client::localhost_testing {

// The session's printed step blocks, in order (the login first).
using StepBlocks = std::vector<boost::json::object>;

// The shipped item configs read as their own types.
void CheckItemConfigs();
// The home scene's obstacles and the expedition's trip.
void CheckScenes(const korv::ProfileData& stored, const StepBlocks& blocks);
// The home's buildings and their production records.
void CheckHomeProduction(const korv::ProfileData& stored);
// The store payments, offers, the lucky draw, the money earned, the Tamrower and comeback bonuses.
void CheckShopAndBonuses(const korv::ProfileData& stored, const StepBlocks& blocks);
// The trader, the plane, the research, the ads and the order board.
void CheckTimedHomeFeatures(const korv::ProfileData& stored, const StepBlocks& blocks);
// The daily quests, the season's ticket, the passport and the relations.
void CheckProgression(const korv::ProfileData& stored, const StepBlocks& blocks);
// The game events, the rating, the daily and online bonuses and the order wagon.
void CheckEventsAndDailyBonuses(const korv::ProfileData& stored, const StepBlocks& blocks);

// The Status and Inventory modules of a step block's printed profile.
inline const boost::json::object& StatusOfBlock(const boost::json::object& block) {
    return block.at("profile").at("modules").at("Status").as_object();
}
inline const boost::json::object& InventoryOfBlock(const boost::json::object& block) {
    return block.at("profile").at("modules").at("Inventory").as_object();
}

}  // namespace tamrows::client::localhost_testing
