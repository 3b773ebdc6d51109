/*
 * Checks which view state the feeding trough reports as food counts, a running production and a
 * build node change. Each case sets up its own AnimalWorld, sets the held grain and hay, and reads
 * GetOverriddenViewState once the food records have been recalculated. The second test then
 * changes the count and the build node on one living trough, so its expectations build on each
 * other in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/animals/animal_feed_entity_behaviour.h"
#include "client/world_objects/animals/tests/support/animal_world.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::testing {
namespace {

AnimalFeedEntityBehaviour& Trough(AnimalWorld& w) { return w.Object<AnimalFeedEntityBehaviour>("Trough", 12, 2, 1, {14, 14}); }

TEST(AnimalFeedEntityBehaviour, TheTroughIsEmptyOnceEveryFoodShowsNoneLeft) {
    struct Case {
        std::int32_t grain;
        std::int32_t hay;
        bool eating;
        const char* state;
    };
    // A cow eating grain holds back the unit its running production uses.
    for (const Case c : {Case{0, 0, false, "Empty"}, Case{1, 0, false, "Normal"}, Case{0, 1, false, "Normal"}, Case{1, 0, true, "Empty"},
                         Case{2, 0, true, "Normal"}}) {
        AnimalWorld w;
        w.SetCount(w.grain, c.grain);
        w.SetCount(w.hay, c.hay);
        AnimalFeedEntityBehaviour& trough = Trough(w);
        // The cow started 30 of its 100 seconds ago, so its unit is still in use: 1 held less 1
        // reserved shows none, 2 less 1 shows one.
        if (c.eating) w.Animal(4, 30);
        w.Frames(1);
        EXPECT_EQ(trough.GetOverriddenViewState(), std::optional<std::string>(c.state)) << c.grain << " " << c.hay << " " << c.eating;
    }
}

TEST(AnimalFeedEntityBehaviour, ItFollowsTheFoodRecalculationsAndShowsItsConstructionUntilBuilt) {
    AnimalWorld w;
    w.SetCount(w.grain, 2);
    AnimalFeedEntityBehaviour& trough = Trough(w);
    AnimalEntityBehaviour& cow = w.Animal(4, 30);
    ASSERT_EQ(cow.endTime(), w.At(70));
    ASSERT_EQ(trough.GetOverriddenViewState(), std::optional<std::string>("Normal"));
    int updates = 0;
    // Subscribed after the cow has settled, so just the change from 2 to 1 is counted.
    const korv::Subscription counted = AnimalFoodSystem::Instance()->foodChanged.Subscribe([&updates] { ++updates; });
    w.SetCount(w.grain, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(trough.GetOverriddenViewState(), std::optional<std::string>("Empty"));

    trough.builtNode = std::make_shared<configs::ExpeditionNode>();
    EXPECT_EQ(trough.GetOverriddenViewState(), std::optional<std::string>("Construction"));
    // With the node reported as completed, the food decides again: one grain held, one reserved,
    // hence empty.
    WorldServices::Current().expeditionNodeCompleted = [](const configs::ExpeditionNode&) { return true; };
    EXPECT_EQ(trough.GetOverriddenViewState(), std::optional<std::string>("Empty"));
    // The stub sits in process-wide services and would otherwise answer for later tests.
    WorldServices::Reset();
}

}  // namespace
}  // namespace tamrows::client::testing
