/*
 * Checks the profile used by tests: its identity, its manual clock, and its module access and
 * dump. Constructing one makes it the current profile, so the fixture clears that process-wide
 * pointer after each test.
 */
#include "shared/profile/test_profile.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/rng.h"

namespace tamrows {
namespace {

class TestProfileTest : public ::testing::Test {
protected:
    TestProfileTest() {
        // The constructor runs for each test, so these registrations are repeated for the same
        // type and have to allow it.
        korv::ModuleBase::Register<RNG>();
        korv::Serialization::RegisterType<RNG>();
    }
    ~TestProfileTest() override { korv::Profile::SetCurrent(nullptr); }
};

// Both profiles get the same time, so their ids cannot differ because of it. The id has the usual
// GUID text form: 32 hex digits and 4 hyphens make 36 characters, with the first hyphen at index
// 8.
TEST_F(TestProfileTest, EachProfileHasItsOwnIdAndTheLatestIsCurrent) {
    TestProfile first(korv::Timestamp(1000));
    EXPECT_EQ(korv::Profile::current(), &first);
    TestProfile second(korv::Timestamp(1000));
    EXPECT_EQ(korv::Profile::current(), &second);
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(first.id().size(), 36u);
    EXPECT_EQ(first.id()[8], '-');
}

TEST_F(TestProfileTest, TheClockMovesOnlyThroughAdvanceTimeAndMayGoBack) {
    TestProfile profile(korv::Timestamp(1000));
    profile.AdvanceTime(korv::Duration::Seconds(30));
    EXPECT_EQ(profile.time(), korv::Timestamp(1030));
    // A negative step is accepted: 1030 - 100 = 930.
    profile.AdvanceTime(korv::Duration::Seconds(-100));
    EXPECT_EQ(profile.time(), korv::Timestamp(930));
}

TEST_F(TestProfileTest, OnlyWriteAccessMarksAModuleAndTheDumpHoldsEveryModule) {
    TestProfile profile(korv::Timestamp(1000));
    RNG& rng = profile.GetModule<RNG>(true);
    EXPECT_FALSE(rng.markedAsDirty);
    profile.GetModule<RNG>(false);
    // The second access marks the same object that rng refers to, so a module is not created anew
    // on each access.
    EXPECT_TRUE(rng.markedAsDirty);
    // An unregistered type throws and is not created on demand.
    EXPECT_THROW(profile.GetModule(std::type_index(typeid(int)), true), korv::KeyNotFoundException);

    const std::vector<std::uint8_t> dump = profile.DumpProfile();
    bson_t document;
    // The document reads the bytes of dump in place, so dump has to outlive it.
    ASSERT_TRUE(bson_init_static(&document, dump.data(), dump.size()));
    bson_iter_t iter;
    std::size_t count = 0;
    ASSERT_TRUE(bson_iter_init(&iter, &document));
    bool hasRng = false;
    while (bson_iter_next(&iter)) {
        ++count;
        EXPECT_TRUE(BSON_ITER_HOLDS_DOCUMENT(&iter)) << bson_iter_key(&iter);
        hasRng = hasRng || std::string(bson_iter_key(&iter)) == "RNG";
    }
    // Compared with the whole registry and not with 1, because the registry is process-wide and
    // may hold further modules. Modules the test never touched count as well.
    EXPECT_EQ(count, korv::ModuleBase::allModules().size());
    EXPECT_TRUE(hasRng);
}

}  // namespace
}  // namespace tamrows
