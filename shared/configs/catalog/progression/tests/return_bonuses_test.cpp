#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

constexpr Timestamp kNow{50'000'000};

class ReturnBonusesTest : public ::testing::Test {
protected:
    ReturnBonusesTest() : world(kNow) {
        world.status().created = kNow - Duration::Days(10);
        world.status().loginCountry = Country::DE;
        world.status().pstore = PlatformStore::GooglePlay;
        world.inventory().level = 10;
    }

    // A campaign every condition of which holds for the player above.
    static YandexPromoReturnBonusData OpenCampaign() {
        YandexPromoReturnBonusData campaign;
        campaign.activateAfterLevel = 5;
        campaign.minimalLifetime = Duration::Days(2);
        campaign.activeFrom = kNow - Duration::Days(1);
        campaign.requireAbsenceOf = ItemStack::Cash(1);
        return campaign;
    }

    testing::ProgressionProfile world;
};

TEST_F(ReturnBonusesTest, RemindersAreTimedFromCreationOrFromNowAndNeedRewardsLeftWhenAsked) {
    using Entry = ComebackBonusData::NotificationData;
    struct Case {
        const char* what;
        Duration accountAge;
        Entry entry;
        std::int32_t collected;
        bool due;
        Duration delay;
    };
    const Entry showOnce3Days{{}, Duration::Days(3), false, true};
    const Entry every2Days{{}, Duration::Days(2), false, false};
    const Entry checkRewards{{}, Duration::Days(2), true, false};
    const Case cases[] = {
        {"show once, created 1 day ago", Duration::Days(1), showOnce3Days, 0, true, Duration::Days(2)},
        {"show once, created 4 days ago", Duration::Days(4), showOnce3Days, 0, false, {}},
        {"show once, due exactly now", Duration::Days(3), showOnce3Days, 0, false, {}},
        {"plain entry, old account", Duration::Days(40), every2Days, 0, true, Duration::Days(2)},
        {"rewards left", Duration::Days(40), checkRewards, 1, true, Duration::Days(2)},
        {"every reward collected", Duration::Days(40), checkRewards, 2, false, {}},
    };
    for (const Case& c : cases) {
        world.status().created = kNow - c.accountAge;
        world.comeback.collected = c.collected;
        ComebackBonusData data;
        data.rewardEnabled = true;
        data.comebackMaxRewards = 2;
        data.pushIconName = "push_icon";
        data.notificationSettings.notificationInfo = {c.entry};
        const auto notifications = data.GetNotificationsData();
        ASSERT_EQ(notifications.size(), c.due ? 1u : 0u) << c.what;
        if (!c.due) continue;
        EXPECT_EQ(notifications[0].delay, c.delay) << c.what;
        EXPECT_EQ(notifications[0].iconName, "push_icon") << c.what;
    }
}

TEST_F(ReturnBonusesTest, ReminderTextsAreKeyedByPosition) {
    ComebackBonusData::NotificationSettings settings;
    settings.notificationInfo.resize(2);
    const auto keys = settings.KeysToLocalize();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].indexText, "1");
    EXPECT_EQ(keys[1].key, &settings.notificationInfo[1].text);
    EXPECT_EQ(settings.keyType(), typeid(std::int32_t));
}

