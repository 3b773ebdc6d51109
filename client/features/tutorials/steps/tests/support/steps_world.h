#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/quest_world.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/kernel/delayed_task.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/entity/entity_controller.h"
#include "engine/math/vector.h"

namespace tamrows::client::testing {

// The quest world on the lagoon (local play, the quest HUD) with the tutorial layer over it: the
// screen controller filters through the tutorial-aware input module, the tutorial system's slots
// are installed and the game-feel parameters (with their blinking) are loaded. World objects are
// tapped through the world controller. Tutorials left running are skipped before the world goes.
// Main thread.
class StepsWorld : public QuestWorld, public TutorialLayerParts {
public:
    StepsWorld();
    ~StepsWorld();

    // An entity `name` with scene id `id` 100 units along the screen point's ray (radius 1, a
    // 2 x 2 x 2 box) whose taps are logged into `taps` as "<name> tap".
    EntityController& Tappable(const char* name, std::int32_t id, engine::math::Vector2 at);
    // Starts a tutorial.
    korv::Task<TutorialSystem::Result> Start(DelayedTask body);
    // A press held for `frames` frames, then released, through the world controller.
    void Press(engine::math::Vector2 at, int frames);
    // Where the entity stands on the screen now.
    engine::math::Vector2 ScreenOf(const EntityController& entity) const;
    // Whether the entity blinks (the game-feel blinking is its renderer group's effect).
    bool Blinking(const EntityController& entity) const;
    // Whether the tutorial layer lets `event` on `target` pass.
    bool Passes(engine::core::SceneObject& target, InputEvent event) const;
    // Skips what still runs and lets it end.
    void EndTutorials();

    InputModuleWithTutorial* module = nullptr;
    std::shared_ptr<GameFeelParameters> feel = std::make_shared<GameFeelParameters>();
    std::shared_ptr<std::vector<std::string>> taps = std::make_shared<std::vector<std::string>>();
    std::vector<korv::Task<TutorialSystem::Result>> started;
};

}  // namespace tamrows::client::testing
