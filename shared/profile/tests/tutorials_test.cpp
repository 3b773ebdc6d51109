/*
 * Sends the same tutorial request twice through a session world, then checks the stored document
 * level by level: the module's member, the array's items and the fields of each record.
 */
#include "shared/profile/tutorials.h"

#include <gtest/gtest.h>

#include "shared/profile/tests/support/session_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::testing {
namespace {

TEST(TutorialsTest, EncountersAreCountedPerTutorialAndStoredAsAnArrayOfRecords) {
    SessionWorld world;
    world.Server();
    Tutorials::EncounterTutorial encounter;
    encounter.tutorialType = SpecialTutorialType::GameFeelLeaderboard;
    world.Handle("Tutorials", "EncounterTutorial", encounter);
    world.Handle("Tutorials", "EncounterTutorial", encounter);

    // Reads the profile's stored source, not the module object, so the checks cover the saved
    // form.
    const StoredDocument stored(*world.profile->source()["Tutorials"]);
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"tutorialStatus", BSON_TYPE_ARRAY}}));
    // One item per tutorial kind, in value order; a record never met holds only zeros, left out.
    EXPECT_EQ(stored.Elements({"tutorialStatus"}),
              (std::vector<StoredElement>{{"0", BSON_TYPE_DOCUMENT}, {"1", BSON_TYPE_DOCUMENT}}));
    // TimerGift was never met, yet its empty record keeps position 0, so GameFeelLeaderboard stays
    // at the index equal to its value.
    EXPECT_TRUE(stored.Elements({"tutorialStatus", "0"}).empty());
    EXPECT_EQ(stored.Elements({"tutorialStatus", "1"}),
              (std::vector<StoredElement>{{"times", BSON_TYPE_INT32}, {"last", BSON_TYPE_INT32}}));
    // Both requests land in the same record, hence 2.
    EXPECT_EQ(stored.Int32({"tutorialStatus", "1"}, "times"), 2);
    EXPECT_EQ(stored.Int32({"tutorialStatus", "1"}, "last"), 1000);
}

}  // namespace
}  // namespace tamrows::testing
