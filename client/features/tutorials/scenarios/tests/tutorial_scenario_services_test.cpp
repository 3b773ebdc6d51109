#include "client/features/tutorials/scenarios/tutorial_scenario_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/scene/scene_utils.h"
#include "client/startup/ingame_actions.h"
#include "client/world/entity/entity_controller.h"
#include "engine/host/input_script.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client::testing {
namespace {

using W = BuildingScenarioWorld;

// The in-game action that points at a timer gift, as the tutorial scenarios fill it: a gift node
// of a loaded expedition on the lagoon (the current scene) or at home, whose chest is the lagoon's
// building 17 unless the case names another scene id. The arrow goes to the chest until a tap; a
// gift on another scene points at the main screen's map button (none here) instead; a missing
// node or chest logs why and shows nothing.
TEST(PointAtTimerGiftAction, PointsAtTheGiftsChestOnTheCurrentSceneAndLogsWhatIsMissing) {
    struct Case {
        const char* name;
        bool known;
        bool onLagoon;
        std::int32_t chest;
        bool step;
        bool arrowAtChest;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"the chest on the current scene", true, true, 17, true, true, nullptr},
        {"a gift on another scene", true, false, 17, true, false, nullptr},
        {"a chest not on the scene", true, true, 9999, false, false,
         "[IngameActionPointAtTimerGift] Skipped: target entity not found, "},
        {"an id no config holds", false, true, 17, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W w;
        const configs::SceneIdRef chest = w.Building("Chest", 17, {960, 540}, [] {});
        auto gift = configs::testing::MakeNode<configs::ENodeTimerGift>(2, "gift");
        gift->sceneRef = {c.onLagoon ? w.entities.world.lagoon : w.entities.world.home, c.chest};
        auto expedition = configs::testing::MakeExpedition(0x7101, {gift});
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, expedition});
        const std::string id = c.known ? gift->id() : std::string("00007199.2");
        auto logger = std::make_shared<configs::testing::RecordingLogger>();
        korv::Logger::SetCurrent(logger);
        const korv::Task<void> run = BaseIngameAction::Seams().pointAtTimerGift(id);
        w.Frames(120);
        korv::Logger::SetCurrent(nullptr);
        const auto* shown = TutorialSystem::Instance()->currentStep();
        EXPECT_EQ(shown != nullptr, c.step);
        EntityController* chestEntity = SceneUtils::TryResolve(chest);
        ASSERT_NE(chestEntity, nullptr);
        EXPECT_EQ(w.layer->arrowTarget() == &chestEntity->Owner(), c.arrowAtChest);
        std::vector<std::string> warnings;
        if (c.warning != nullptr) warnings.push_back(c.warning);
        if (!c.known) warnings.push_back("[IngameActionPointAtTimerGift] Could not find node by id " + id);
        EXPECT_EQ(logger->warnings, warnings);
        if (c.step) {
            EXPECT_FALSE(run.IsCompleted()) << "the arrow stays until a tap";
            // A short drag anywhere is a tap to the step.
            engine::host::testing::InputScript script(w.entities.world.host());
            script.Drag({200, 200}, {210, 200}, 2);
            script.Run();
            w.Frames(5);
        }
        EXPECT_TRUE(run.IsCompleted());
        EXPECT_EQ(TutorialSystem::Instance()->currentStep(), nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
