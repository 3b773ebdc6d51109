#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "client/features/tutorials/steps/tests/support/steps_world.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/math/vector.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {

// The steps world with the early-game and production scenario bodies filed, a running quest of
// one exercise on the lagoon and a tutorial node naming it as its active quest, and the home HUD
// listing the world's quests. Scenarios run for the node with themselves as the scenario, so
// their skips and failures are reported under their asset names. Main thread.
class EarlyGameWorld : public StepsWorld {
public:
    EarlyGameWorld();
    ~EarlyGameWorld();

    // Starts the scenario's tutorial for the node (or for none), reported under `assetName`.
    korv::Task<TutorialSystem::Result> Run(std::shared_ptr<TutorialScenario> scenario, const char* assetName = "Scenario",
                                           bool withNode = true);
    // Runs frames until the tutorial has ended (at most `frames`).
    void RunOut(const korv::Task<TutorialSystem::Result>& run, int frames = 600);
    // Runs frames until the arrow points at `target` (at most `frames`); whether it does.
    bool ArrowReaches(const engine::core::SceneObject* target, int frames = 600);
    // The player clicks the pointed exercise of the open quest hint (frames run until it shows).
    void ClickHint();
    // A press on the object's UI through the tutorial layer: its Down and Click events as the
    // input module filters them; whether the click passed.
    bool Click(engine::core::SceneObject& target);
    // An entity `name` (scene id `id`) at the screen point whose taps run `onTap`.
    EntityController& Opener(const char* name, std::int32_t id, engine::math::Vector2 at, std::function<void()> onTap);
    // The amounts of the "TutorialAbort" events sent.
    std::vector<float> AbortAmounts() const;
    // The configs hold these items too (besides the scenes and the running expeditions).
    void LoadItems(std::vector<std::shared_ptr<korv::GameItemBase>> items);
    // A child object with a rect.
    engine::core::SceneObject& Part(engine::core::SceneObject& parent, std::string name);

    std::shared_ptr<configs::ENodeCharacterMilestone> exercise;
    std::shared_ptr<configs::ENodeQuest> quest;
    std::shared_ptr<configs::ENodeTutorial> node;
    MainScreen* mainScreen = nullptr;
};

}  // namespace tamrows::client::testing
