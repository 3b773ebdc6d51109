#pragma once

namespace tamrows::client {

// Files the bodies of the early-game scenarios (StartingTutorial, SawmillTutorial,
// ProductionTutorial, SecondGateTutorial, MoveToLocationTutorial) and of the production ones
// (FixedDynamiteTutorial, FuelProductionTutorial, PlaceSawmillTutorial) (called by
// InstallTutorialScenarios).
void InstallEarlyGameScenarios();

// The production half of InstallEarlyGameScenarios (production_scenario_bodies.cpp).
void InstallProductionScenarios();

}  // namespace tamrows::client
