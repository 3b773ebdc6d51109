#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/battle_pass_configs.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/progression/tests/support/season_pass_world.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/system_errors.h"
#include "shared/localization/lkey.h"
#include "shared/economy/tests/support/economy_world.h"

namespace tamrows::configs {
namespace {

constexpr korv::Timestamp kNow{50'000'000};

std::shared_ptr<SeasonPassData> PassOfSteps(std::vector<std::int32_t> points, std::int32_t id) {
    auto pass = testing::MakeItem<SeasonPassData>(id, "pass" + std::to_string(id));
    for (std::int32_t p : points) {
        SeasonPassData::SeasonPassStep step;
        step.points = p;
        pass->steps.push_back(step);
    }
    return pass;
}

TEST(SeasonPassStepsTest, RunningSumsGiveStepsAndTotals) {
    const auto pass = PassOfSteps({10, 20, 30}, 1);
    const struct {
        std::int32_t points;
        std::int32_t step;
    } cases[] = {{0, 0}, {9, 0}, {10, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {1000, 2}};
    for (const auto& c : cases) EXPECT_EQ(pass->GetStep(c.points), c.step) << c.points;
    EXPECT_EQ(pass->GetStepPoints(0), 10);
    EXPECT_EQ(pass->GetStepPoints(1), 30);
    EXPECT_EQ(pass->GetStepPoints(7), 60);
    EXPECT_EQ(pass->TotalPoints(), 60);
}

TEST(SeasonPassStepsTest, PremiumTicketSkipsStepsUpToTheTotal) {
    const auto pass = PassOfSteps({10, 20, 30}, 1);
    const struct {
        std::int32_t premiumSteps;
        std::int32_t points;
    } cases[] = {{1, 30}, {2, 60}, {5, 60}, {0, 15}};
    for (const auto& c : cases) {
        SeasonPassProgress progress;
        progress.SetKey(pass.get());
        progress.points = 15;
        progress.ActivatePaidTicket(c.premiumSteps);
        EXPECT_EQ(progress.points, c.points) << c.premiumSteps;
        EXPECT_TRUE(progress.isPaidActive);
    }
}

TEST(SeasonPassStepsTest, AdvantagesPreferTheFreeLine) {
    auto pass = PassOfSteps({10, 20, 30}, 1);
    auto free = std::make_shared<MaxEnergyAdvantage>();
    auto paid = std::make_shared<OrderMultiplierAdvantage>();
    auto other = std::make_shared<BattlePassCraftAdvantage>();
    pass->steps[0].paidAdvantage = paid;
    pass->steps[2].freeAdvantage = free;
    pass->steps[2].paidAdvantage = paid;
    EXPECT_EQ(pass->GetAllAdvantages(), (std::vector<std::shared_ptr<BattlePassAdvantage>>{paid, free}));
    EXPECT_TRUE(pass->HasAdvantage(paid.get()));
    EXPECT_FALSE(pass->HasAdvantage(other.get()));
    EXPECT_FALSE(pass->HasAdvantage(nullptr));
    EXPECT_EQ(pass->steps[2].GetAdvantage(true), paid);
    EXPECT_EQ(pass->steps[2].GetAdvantage(false), free);
}

class SeasonPassTest : public testing::ConfigModelTest {
protected:
    void SetUp() override {
        ConfigModelTest::SetUp();
        testing::RegisterSeasonPassWorldOnce();
        world.emplace(kNow);
        regular = PassOfSteps({10, 20, 30}, 0x101);
        whale = PassOfSteps({50}, 0x102);
        ticket = testing::MakeComponent<SeasonPassPurchaseData>(1, "ticket");
        premium = testing::MakeComponent<SeasonPassPurchaseData>(2, "premium");
        premium->premiumSteps = 1;
        calendar = testing::MakeItem<SeasonPassCalendar>(0x100, "calendar");
        SeasonPassCalendar::SeasonPassStartup startup;
        startup.startDate = kNow;
        startup.endDate = kNow + korv::Duration::Days(10);
        startup.regularStartData.seasonPass = regular;
        startup.regularStartData.seasonPassPurchase = ticket;
        startup.regularStartData.seasonPassPremiumPurchase = premium;
        startup.whaleStartData.seasonPass = whale;
        startup.whaleStartData.icon = std::make_shared<Icon>();
        calendar->startups = {startup};
        Load({calendar, regular, whale});
        seasonPass().startup = startup;
        seasonPass().end = startup.endDate;
    }
    void TearDown() override { world.reset(); }

    testing::SeasonPassStandIn& seasonPass() { return world->GetModule<testing::SeasonPassStandIn>(false); }

    std::optional<testing::ProgressionProfile> world;
    std::shared_ptr<SeasonPassData> regular, whale;
    std::shared_ptr<SeasonPassPurchaseData> ticket, premium;
    std::shared_ptr<SeasonPassCalendar> calendar;
};

TEST_F(SeasonPassTest, PointsAreAwardedToTheRecordAndNeverSpent) {
    std::int32_t after = -1;
    EXPECT_FALSE(regular->Award(5, TransactionInfo{}, after));  // no record yet
    EXPECT_EQ(after, 0);
    seasonPass().progresses[regular.get()].points = 10;
    EXPECT_TRUE(regular->Award(5, TransactionInfo{}, after));
    EXPECT_EQ(after, 15);
    EXPECT_EQ(regular->resourceCount(), 15);
    seasonPass().extraActive = true;
    EXPECT_EQ(regular->resourceCount(), 0);  // the whale pass is the active one, without a record
    try {
        regular->Spend(1, TransactionInfo{}, after);
        FAIL() << "spent";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Season pass points cannot be subtracted");
    }
    EXPECT_EQ(regular->type(), SpecialRewardType::SeasonPass);
    EXPECT_EQ(regular->itemStackCategory(), ItemStackCategory::Tokens);
}

TEST_F(SeasonPassTest, TicketsFindTheirPassAndRefuseWhenTheyCannotBeBought) {
    EXPECT_EQ(ticket->GetData(), regular);
    EXPECT_EQ(premium->GetData(), regular);
    // A premium ticket listed only as the plain ticket finds no pass.
    auto listedPlain = testing::MakeComponent<SeasonPassPurchaseData>(3, "plainListed");
    listedPlain->premiumSteps = 2;
    seasonPass().startup->regularStartData.seasonPassPurchase = listedPlain;
    calendar->startups[0].regularStartData.seasonPassPurchase = listedPlain;
    EXPECT_EQ(listedPlain->GetData(), nullptr);

    PaymentPreProcessInfo info;
    EXPECT_FALSE(premium->CalculatePreProcessInfo(info));  // no record of the pass
    seasonPass().progresses[regular.get()].points = 15;
    EXPECT_TRUE(premium->CalculatePreProcessInfo(info));
    EXPECT_EQ(info.purchasable, regular);
    EXPECT_TRUE(premium->Purchase(TransactionInfo{}, info));
    EXPECT_EQ(seasonPass().progresses[regular.get()].points, 30);
    EXPECT_TRUE(seasonPass().progresses[regular.get()].isPaidActive);
    EXPECT_FALSE(premium->CalculatePreProcessInfo(info));  // already active
    EXPECT_FALSE(premium->Purchase(TransactionInfo{}, info));

    seasonPass().progresses[regular.get()].isPaidActive = false;
    world->AdvanceTime(korv::Duration::Days(11));
    EXPECT_FALSE(premium->CalculatePreProcessInfo(info));  // the season has ended
    EXPECT_EQ(premium->GetCurrencyValue(CurrencyType::Cash), 0.0f);
}

TEST_F(SeasonPassTest, StartDataLookupsFollowTheCurrentStartup) {
    EXPECT_EQ(SeasonPassExtensions::GetStartup(), &calendar->startups[0]);
    EXPECT_EQ(SeasonPassExtensions::GetIcon(regular.get()), nullptr);
    // A pass that is neither of the season's passes gets the whale start data's icon.
    const auto stranger = PassOfSteps({1}, 0x103);
    EXPECT_EQ(SeasonPassExtensions::GetIcon(stranger.get()), calendar->startups[0].whaleStartData.icon);
    std::shared_ptr<SeasonPassData> found;
    EXPECT_TRUE(calendar->startups[0].HasPurchase(premium.get(), found));
    EXPECT_EQ(found, regular);
    EXPECT_FALSE(calendar->startups[0].HasPurchase(nullptr, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(calendar->startups[0].CanStartExtra());
    world->AdvanceTime(korv::Duration::Days(8));
    EXPECT_FALSE(calendar->startups[0].CanStartExtra());
    seasonPass().startup.reset();
    EXPECT_EQ(SeasonPassExtensions::GetStartup(), nullptr);
    EXPECT_EQ(SeasonPassExtensions::GetIcon(stranger.get()), nullptr);
}

// The key a text is bound to, and the number it shows (none for a plain key).
struct ShownText {
    std::string key;
    std::string placeholder;
    std::optional<double> value;
};

ShownText Shown(const korv::localization::LStringPtr& text) {
    ShownText shown;
    if (!text || text->keySource() == nullptr) return shown;
    shown.key = text->keySource()->key().value_or("");
    shown.placeholder = text->keySource()->debugValue();
    if (auto bound = std::dynamic_pointer_cast<korv::localization::LParamString<std::int32_t>>(text)) shown.value = bound->data();
    if (auto bound = std::dynamic_pointer_cast<korv::localization::LParamString<float>>(text)) shown.value = bound->data();
    return shown;
}

TEST_F(SeasonPassTest, AdvantageTextsTakeTheSeasonPassKeysWhileASeasonRunsAndShowTheirParameter) {
    auto energy = std::make_shared<BattlePassEnergyAdvantage>();
    energy->energy = 3;
    auto maxEnergy = std::make_shared<MaxEnergyAdvantage>();
    maxEnergy->increaseBonus = 10;
    auto orders = std::make_shared<OrderMultiplierAdvantage>();
    orders->multiplier = 1.25f;
    auto party = std::make_shared<BattlePassPartyAdvantage>();
    party->moves = 4;
    const struct Case {
        std::shared_ptr<BattlePassAdvantage> advantage;
        std::string plainKey, seasonKey, shortKey;
        std::string shortPlaceholder;
        std::optional<double> description, shortValue;
    } cases[] = {
        {energy, "BattlePassEnergyAdvantage.EnergyAdvantageDescription", "BattlePassEnergyAdvantage.EnergyAdvantageDescriptionSP",
         "BattlePassEnergyAdvantage.EnergyAdvantageDescriptionShortSP", "+[0] энергии в сутки", 3, 3},
        {maxEnergy, "MaxEnergyAdvantage.MaxEnergyAdvantageDesc", "MaxEnergyAdvantage.MaxEnergyAdvantageDescSP",
         "MaxEnergyAdvantage.MaxEnergyAdvantageDescShortSP", " +[0] energy", 10, 10},
        // The default fifteen minutes show as 900 seconds.
        {std::make_shared<RestoreEnergyAdvantage>(), "RestoreEnergyAdvantage.RestoreEnergyAdvantageDsc",
         "RestoreEnergyAdvantage.RestoreEnergyAdvantageDscSP", "RestoreEnergyAdvantage.RestoreEnergyAdvantageDscShortSP",
         "Увеличивает скорость восстановление энергии на [0] быстрее", 900, 900},
        // Only the short text has a parameter: the percentage added.
        {orders, "OrderMultiplierAdvantage.OrderMultiplierAdvantageDsc", "OrderMultiplierAdvantage.OrderMultiplierAdvantageDscSP",
         "OrderMultiplierAdvantage.OrderMultiplierAdvantageDscShortSP", "+ [0] за заказ", std::nullopt, 25},
        {std::make_shared<BattlePassCraftAdvantage>(), "BattlePassCraftAdvantage.CraftAdvantageDescriprion",
         "BattlePassCraftAdvantage.CraftAdvantageDescriprionSP", "BattlePassCraftAdvantage.CraftAdvantageDescriprionShortSP",
         "Уевличивает крафт корма в [0] раз", 2, 2},
        {std::make_shared<BattlePassCraftQueueAdvantage>(), "BattlePassCraftQueueAdvantage.Desciption",
         "BattlePassCraftQueueAdvantage.DesciptionSP", "BattlePassCraftQueueAdvantage.DesciptionShortSP",
         "Даёт дополнительный слот в крафте!", std::nullopt, std::nullopt},
        {party, "BattlePassPartyAdvantage.PartyAdvantageDescription", "BattlePassPartyAdvantage.PartyAdvantageDescriptionSP",
         "BattlePassPartyAdvantage.PartyAdvantageDescriptionShortSP", "-[0] ходов", std::nullopt, 4},
        {std::make_shared<BattlePassAutoFuelAdvantage>(), "BattlePassAutoFuelAdvantage.FuelAdvantage",
         "BattlePassAutoFuelAdvantage.FuelAdvantageSP", "BattlePassAutoFuelAdvantage.FuelAdvantageShortSP",
         "Даёт возможность быстро крафтить энергию в очаге", std::nullopt, std::nullopt},
    };
    for (const bool seasonRuns : {true, false}) {
        if (!seasonRuns) world->AdvanceTime(korv::Duration::Days(11));
        for (const Case& c : cases) {
            const ShownText description = Shown(c.advantage->GetDescription());
            const ShownText shortText = Shown(c.advantage->GetShortDescription());
            EXPECT_TRUE(description.key.ends_with(seasonRuns ? c.seasonKey : c.plainKey)) << description.key;
            EXPECT_TRUE(shortText.key.ends_with(c.shortKey)) << shortText.key;
            EXPECT_EQ(shortText.placeholder, c.shortPlaceholder) << c.shortKey;
            EXPECT_EQ(description.value, c.description) << c.plainKey;
            EXPECT_EQ(shortText.value, c.shortValue) << c.shortKey;
        }
    }
}

TEST_F(SeasonPassTest, AdvantageTeaserShowsWhileTheRegularPassOffersItUntaken) {
    auto offered = testing::MakeItem<BattlePassCraftAdvantage>(0x201, "offered");
    auto whaleOnly = testing::MakeItem<BattlePassCraftAdvantage>(0x202, "whaleOnly");
    regular->steps[1].paidAdvantage = offered;
    whale->steps[0].freeAdvantage = whaleOnly;
    EXPECT_TRUE(offered->IsTeaserActive());
    EXPECT_FALSE(whaleOnly->IsTeaserActive());
    EXPECT_EQ(offered->GetProgress(), nullptr);

    seasonPass().advantages[offered.get()].day = korv::ProfileDay(7);
    EXPECT_FALSE(offered->IsTeaserActive());  // taken
    EXPECT_EQ(offered->GetProgress(), &seasonPass().advantages[offered.get()]);

    seasonPass().advantages.clear();
    world->AdvanceTime(korv::Duration::Days(11));
    EXPECT_FALSE(offered->IsTeaserActive());  // the season has ended
    seasonPass().startup.reset();
    EXPECT_FALSE(offered->IsTeaserActive());
}

TEST_F(SeasonPassTest, EnergyAdvantageIsUsedOncePerDayOfThePlayersTimeZone) {
    struct BalanceInstalled {
        BalanceInstalled() { IEconomyBalance::SetCurrent(std::make_shared<::tamrows::testing::TestBalance>()); }
        ~BalanceInstalled() { IEconomyBalance::SetCurrent(nullptr); }
    } balance;
    world->status().timezone = korv::Duration::Seconds(3 * 3600);
    auto advantage = testing::MakeItem<BattlePassEnergyAdvantage>(0x203, "energy");
    advantage->energy = 3;
    BattlePassAdvantageProgress progress;
    progress.time = kNow;  // taken just now: usable at once
    const auto normalEnergy = [&] { return world->inventory().Energy(EnergyType::Normal).count(); };

    const std::int32_t before = normalEnergy();
    world->status().logEnabled = true;  // keeps the statistics lines, the award's among them
    ASSERT_TRUE(advantage->CanUse(progress));
    advantage->Use(progress);
    EXPECT_EQ(normalEnergy() - before, 3);
    // One award of 3, from the BattlePassFree source naming the advantage (id 0x203).
    const auto awardLines = testing::TakeLinesContaining(world->status().debugLines, "source_type: BattlePassFree, source_id: 515,");
    ASSERT_EQ(awardLines.size(), 1u);
    EXPECT_NE(awardLines[0].find("amount: 3,"), std::string::npos) << awardLines[0];
    EXPECT_EQ(progress.day.day, 578);
    EXPECT_EQ(progress.time.value, 50'014'800);  // the next midnight at UTC+3
    EXPECT_FALSE(advantage->CanUse(progress));  // a second use on the same day
    world->AdvanceTime(korv::Duration::Seconds(14'799));
    EXPECT_FALSE(advantage->CanUse(progress));
    world->AdvanceTime(korv::Duration::Seconds(1));
    EXPECT_TRUE(advantage->CanUse(progress));  // the next day
    advantage->Use(progress);
    EXPECT_EQ(progress.day.day, 579);

    // Days without a use are not made up: a use three days later counts from that day.
    world->AdvanceTime(korv::Duration::Days(3));
    ASSERT_TRUE(advantage->CanUse(progress));
    advantage->Use(progress);
    EXPECT_EQ(progress.day.day, 582);
    EXPECT_EQ(progress.time, korv::Timestamp::DayStart(583, korv::Duration::Seconds(3 * 3600)));

    // The base advantage has no limit and no effect.
    BattlePassCraftAdvantage craft;
    EXPECT_TRUE(craft.CanUse(progress));
    craft.Use(progress);
    EXPECT_EQ(progress.day.day, 582);
}

TEST_F(SeasonPassTest, BattlePassPurchaseIsNeverPurchasable) {
    auto purchase = testing::MakeComponent<BattlePassPurchaseData>(5, "battlePass");
    EXPECT_TRUE(purchase->isGolden);
    EXPECT_FALSE(purchase->isPremium);
    EXPECT_EQ(purchase->premiumSteps, 10);
    EXPECT_EQ(purchase->discount, 0);
    purchase->purchaseId = "bp.ticket";
    // Even with a season running and a pass record a ticket could fill.
    seasonPass().progresses[regular.get()].points = 15;
    PaymentPreProcessInfo info;
    EXPECT_FALSE(purchase->CalculatePreProcessInfo(info));
    EXPECT_FALSE(purchase->Purchase(TransactionInfo{}, info));
    EXPECT_EQ(info.purchasable, nullptr);
    EXPECT_EQ(seasonPass().progresses[regular.get()].points, 15);
    EXPECT_EQ(purchase->GetCurrencyValue(CurrencyType::Cash), 0.0f);
    EXPECT_EQ(purchase->displayName(), "bp.ticket [$0] Golden");
    purchase->isGolden = false;
    EXPECT_EQ(purchase->displayName(), "bp.ticket [$0] Silver");
}

}  // namespace
}  // namespace tamrows::configs
