/*
 * Checks that the current profile's scenes module decides whether a new player experience is
 * active and which config is handed back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"

namespace tamrows::configs {
namespace {

class ScenesFactsTest : public testing::ConfigModelTest {};

TEST_F(ScenesFactsTest, NewPlayerExperienceIsReadFromTheCurrentProfilesScenesModule) {
    auto npe = Item<NewPlayerExperienceConfig>(40);
    Load({npe});
    enum class Profile { None, WithoutFacts, Double };
    struct Case {
        Profile profile;
        bool npeSet;
        bool expected;
    };
    const Case cases[] = {
        {Profile::None, false, false},
        {Profile::WithoutFacts, false, false},
        {Profile::Double, false, false},
        {Profile::Double, true, true},
    };
    for (const Case& c : cases) {
        std::optional<testing::ScenesProfile> profile;
        if (c.profile != Profile::None) profile.emplace(c.profile == Profile::Double);
        if (c.npeSet) profile->scenes().npe = npe;
        // Both a missing profile and a module without the facts interface give null here; only the
        // double implements it.
        EXPECT_EQ(IScenesFacts::Current() != nullptr, c.profile == Profile::Double);

        // The out value is overwritten, also with null.
        std::shared_ptr<NewPlayerExperienceConfig> config = Item<NewPlayerExperienceConfig>(41);
        // The double's own active flag stays false in every case, so the true answer comes from
        // the experience being set, not from that flag. The config starts as item 41 to show that
        // a negative answer clears it.
        EXPECT_EQ(NewPlayerExperienceConfig::IsNewPlayerExperienceActive(config), c.expected);
        EXPECT_EQ(config, c.expected ? npe : nullptr);
    }
}

}  // namespace
}  // namespace tamrows::configs
