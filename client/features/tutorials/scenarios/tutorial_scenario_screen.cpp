/*
 * Hands out one popup adapter per scenario, remembered in a static map that owns neither side. An
 * adapter lasts only while someone holds it; after that the next call makes a new one.
 */
#include "client/features/tutorials/scenarios/tutorial_scenario_screen.h"

#include <map>

namespace tamrows::client {

std::shared_ptr<TutorialScenarioScreen> TutorialScenarioScreen::Of(const std::shared_ptr<TutorialScenario>& scenario) {
    if (scenario == nullptr) return nullptr;
    // Keyed weakly by the scenario: a reloaded configuration's scenarios get adapters of their own.
    static std::map<const TutorialScenario*, std::pair<std::weak_ptr<TutorialScenario>, std::weak_ptr<TutorialScenarioScreen>>> made;
    std::erase_if(made, [](const auto& entry) { return entry.second.first.expired() || entry.second.second.expired(); });
    auto& [held, screen] = made[scenario.get()];
    // A new map entry holds empty weak pointers, so lock() gives null and an adapter is made
    // below.
    if (std::shared_ptr<TutorialScenarioScreen> existing = screen.lock(); existing != nullptr && held.lock() == scenario) return existing;
    auto adapter = std::make_shared<TutorialScenarioScreen>(scenario);
    held = scenario;
    screen = adapter;
    return adapter;
}

}  // namespace tamrows::client
