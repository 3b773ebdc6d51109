/*
 * Checks the award cheat on both sides of its account check: a normal profile is refused with an
 * exact message, and a flagged one gets through with empty lists.
 */
#include "shared/cheats/cheat_award.h"

#include <gtest/gtest.h>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows {
namespace {

class CheatAwardTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the current profile is cleared while the profile
    // object still exists.
    ~CheatAwardTest() override { korv::Profile::SetCurrent(nullptr); }
    // The modules are registered before the profile creates its instances.
    struct Modules {
        Modules() {
            korv::ModuleBase::Register<Status>();
            korv::ModuleBase::Register<Inventory>();
        }
    } modules;
    TestProfile profile{korv::Timestamp(1000)};
    Cheat cheat;
};

TEST_F(CheatAwardTest, RefusesAProfileThatIsNotATestAccount) {
    Cheat::Award request;
    Inventory::RewardsResponse response;
    try {
        request.Process(cheat, response);
        ADD_FAILURE() << "awarded on a normal profile";
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Cheats are not allowed for this profile");
    }
}

TEST_F(CheatAwardTest, EmptyListsOnATestAccountGiveAnEmptyRewardList) {
    // The fixture's profile starts as a normal one; this flag is what lets Process pass its
    // account check.
    Status::Instance().cheater = true;
    Cheat::Award request;
    Inventory::RewardsResponse response;
    // Process itself leaves the response untouched, so the test wraps it in the response's own two
    // steps.
    response.ResponsePreProcess();
    request.Process(cheat, response);
    response.ResponsePostProcess();
    EXPECT_TRUE(response.rewards.empty());
}

}  // namespace
}  // namespace tamrows
