#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/progression/tests/support/season_pass_world.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/system_errors.h"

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

}  // namespace
}  // namespace tamrows::configs