TEST_F(ReturnBonusesTest, CampaignIsActiveOnlyWhileEveryConditionHolds) {
    using Change = std::function<void(YandexPromoReturnBonusData&)>;
    struct Case {
        const char* what;
        Change change;
        bool active;
    };
    const Case cases[] = {
        {"every condition holds", [](auto&) {}, true},
        {"countries empty: every country", [](auto& c) { c.countries.clear(); }, true},
        {"countries [RU], player in DE", [](auto& c) { c.countries = {Country::RU}; }, false},
        {"countries [RU, DE], player in DE", [](auto& c) { c.countries = {Country::RU, Country::DE}; }, true},
        {"activeTo unset", [](auto& c) { c.activeTo = Timestamp{}; }, true},
        {"activeTo in the past", [](auto& c) { c.activeTo = kNow - Duration::Seconds(1); }, false},
        {"activeTo in the future", [](auto& c) { c.activeTo = kNow + Duration::Days(1); }, true},
        {"not started yet", [](auto& c) { c.activeFrom = kNow + Duration::Days(1); }, false},
        {"level too low", [](auto& c) { c.activateAfterLevel = 11; }, false},
        {"account too young", [](auto& c) { c.minimalLifetime = Duration::Days(11); }, false},
        {"item held", [](auto& c) { c.requireAbsenceOf = ItemStack::Cash(0); }, false},
        {"other store", [](auto& c) { c.store = PlatformStore::AppStore; }, false},
        {"disabled", [](auto& c) { c.enabled = false; }, false},
    };
    for (const Case& c : cases) {
        YandexPromoReturnBonusData campaign = OpenCampaign();
        c.change(campaign);
        EXPECT_EQ(campaign.ActiveNow(), c.active) << c.what;
    }
    BaseReturnBonusData base;
    base.enabled = true;
    EXPECT_TRUE(base.ActiveNow()) << "the base kind tests only enabled";
    EXPECT_EQ(base.awardSource(), &TransactionSource::ReturnBonusGift);
    EXPECT_EQ(OpenCampaign().awardSource(), &TransactionSource::YandexPromoGift);
}

TEST_F(ReturnBonusesTest, ActivationInfoListsEveryConditionOnItsOwnLine) {
    YandexPromoReturnBonusData campaign = OpenCampaign();
    EXPECT_EQ(campaign.DumpActivationInfo(),
              "Platform: True\nLevel: True\nLifetime: True\nActive time from: True\nItem absence: True\n"
              "Active time to: True\nCountry: True");
    campaign.activateAfterLevel = 11;
    campaign.countries = {Country::RU};
    EXPECT_EQ(campaign.DumpActivationInfo(),
              "Platform: True\nLevel: False\nLifetime: True\nActive time from: True\nItem absence: True\n"
              "Active time to: True\nCountry: False");
}

TEST_F(ReturnBonusesTest, SeededCodesRepeatAndSecureCodesUseTheSameForm) {
    const auto inAlphabet = [](const std::string& code, const std::string& prefix) {
        return code.size() == prefix.size() + 6 && code.compare(0, prefix.size(), prefix) == 0 &&
               std::all_of(code.begin() + static_cast<std::ptrdiff_t>(prefix.size()), code.end(), [](char symbol) {
                   return BaseReturnBonusData::CodeAlphabet.find(symbol) != std::string_view::npos;
               });
    };
    const auto codes = BaseReturnBonusData::GenerateCodes(100, 42, "YA-");
    EXPECT_EQ(codes, BaseReturnBonusData::GenerateCodes(100, 42, "YA-"));
    EXPECT_NE(codes, BaseReturnBonusData::GenerateCodes(100, 43, "YA-"));
    const auto secure = BaseReturnBonusData::GenerateSecureCodes(100, "YA-");
    for (const auto* list : {&codes, &secure}) {
        ASSERT_EQ(list->size(), 100u);
        EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), 100u) << "distinct";
        for (const std::string& code : *list) EXPECT_TRUE(inAlphabet(code, "YA-")) << code;
    }
    // The seeded form draws Next(32) six times per code, the first code first.
    korv::Random random(42);
    EXPECT_EQ(codes.front(), BaseReturnBonusData::RandomCode(random, "YA-"));
    EXPECT_EQ(codes.front(), "YA-XEESFJ") << "the runtime's standard generator seeded with 42";
    EXPECT_TRUE(BaseReturnBonusData::GenerateCodes(0, 42, "YA-").empty());
    EXPECT_THROW(BaseReturnBonusData::GenerateSecureCodes(2'000'000'000, ""), korv::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace tamrows::configs
