#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "client/features/tutorials/steps/tests/support/steps_world.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::client::testing {

// Runs the test's action when its entity is tapped (the building opening its screen).
class OpenOnTap final : public EntityBehaviour, public IEntityTapHandler {
public:
    std::function<void()> open;
    void Tap(engine::ui::PointerData*) override {
        if (open) open();
    }
    std::int32_t tapPriority() const override { return 5; }
};

// The tutorial world over local play (the lagoon, the quest HUD, the tutorial layer) with every
// scenario body filed and the scenario slots filled, and what the building scenarios meet: map
// buildings whose tap opens a screen, screens loaded as the GUI loads their scenes (each on its
// own canvas, hit-tested, so taps reach their parts), and taps on UI objects through the engine's
// input. The bodies are unfiled and the slots emptied again before the world goes. Main thread.
class BuildingScenarioWorld : public StepsWorld {
public:
    BuildingScenarioWorld();
    ~BuildingScenarioWorld();

    // A building `name` of the lagoon with scene id `id` at the screen point, running `open` when
    // tapped; its reference.
    configs::SceneIdRef Building(const char* name, std::int32_t id, engine::math::Vector2 at,
                                 std::function<void()> open);
    // A screen T `name` loaded as the GUI loads screen templates, on a full-screen canvas of its
    // own; `parts` builds its parts before it is read.
    template <class T>
    T& Screen(const std::string& name, const std::function<void(T&, engine::core::SceneObject&)>& parts) {
        return ReadScreen<T>(entities.world.table(), name,
                             [this, &parts](T& screen, engine::core::SceneObject& object) {
                                 MakeCanvas(object);
                                 parts(screen, object);
                             });
    }
    // A 100 x 100 part `name` of `parent` at `at` from its centre that takes pointer hits.
    engine::core::SceneObject& Part(engine::core::SceneObject& parent, const std::string& name,
                                    engine::math::Vector2 at = {});
    // The same carrying a button.
    engine::core::SceneObject& ButtonPart(engine::core::SceneObject& parent, const std::string& name,
                                          engine::math::Vector2 at);
    // Runs the scenario's tutorial of `node` with the scenario, as its node starts it.
    korv::Task<TutorialSystem::Result> Run(const std::shared_ptr<TutorialScenario>& scenario,
                                           std::shared_ptr<configs::ENodeTutorial> node = nullptr);
    // The list's element views renamed "<prefix> <i>" and moved apart (one under the other, on the
    // left) so that each takes its own taps; the layout settles over two frames.
    template <class T>
    std::vector<T*> Spread(std::vector<T*> views, const std::string& prefix) {
        for (std::size_t i = 0; i < views.size(); ++i) {
            views[i]->Owner().name = prefix + " " + std::to_string(i);
            views[i]->Owner().template Get<engine::ui::UiRect>()->anchoredPosition = {
                -600, 300.0f - 200.0f * static_cast<float>(i)};
        }
        Frames(2);
        return views;
    }
    // A scenario of class T with that asset name.
    template <class T>
    static std::shared_ptr<T> Scenario(const char* name) {
        auto scenario = std::make_shared<T>();
        scenario->assetName = name;
        return scenario;
    }
    // The world camera's zoom size now.
    float CameraSize() const { return entities.world.controller->cameraController.size(); }
    // Taps the building once the camera has settled on it.
    void TapBuilding(const configs::SceneIdRef& building);
    // A press and a release on the UI object through the engine's input, then a few frames.
    void TapUi(engine::core::SceneObject& object);

private:
    void MakeCanvas(engine::core::SceneObject& object);
};

}  // namespace tamrows::client::testing
