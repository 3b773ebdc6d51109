#include "shared/configs/live/offers/popup_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/economy/popup_noise.h"
#include "shared/profile/test_profile.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

// The start-up registration of the shared logic, once per test program; it installs the rules the
// popup module reads of the offer configuration.
void RegisterOnce() {
    static const bool registered = [] {
        RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        return true;
    }();
    (void)registered;
}

// Two offers, the popup settings and an A/B test of fixed group `group` whose action replaces the
// screen cooldown of the first offer twice (the first entry counts) and leaves the second alone.
class PopupNoiseOffersTest : public ::testing::Test {
protected:
    void Load(std::int32_t group) {
        first = testing::MakeItem<SimpleOffer>(0x10, "first");
        first->screenShowCooldown = Duration::Hours(12);
        second = testing::MakeItem<SimpleOffer>(0x11, "second");
        second->screenShowCooldown = Duration::Hours(2);
        settings = testing::MakeItem<PopupNoiseData>(0x12, "noise");
        settings->shownBatchCooldown = Duration::Minutes(1);
        auto action = testing::MakeComponent<ABTestActionReplaceScreenShowCd>(1, "cooldowns");
        action->replacements = {{first, Duration::Hours(1)}, {first, Duration::Hours(5)}};
        auto test = testing::MakeItem<ABTestDummy>(0x13, "test");
        test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = group;
        test->elements = {action};
        configs.Reload({first, second, settings, test, testing::MakeItem<ItemData>(0x14, "wood")});
        System<ABTestsData>::CreateSystem();
    }

    // Registration comes first: the profile makes every registered module.
    bool registered = (RegisterOnce(), true);
    testing::LoadedConfigs configs{{}};
    TestProfile profile{Timestamp(100000)};
    std::shared_ptr<SimpleOffer> first;
    std::shared_ptr<SimpleOffer> second;
    std::shared_ptr<PopupNoiseData> settings;
};

// An action applies from group 1; in group 0 (found, but the control group) and without a group
// the offer keeps its own cooldown.
TEST_F(PopupNoiseOffersTest, NextShowAddsTheScreenCooldownAsTheABTestsCorrectIt) {
    const struct {
        std::int32_t group;
        bool firstOffer;
        Duration cooldown;
    } cases[] = {
        {1, true, Duration::Hours(1)},  {1, false, Duration::Hours(2)}, {0, true, Duration::Hours(12)},
        {-1, true, Duration::Hours(12)}, {2, true, Duration::Hours(1)},
    };
    for (const auto& c : cases) {
        Load(c.group);
        const std::shared_ptr<SimpleOffer>& offer = c.firstOffer ? first : second;
        EXPECT_EQ(ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(*offer), c.cooldown) << c.group;

        PopupNoise noise;
        EXPECT_FALSE(noise.WasShownBefore(*offer));
        EXPECT_EQ(noise.GetNextShow(*offer), Timestamp::Null);
        noise.lastShowTime.Set(offer, Timestamp(5000));
        EXPECT_TRUE(noise.WasShownBefore(*offer));
        EXPECT_FALSE(noise.WasShownBefore(c.firstOffer ? *second : *first));
        EXPECT_EQ(noise.GetNextShow(*offer), Timestamp(5000) + c.cooldown) << c.group << " " << c.firstOffer;
    }
    // A shown config that is no offer has no screen cooldown.
    PopupNoise noise;
    const auto wood = GameData::Get<ItemData>(static_cast<korv::ItemId>(0x14), true);
    noise.lastShowTime.Set(wood, Timestamp(5000));
    EXPECT_THROW(noise.GetNextShow(*wood), korv::InvalidCastException);
}

// The loaded settings are the ones the batch rule reads, and a reload installs the new ones.
TEST_F(PopupNoiseOffersTest, TheLoadedSettingsPaceTheBatches) {
    Load(1);
    PopupNoise noise;
    noise.lastBatchTime = Timestamp(100000 - 30);
    EXPECT_EQ(IPopupNoiseData::Current().shownBatchCooldown(), Duration::Minutes(1));
    EXPECT_FALSE(noise.CanShowBatch(Timestamp::Null));

    auto shorter = testing::MakeItem<PopupNoiseData>(0x12, "noise");
    shorter->shownBatchCooldown = Duration::Seconds(20);
    configs.Reload({shorter});
    EXPECT_EQ(IPopupNoiseData::Current().shownBatchCooldown(), Duration::Seconds(20));
    EXPECT_TRUE(noise.CanShowBatch(Timestamp::Null));
}

// Listed offers answer their position (the last one when listed twice); any other offer answers
// the position of its class among the registered offer classes sorted by name, after the list.
TEST_F(PopupNoiseOffersTest, PrioritiesPutListedOffersFirstThenClassesByName) {
    Load(1);
    auto listedTwice = testing::MakeItem<SimpleOffer>(0x15, "twice");
    settings->offerTypesPriorities = {second, listedTwice, first, listedTwice};
    settings->Init();
    EXPECT_EQ(settings->GetPriority(*second), 0);
    EXPECT_EQ(settings->GetPriority(*first), 2);
    EXPECT_EQ(settings->GetPriority(*listedTwice), 3);

    settings->offerTypesPriorities = {first, second};
    settings->Init();
    EXPECT_EQ(settings->GetPriority(*first), 0);
    EXPECT_EQ(settings->GetPriority(*second), 1);
    // Every registered concrete offer class, by name: the first answers 2, each next one more.
    const korv::ConfigType& offerBase = korv::ConfigType::Of<OfferBase>();
    std::vector<std::pair<std::string, std::int32_t>> byName;
    for (const korv::ConfigType* type : korv::ConfigTypeTable::Global().Types()) {
        if (type->create == nullptr || !type->IsA(offerBase)) continue;
        const std::shared_ptr<void> made = type->create();
        const auto* offer = static_cast<const OfferBase*>(type->CastTo(made.get(), offerBase));
        byName.emplace_back(type->shortName, settings->GetPriority(*offer));
    }
    ASSERT_GT(byName.size(), 20u);
    std::sort(byName.begin(), byName.end());
    for (std::size_t i = 0; i < byName.size(); ++i) EXPECT_EQ(byName[i].second, static_cast<std::int32_t>(i) + 2) << byName[i].first;
    const auto simple = std::find_if(byName.begin(), byName.end(), [](const auto& entry) { return entry.first == "SimpleOffer"; });
    ASSERT_NE(simple, byName.end());
    EXPECT_EQ(settings->GetPriority(*listedTwice), simple->second);
    EXPECT_LT(std::find_if(byName.begin(), byName.end(), [](const auto& e) { return e.first == "DiscoOffer"; })->second,
              simple->second);
}

}  // namespace
}  // namespace tamrows::configs
