#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/kernel/delayed_task.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/screens/home/tools/map_position_tool_screen.h"
#include "client/screens/home/tools/shop_screen.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/world/entity/entity_controller.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/catalog/world/shop_content.h"

namespace tamrows::client::testing {

// The home tool world (the home scene current, a scripted pointer) with the tutorial layer over
// its screens and what the home-building tutorials work with: the home HUD's main screen on top
// (its shop button, dynamite button and secondary-energy widget), the build shop's template (one
// tab, one card), the placement tool and the map position tool loaded, the shop's tutorial hooks
// and the tutorial slots installed. The player is at level 5. Tutorials left running are skipped
// before the world goes. Main thread.
class HomeBuildingWorld : public ToolWorld, public TutorialLayerParts {
public:
    HomeBuildingWorld();
    ~HomeBuildingWorld();

    // Starts a tutorial.
    korv::Task<TutorialSystem::Result> Start(DelayedTask body);
    // Whether the tutorial layer lets `event` on `target` pass.
    bool Passes(engine::core::SceneObject& target, InputEvent event) const;
    // The player's click on `target` as the input module judges it (a forced click's Click
    // finishes its step); whether it passed. The click's own action is the test's.
    bool Click(engine::core::SceneObject& target);
    // The shop sells one page of the entities.
    void Sell(std::vector<std::shared_ptr<configs::GameItem>> entities);
    // A tileable config sold from level `minLevel` on.
    static std::shared_ptr<configs::TileableData> Tileable(std::int32_t id, std::int32_t minLevel);
    // An entity `name` with scene id `id` standing at the ground point, and its reference.
    EntityController& Spot(const std::string& name, std::int32_t id, engine::math::Vector3 at);
    configs::SceneIdRef Ref(std::int32_t id) const;
    // The top screen when it is a T.
    template <class T>
    T* TopOf() const {
        return dynamic_cast<T*>(Top());
    }
    // Skips what still runs and lets it end.
    void EndTutorials();
    // Runs frames for `seconds` of engine time (1/60 s each).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60)); }

    InputModuleWithTutorial* module = nullptr;
    MainScreen* main = nullptr;
    engine::core::SceneObject* shopButton = nullptr;
    engine::core::SceneObject* dynaButton = nullptr;
    engine::core::SceneObject* energyAlt = nullptr;
    ShopScreen* shopTemplate = nullptr;
    std::shared_ptr<configs::ShopContent> shop;
    std::vector<korv::Task<TutorialSystem::Result>> started;
};

}  // namespace tamrows::client::testing
