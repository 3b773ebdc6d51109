/*
 * Declares argument-free factories that share one signature, which lets generators.cpp keep them
 * in a table of plain function pointers without seeing the concrete classes. The caller owns the
 * generator each one returns. The inventory's generator has no factory here because MakeGenerators
 * constructs it directly.
 */
#pragma once

#include <memory>

#include "tools/soak/generators/generator.h"

namespace tamrows::soak {

// The generator of each module with requests, one file each (generators.cpp lists them in its
// registration table). Each reads the loaded configs: call after start-up.
std::unique_ptr<ModuleGenerator> MakePlayerMapGenerator();
std::unique_ptr<ModuleGenerator> MakeCraftRecipesGenerator();
std::unique_ptr<ModuleGenerator> MakeAnimalsGenerator();
std::unique_ptr<ModuleGenerator> MakeOrderboardGenerator();
std::unique_ptr<ModuleGenerator> MakeTraderGenerator();
std::unique_ptr<ModuleGenerator> MakePlaneGenerator();
std::unique_ptr<ModuleGenerator> MakeExpeditionGenerator();
std::unique_ptr<ModuleGenerator> MakeTamrowerBonusGenerator();
std::unique_ptr<ModuleGenerator> MakeRelationsGenerator();
std::unique_ptr<ModuleGenerator> MakePassportGenerator();
std::unique_ptr<ModuleGenerator> MakeSeasonPassGenerator();
std::unique_ptr<ModuleGenerator> MakeGachaGenerator();
std::unique_ptr<ModuleGenerator> MakeFriendsGenerator();
std::unique_ptr<ModuleGenerator> MakeOffersGenerator();
std::unique_ptr<ModuleGenerator> MakeAdvertisementGenerator();
// With no events in the configs this generator has no moves, and its Next returns none.
std::unique_ptr<ModuleGenerator> MakeGameEventsGenerator();
std::unique_ptr<ModuleGenerator> MakeRatingsGenerator();
std::unique_ptr<ModuleGenerator> MakeMailboxGenerator();
std::unique_ptr<ModuleGenerator> MakeScenesGenerator();
std::unique_ptr<ModuleGenerator> MakeComebackBonusGenerator();
// A factory added here joins the stream only once the table lists it too.
std::unique_ptr<ModuleGenerator> MakeFuelRecipesGenerator();

}  // namespace tamrows::soak
