/*
 * Checks how A/B test groups are chosen, joined and stored. Each test installs a config source
 * with SetTestSource, then asks an ABTests module for groups and compares them with the record in
 * activeGroups. One test follows the group rules on a live profile, the other the stored BSON form
 * across a save and a load.
 */
#include "shared/profile/ab_tests.h"

#include <gtest/gtest.h>

#include "shared/profile/tests/support/session_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::testing {
namespace {

std::shared_ptr<ABTest> MakeTest(std::int32_t id, ABTestGroupSelector::Algorithm algorithm, std::int32_t fixedGroup,
                                 bool manualStart = false) {
    auto test = std::make_shared<ABTest>();
    test->id = static_cast<korv::ItemId>(id);
    test->selector.algorithm = algorithm;
    test->selector.fixedGroup = fixedGroup;
    test->manualStart = manualStart;
    return test;
}

class ABTestsTest : public ::testing::Test {
protected:
    // The source is set through a static call and holds its tests by copied pointers, so without
    // this reset the next test would start with the config of the one before.
    void TearDown() override { ABTests::SetTestSource({}); }
    SessionWorld world;
};

TEST_F(ABTestsTest, TestGroupsComeFromTheConfigForFixedTestsAndFromTheRecordOtherwise) {
    world.Server();
    // Three cases: a group taken straight from the config, a group kept in the record, and a
    // recorded one that needs an explicit join because manualStart is true.
    const auto fixed = MakeTest(1, ABTestGroupSelector::Algorithm::FinalFixedGroup, 2);
    const auto kept = MakeTest(2, ABTestGroupSelector::Algorithm::FixedGroupKeepOld, 1);
    const auto manual = MakeTest(3, ABTestGroupSelector::Algorithm::FixedGroupKeepOld, 1, true);
    ABTests::SetTestSource([=] { return std::vector<std::shared_ptr<const ABTest>>{fixed, kept, manual}; });
    ABTests& tests = world.profile->GetModule<ABTests>(false);

    EXPECT_EQ(tests.GetTestGroup(*fixed), 2);
    // Here -1 means no group: the config of kept names group 1, but the module reports it only
    // once Check has joined the test.
    EXPECT_EQ(tests.GetTestGroup(*kept), -1);
    tests.Check("phone");
    EXPECT_EQ(tests.GetTestGroup(*kept), 1);
    EXPECT_EQ(tests.GetTestGroup(*manual), -1) << "the login check never joins a manual test";
    EXPECT_FALSE(tests.TryJoinAbTest(kept.get(), "phone", true)) << "a joined test is never drawn again";
    EXPECT_TRUE(tests.TryJoinAbTest(manual.get(), "phone", true));

    std::int32_t group = 0;
    EXPECT_TRUE(ABTests::IsAbTestActive(fixed.get(), group));
    EXPECT_EQ(group, 2);
    EXPECT_FALSE(tests.activeGroups.ContainsKey(fixed->id)) << "a fixed test keeps no record";

    // Setting the group to -1 takes the player out again, even though the config still names group
    // 1.
    tests.SetTestGroup(*kept, -1);
    EXPECT_EQ(tests.GetTestGroup(*kept), -1);
}

TEST_F(ABTestsTest, StoredGroupsAreNamedByTheTestsKeyTextAndDropVanishedTests) {
    world.Server();
    const auto kept = MakeTest(0x1A2B, ABTestGroupSelector::Algorithm::FixedGroupKeepOld, 1);
    // The id -1 covers the sign bit: its 32 bits are written as FFFFFFFF, while 0x1A2B is padded
    // to eight digits as 00001A2B. A drawn group of -1 still counts as a join and gets an entry.
    const auto gone = MakeTest(-1, ABTestGroupSelector::Algorithm::FixedGroupKeepOld, -1);
    ABTests::SetTestSource([=] { return std::vector<std::shared_ptr<const ABTest>>{kept, gone}; });
    ABTests tests;
    ASSERT_TRUE(tests.TryJoinAbTest(kept.get(), "phone", false));
    ASSERT_TRUE(tests.TryJoinAbTest(gone.get(), "phone", false));
    const korv::Bytes bytes = korv::Serialization::Serialize(tests);

    const StoredDocument stored(bytes);
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"activeGroups", BSON_TYPE_DOCUMENT}}));
    EXPECT_EQ(stored.Elements({"activeGroups"}),
              (std::vector<StoredElement>{{"00001A2B", BSON_TYPE_DOCUMENT}, {"FFFFFFFF", BSON_TYPE_DOCUMENT}}));
    EXPECT_EQ(stored.Elements({"activeGroups", "00001A2B"}), (std::vector<StoredElement>{{"group", BSON_TYPE_INT32}}));
    EXPECT_EQ(stored.Int32({"activeGroups", "00001A2B"}, "group"), 1);

    // The second test's config is gone: its entry is not read back, and the next save leaves it out.
    ABTests::SetTestSource([=] { return std::vector<std::shared_ptr<const ABTest>>{kept}; });
    ABTests read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.GetTestGroup(*kept), 1);
    EXPECT_FALSE(read.activeGroups.ContainsKey(gone->id));
    EXPECT_EQ(StoredDocument(korv::Serialization::Serialize(read)).Elements({"activeGroups"}),
              (std::vector<StoredElement>{{"00001A2B", BSON_TYPE_DOCUMENT}}));
}

}  // namespace
}  // namespace tamrows::testing
