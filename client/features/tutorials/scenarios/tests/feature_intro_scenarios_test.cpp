#include "client/features/tutorials/configs/feature_intro_scenarios.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/tutorials/scenarios/feature_intro_scenario_bodies.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/features/tutorials/scenarios/tests/support/home_building_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/stations/research_station_screen.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/decor/boosted_decor_behavior.h"
#include "client/world_objects/home/research_station_entity_behaviour.h"
#include "engine/physics/shapes.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/player_map.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Result = TutorialSystem::Result;
using engine::math::Vector2;

constexpr Vector2 kCentre{960, 540};

// The home world with the feature introduction bodies filed; they are unfiled again before the
// world goes.
class FeatureHomeWorld : public HomeBuildingWorld {
public:
    FeatureHomeWorld() { InstallFeatureIntroScenarios(); }
    ~FeatureHomeWorld() {
        EndTutorials();
        TutorialScenarioBodies::Reset();
    }
};

// "Invitation tutorial: with the invitation feature off, or with charges left on the fountain,
// `Check` is false and the tutorial does not start; once the last charge is used, it can start."
TEST(FountainOfTimeInvitationTutorialTest, TheCheckWaitsForInvitationsOnAndTheFountainsLastChargeUsed) {
    enum class Record { Charges, NoExtra };
    struct Case {
        const char* name;
        std::int32_t limit;  // the invitees that count; 0: the feature is not available
        bool fountainOnScene;
        Record record;
        std::int32_t charges;
        bool check;
    };
    const std::vector<Case> cases = {
        {"invitations off, no charge left", 0, true, Record::Charges, 0, false},
        {"invitations on, two charges left", 3, true, Record::Charges, 2, false},
        {"invitations on, the last charge left", 3, true, Record::Charges, 1, false},
        {"invitations on, a fountain record without its charges", 3, true, Record::NoExtra, 0, false},
        {"invitations on, another decor on the scene", 3, false, Record::Charges, 0, false},
        {"invitations on, no charge left", 3, true, Record::Charges, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureHomeWorld w;
        Status status;
        status.cheater = true;
        w.profile.Add(status);
        auto invitations = configs::testing::MakeItem<configs::InvitationData>(0x6701, "invitations");
        invitations->limit = c.limit;
        invitations->requireLevel = 1;
        w.world.configs->Reload({w.world.home, invitations});
        auto& decor = w.Object<BoostedDecorBehavior>("Fountain", -7, 1, 1, {6, 6});
        // A decor is found by its decor config.
        decor.data = configs::testing::MakeItem<configs::BoostedDecorData>(0x6702, "Fountain");
        if (c.record == Record::Charges) {
            w.map.Find(SceneId{-7})->extra = std::make_shared<configs::PlayerMapObjectExtra>();
            w.map.Find(SceneId{-7})->extra->charges = c.charges;
        }
        auto scenario = std::make_shared<FountainOfTimeInvitationTutorial>();
        scenario->fountainData = c.fountainOnScene ? decor.data : configs::testing::MakeItem<configs::BoostedDecorData>(0x6703, "Statue");
        EXPECT_EQ(scenario->Check(), c.check);
        if (c.charges == 1) {
            // The player uses the last charge: the same scenario may start now.
            w.map.Find(SceneId{-7})->extra->charges = 0;
            EXPECT_TRUE(scenario->Check()) << "once the last charge is used";
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
