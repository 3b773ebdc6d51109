#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/core/energy_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/typed_module.h"
#include "shared/economy/inventory.h"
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
    bool HasTakenAdvantage(const BattlePassAdvantage& advantage) const override { return taken.contains(advantage.itemId); }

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

// The energy settings' two advantages count only while available; an advantage longer than the
// regeneration interval leaves one second.
TEST(AdvantageUtilsTest, EnergyAdvantagesApplyWhileAvailable) {
    korv::ModuleBase::Register<testing::SeasonPass>();
    korv::ModuleBase::Register<Inventory>();
    TestProfile profile(korv::Timestamp(1000));
    auto& seasonPass = profile.GetModule<testing::SeasonPass>(false);
    profile.GetModule<Inventory>(false).level = 2;

    auto maxAdvantage = std::make_shared<MaxEnergyAdvantage>();
    maxAdvantage->itemId = static_cast<korv::ItemId>(11);
    maxAdvantage->increaseBonus = 10;
    auto restoreAdvantage = std::make_shared<RestoreEnergyAdvantage>();
    restoreAdvantage->itemId = static_cast<korv::ItemId>(12);
    struct Case {
        bool set;
        bool available;
        std::int32_t decrease;
        std::int32_t max, subscribedMax, restoration, subscribedRestoration;
    };
    const Case cases[] = {
        {false, true, 60, 35, 40, 300, 200},  // no advantage fields
        {true, false, 60, 35, 40, 300, 200},  // the season pass ended
        {true, true, 60, 45, 50, 240, 140},
        {true, true, 250, 45, 50, 50, 1},
        {true, true, 400, 45, 50, 1, 1},
    };
    for (const Case& c : cases) {
        EnergyConfig energy;
        korv::ConfigType::Of<EnergyConfig>().FindField("maxByLevel")->set(
            &energy, korv::ConfigValueTraits<std::vector<std::int32_t>>::Get({30, 35, 40}));
        energy.subscriptionBonus = 5;
        energy.restoration = korv::Duration::Seconds(300);
        energy.subscriptionRestoration = korv::Duration::Seconds(200);
        restoreAdvantage->decreaseRestoreDuration = korv::Duration::Seconds(c.decrease);
        if (c.set) {
            energy.maxEnergyAdvantage = maxAdvantage;
            energy.restoreEnergyAdvantage = restoreAdvantage;
        }
        seasonPass.active = c.available;
        seasonPass.taken = {maxAdvantage->itemId, restoreAdvantage->itemId};
        const IEnergyConfig& plain = energy.AsEnergyType().GetEnergyConfig(false);
        const IEnergyConfig& subscribed = energy.AsEnergyType().GetEnergyConfig(true);
        EXPECT_EQ(plain.max(), c.max) << c.set << c.available << c.decrease;
        EXPECT_EQ(subscribed.max(), c.subscribedMax) << c.set << c.available << c.decrease;
        EXPECT_EQ(plain.restoration().value, c.restoration) << c.set << c.available << c.decrease;
        EXPECT_EQ(subscribed.restoration().value, c.subscribedRestoration) << c.set << c.available << c.decrease;
        // A copy (the global configs hold their energy settings by value) keeps the advantages.
        const EnergyConfig copy = energy;
        EXPECT_EQ(copy.AsEnergyType().max(), c.max);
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
