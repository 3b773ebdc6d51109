#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/progression/characters.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <boost/describe/class.hpp>

#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/test_profile.h"

namespace tamrows::configs {
namespace testing {

// Stands in for the season-pass module until it exists: whether a pass runs and which advantages
// the player has taken, as plain fields.
class SeasonPass : public korv::Module<SeasonPass>, public ISeasonPassAdvantages {
public:
    bool active = false;
    std::set<korv::ItemId> taken;

    bool IsActive() const override { return active; }
    bool HasAdvantage(const BattlePassAdvantage& advantage) const override { return taken.contains(advantage.itemId); }

    BOOST_DESCRIBE_CLASS(SeasonPass, (), (active), (), ())
};

}  // namespace testing
}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::testing::SeasonPass> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::configs {
namespace {

TEST(AdvantageUtilsTest, AvailableOnlyWhileTheSeasonPassRunsAndTheAdvantageIsTaken) {
    OrderMultiplierAdvantage advantage;
    advantage.itemId = static_cast<korv::ItemId>(7);
    // Without a profile nothing is available.
    EXPECT_FALSE(AdvantageUtils::IsAvailable(&advantage));

    korv::ModuleBase::Register<testing::SeasonPass>();
    TestProfile profile(korv::Timestamp(1000));
    auto& seasonPass = profile.GetModule<testing::SeasonPass>(false);
    struct Case {
        bool advantageSet;
        bool active;
        bool taken;
        bool available;
    };
    const Case cases[] = {
        {false, true, true, false},  // no advantage
        {true, true, true, true},
        {true, false, true, false},  // the season pass ended: a taken advantage no longer applies
        {true, true, false, false},  // not taken
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        seasonPass.active = c.active;
        seasonPass.taken.clear();
        if (c.taken) seasonPass.taken.insert(advantage.itemId);
        EXPECT_EQ(AdvantageUtils::IsAvailable(c.advantageSet ? &advantage : nullptr), c.available)
            << c.advantageSet << c.active << c.taken;
    }
}

TEST(SeasonPassAdvantagesTest, ConstructorDefaults) {
    EXPECT_EQ(BattlePassEnergyAdvantage().energy, 1);
    EXPECT_EQ(RestoreEnergyAdvantage().decreaseRestoreDuration.value, 900);
    EXPECT_EQ(BattlePassCraftAdvantage().multiplier, 2);
    EXPECT_EQ(MaxEnergyAdvantage().increaseBonus, 0);
}

TEST(RelationsDataTest, InitDerivesAccumulatedFameAndMilestoneBands) {
    RelationsData relations;
    relations.levels.resize(3);
    for (std::size_t i = 0; i < 3; ++i) relations.levels[i].fame = static_cast<std::int32_t>(10 * (i + 1));
    relations.Init();
    EXPECT_EQ(relations.levels[0].accumulatedFame, 0);
    EXPECT_EQ(relations.levels[1].accumulatedFame, 10);
    EXPECT_EQ(relations.levels[2].accumulatedFame, 30);
    EXPECT_EQ(relations.maxCharacterFame(), 60);
    EXPECT_EQ(relations.maxLevel(), 4);

    // Bands from levels 1, 3 and 6 over eight entries; a second initialisation starts afresh.
    relations.levels.resize(8);
    relations.milestiones = {{1}, {3}, {6}};
    relations.Init();
    const MilestoneLevel expected[] = {MilestoneLevel::Initial,  MilestoneLevel::Initial,  MilestoneLevel::Familiar,
                                       MilestoneLevel::Familiar, MilestoneLevel::Familiar, MilestoneLevel::Buddy,
                                       MilestoneLevel::Buddy,    MilestoneLevel::Buddy};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(relations.levels[i].milestone, expected[i]) << i;
    EXPECT_EQ(ChatterData().maxLevel, static_cast<MilestoneLevel>(10000));
}

}  // namespace
}  // namespace tamrows::configs
