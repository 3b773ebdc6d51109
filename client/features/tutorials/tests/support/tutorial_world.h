#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_highlight.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/screen_controller.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/tests/support/pointer_stage.h"

namespace tamrows::client::testing {

// A tutorial body that creates a step, lets `setup` configure it, hands it out through `out` and
// awaits it; then, while `more` asks for it, the same again.
DelayedTask StepBody(std::shared_ptr<TutorialSystemStep>& out, std::function<void(ITutorialStep&)> setup,
                     std::function<bool()> more = {});
// A body that throws `error` at once.
DelayedTask ThrowingBody(std::exception_ptr error);
// A body that counts its runs and ends.
DelayedTask CountingBody(int& runs);

// The parts of a tutorial layer built as the content builds it.
struct TutorialLayerParts {
    TutorialSystem* layer = nullptr;
    TutorialArrow* arrow = nullptr;
    TutorialHighlight* highlight = nullptr;
    TutorialText* left = nullptr;
    TutorialText* right = nullptr;
    engine::core::SceneObject* skip = nullptr;
};
// The tutorial layer "Tutorial" (its own overlay canvas above the screens: the arrow, the
// spotlight, the left and right speech boxes and the skip button), inactive; activating it makes
// it take the screen controller's input module and go idle.
TutorialLayerParts BuildTutorialLayer(engine::core::ObjectTable& table);

// The headless world with what the tutorial layer works with: the screen controller with the
// tutorial-aware input module, an overlay canvas "Screen" holding two 100 × 100 buttons "A" (at
// screen (760, 540)) and "B" (at (1160, 540)) that record their events, and the tutorial layer
// "Tutorial" built as the content builds it (its own overlay canvas above the screen: the arrow,
// the spotlight, the left and right speech boxes and the skip button), idle. Requests are recorded.
// Tutorials left running at the end are skipped before the world goes. Main thread.
class TutorialWorld : public TutorialLayerParts {
public:
    TutorialWorld();
    ~TutorialWorld();

    // A 100 × 100 button recording its events under the screen canvas at `at` from the centre.
    engine::core::SceneObject& Button(const std::string& name, engine::math::Vector2 at);
    // Starts a tutorial (with a scenario of that asset name when given).
    korv::Task<TutorialSystem::Result> Start(DelayedTask body, const char* scenario = nullptr);
    // Runs frames of 1/60 s (or `seconds`).
    void Frames(int frames = 1, float seconds = 1.0f / 60) { w.Frames(frames, seconds); }
    // Skips what still runs and lets it end.
    void EndTutorials();
    // The amounts of the "TutorialAbort" events sent, with their details.
    std::vector<std::pair<std::string, float>> AbortEvents() const;
    // Whether the input module lets `event` reach the first component on `target`.
    bool Passes(engine::core::SceneObject& target, InputEvent event) const;

    World w;
    std::vector<std::string> log;
    ScreenController* controller = nullptr;
    InputModuleWithTutorial* module = nullptr;
    engine::core::SceneObject* screen = nullptr;
    engine::core::SceneObject* a = nullptr;
    engine::core::SceneObject* b = nullptr;
    // Tutorials started by Start, ended by EndTutorials.
    std::vector<korv::Task<TutorialSystem::Result>> started;
};

}  // namespace tamrows::client::testing
