#include "shared/modules/bonuses/comeback_bonus.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/tests/support/loyalty_world.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/system.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::BaseReturnBonusData;
using configs::ItemStack;
using configs::YandexPromoReturnBonusData;
using korv::Duration;
using korv::Timestamp;
using testing::LoyaltyWorld;
using testing::MakeItem;
using StepAction = BaseReturnBonusData::StepAction;

constexpr Timestamp kNow = LoyaltyWorld::kMonday;
constexpr const char* kValid = "PROMO2345";

StepAction operator|(StepAction a, StepAction b) {
    return static_cast<StepAction>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

BaseReturnBonusData::ReturnBonusStage Stage(std::vector<StepAction> actions, std::int32_t gift) {
    BaseReturnBonusData::ReturnBonusStage stage;
    for (const StepAction action : actions) {
        BaseReturnBonusData::StageStep step;
        step.action = action;
        step.duration = Duration::Days(1);
        stage.steps.push_back(step);
    }
    stage.gift = {ItemStack::Money(gift)};
    return stage;
}

// A comeback reward of 50 money after three days' absence, twice per account, restarting a
// simple offer for 12 hours; a promotion whose first stage asks for the code and gives its gift
// (100 money), then shows a window, and whose second stage fails when its code is not given (200
// money); a come-back-tomorrow gift of 7 money a day after activation. Every step lasts a day.
class ComebackBonusTest : public ::testing::Test {
protected:
    ComebackBonusTest() {
        comeback = MakeItem<configs::ComebackBonusData>(0x900, "comeback");
        comeback->rewardEnabled = true;
        comeback->absenceDuration = Duration::Days(3);
        comeback->comebackMaxRewards = 2;
        comeback->rewards = {ItemStack::Money(50)};
        comeback->offer = MakeItem<configs::SimpleOffer>(0x901, "comeback.offer");
        comeback->duration = Duration::Hours(12);
        promo = MakeItem<YandexPromoReturnBonusData>(0x902, "promo");
        promo->requireAbsenceOf = ItemStack::Money(1'000'000);
        promo->stages = {Stage({StepAction::RequestAction | StepAction::GiveGift, StepAction::ShowWindow}, 100),
                         Stage({StepAction::RequestAction | StepAction::FailNotCompleted}, 200)};
        tomorrow = MakeItem<configs::ComeBackTomorrowData>(0x903, "tomorrow");
        tomorrow->giftDelay = Duration::Days(1);
        tomorrow->gift = ItemStack::Money(7);
        Begin({});
        world.promoCodes->valid = {kValid};
    }
    void Begin(std::vector<std::shared_ptr<korv::GameItemBase>> extra) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items{comeback, comeback->offer, promo, tomorrow};
        items.insert(items.end(), extra.begin(), extra.end());
        world.Begin(items, kNow);
    }
    ComebackBonus& module() { return world.Module<ComebackBonus>(); }
    ReturnBonusData* record() { return module().FindRecord(*promo); }
    void Advance(Duration duration) { world.profile->AdvanceTime(duration); }

    void Activate(const std::shared_ptr<BaseReturnBonusData>& cfg) {
        ComebackBonus::ActivateReturnBonus request;
        request.cfg = cfg;
        world.Run(request);
    }
    std::vector<ItemStack> Proceed(std::optional<std::string> code, std::shared_ptr<BaseReturnBonusData> cfg = nullptr) {
        ComebackBonus::ProceedReturnBonus request;
        request.cfg = cfg ? cfg : promo;
        request.promoCode = std::move(code);
        return world.AnswerAsync<Inventory::RewardsResponse, ComebackBonus>(request).rewards;
    }
    template <class TRequest>
    std::vector<ItemStack> Collect() {
        TRequest request;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    // The record's fields as "stage step actionDone giftClaimed stageStartedAt stepStartedAt".
    std::string Fields() {
        const ReturnBonusData* r = record();
        if (r == nullptr) return "none";
        return std::to_string(r->stageNum) + " " + std::to_string(r->stepNum) + " " + std::to_string(r->actionDone) + " " +
               std::to_string(r->giftClaimed) + " " + std::to_string(static_cast<std::int32_t>(r->stageStartedAt) - static_cast<std::int32_t>(kNow)) +
               " " + std::to_string(static_cast<std::int32_t>(r->stepStartedAt) - static_cast<std::int32_t>(kNow));
    }

    LoyaltyWorld world;
    std::shared_ptr<configs::ComebackBonusData> comeback;
    std::shared_ptr<YandexPromoReturnBonusData> promo;
    std::shared_ptr<configs::ComeBackTomorrowData> tomorrow;
};

constexpr std::int32_t kDay = 86'400;

// The comeback check at login: an absence of at least absenceDuration makes the reward
// collectible, unless the player never logged in before, the reward is off or used up.
TEST_F(ComebackBonusTest, TheLoginCheckNeedsAPreviousLoginAndALongEnoughAbsence) {
    struct Case {
        const char* name;
        std::int32_t absence;  // seconds before now; -1: no previous login
        bool enabled;
        std::int32_t collected;
        bool collectible;
    };
    const Case cases[] = {{"no previous login", -1, true, 0, false},
                          {"exactly the absence", 3 * kDay, true, 0, true},
                          {"a second short", 3 * kDay - 1, true, 0, false},
                          {"reward disabled", 4 * kDay, false, 0, false},
                          {"count used up", 4 * kDay, true, 2, false},
                          {"one left", 4 * kDay, true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comeback->rewardEnabled = c.enabled;
        module().CanCollectBonus = false;
        module().CollectedRewardsCount = c.collected;
        Status& status = world.status();
        status.lastAuth = c.absence < 0 ? Timestamp::Null : kNow - Duration::Seconds(c.absence);
        Status::AuthRequest login;
        AuthResponseData response;
        configs::testing::InRequest(3, [&] { LoginSteps::Run(LoginStep::ComebackCheck, status, login, response).GetResult(); });
        EXPECT_EQ(module().CanCollectBonus, c.collectible);
    }
}

// Collecting pays the reward once, counts it (the facts read the count) and starts the comeback
// offer again, with the comeback config as its starter.
TEST_F(ComebackBonusTest, CollectingPaysOnceAndRestartsTheOffer) {
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Collect<ComebackBonus::CollectComebackBonus>(); }), "Cannot collect comeback bonus");
    module().CanCollectBonus = true;
    EXPECT_EQ(Collect<ComebackBonus::CollectComebackBonus>(), std::vector<ItemStack>{ItemStack::Money(50)});
    EXPECT_FALSE(module().CanCollectBonus);
    const configs::IComebackFacts* facts = configs::IComebackFacts::Current();
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->CollectedRewardsCount(), 1);
    const configs::OfferInfo* offer = world.Module<Offers>().GetRecord(*comeback->offer);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->startCount, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<configs::ComebackBonusData>(offer->starter), comeback);
    EXPECT_EQ(LoyaltyWorld::Refusal([&] { Collect<ComebackBonus::CollectComebackBonus>(); }), "Cannot collect comeback bonus");
}

// A campaign starts once, at stage 0 step 0 now; one that is not active now does not start.
TEST_F(ComebackBonusTest, ACampaignActivatesOnceAndOnlyWhileActive) {
    Activate(promo);
    EXPECT_EQ(Fields(), "0 0 0 0 0 0");
    EXPECT_EQ(world.TakeStats("ActivateReturnBonus").size(), 1u);
    EXPECT_EQ(module().GetActiveReturnBonusConfig<YandexPromoReturnBonusData>(), promo);
    Advance(Duration::Hours(1));
    Activate(promo);
    EXPECT_EQ(Fields(), "0 0 0 0 0 0");
    EXPECT_TRUE(world.TakeStats("ActivateReturnBonus").empty());

    auto disabled = MakeItem<YandexPromoReturnBonusData>(0x904, "disabled");
    disabled->enabled = false;
    disabled->stages = promo->stages;
    disabled->requireAbsenceOf = promo->requireAbsenceOf;
    Begin({disabled});
    Activate(disabled);
    EXPECT_FALSE(module().HasRecord(*disabled));
    EXPECT_EQ(module().GetActiveReturnBonusConfig<YandexPromoReturnBonusData>(), promo);
}

// A valid code on a step that asks for it and gives the gift pays the stage's gift at once, ends
// the stage and starts the next stage's first step now.
TEST_F(ComebackBonusTest, AValidCodePaysTheGiftAndStartsTheNextStageNow) {
    Activate(promo);
    Advance(Duration::Hours(2));
    EXPECT_EQ(Proceed(kValid), std::vector<ItemStack>{ItemStack::Money(100)});
    EXPECT_EQ(Fields(), "1 0 0 0 7200 7200");
    EXPECT_EQ(world.TakeLines("Got promo use result: "), std::vector<std::string>{"Got promo use result: True, type 1"});
    const std::vector<std::string> stats = world.TakeStats("BonusNextStage");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_NE(stats[0].find(kValid), std::string::npos) << stats[0];
    EXPECT_EQ(world.promoCodes->used.size(), 1u);
}

// A refused code before the step's duration changes nothing and says so in the debug log; after
// the duration the step advances without the action, and the stage whose step fails when its
// action is missing then ends the promotion.
TEST_F(ComebackBonusTest, ARefusedCodeWaitsForTheDurationAndAMissingActionEndsThePromotion) {
    Activate(promo);
    Advance(Duration::Hours(2));
    EXPECT_TRUE(Proceed("WRONG").empty());
    EXPECT_EQ(Fields(), "0 0 0 0 0 0");
    EXPECT_EQ(world.TakeLines("promo code 'WRONG'"),
              std::vector<std::string>{"[ERROR] Cannot proceed return bonus: promo code 'WRONG' is invalid and step's duration hasn't passed yet"});
    EXPECT_EQ(world.TakeLines("Got promo use result: "), std::vector<std::string>{"Got promo use result: False, type 0"});

    // A service failure is logged and counts as no answer.
    world.promoCodes->failure = "service down";
    EXPECT_TRUE(Proceed(kValid).empty());
    EXPECT_EQ(world.TakeLines("Could not use promo code"),
              std::vector<std::string>{std::string("[ERROR] Could not use promo code '") + kValid + "': service down"});
    EXPECT_EQ(world.TakeLines("Cannot proceed").size(), 1u);
    EXPECT_EQ(Fields(), "0 0 0 0 0 0");
    world.promoCodes->failure.reset();

    Advance(Duration::Seconds(kDay - 2 * 3600 + 1));
    EXPECT_TRUE(Proceed("WRONG").empty());
    EXPECT_EQ(Fields(), "0 1 0 0 0 86400");
    EXPECT_TRUE(world.TakeLines("Cannot proceed").empty());

    Advance(Duration::Days(2));
    EXPECT_TRUE(Proceed(std::nullopt).empty()) << "no gift without the action";
    EXPECT_EQ(Fields(), "2 0 0 0 " + std::to_string(3 * kDay + 1) + " " + std::to_string(3 * kDay + 1));
    EXPECT_FALSE(module().IsReturnBonusVisible(promo.get()));
    EXPECT_EQ(world.TakeStats("BonusNextStage").size(), 1u);
    EXPECT_EQ(module().GetActiveReturnBonusConfig<YandexPromoReturnBonusData>(), nullptr) << "a finished record keeps it from being offered";
}

// The code is redeemed once per request: after a long absence it performs the action of the
// first due step only, and the later stages it passes go on as without a code.
TEST_F(ComebackBonusTest, OneCodeServesOneStageOnly) {
    auto twoStages = MakeItem<YandexPromoReturnBonusData>(0x905, "two.stages");
    twoStages->requireAbsenceOf = promo->requireAbsenceOf;
    twoStages->stages = {Stage({StepAction::ShowWindow}, 100), Stage({StepAction::RequestAction | StepAction::GiveGift}, 200)};
    Begin({twoStages});
    world.promoCodes->valid = {kValid};
    Activate(twoStages);
    Advance(Duration::Seconds(2 * kDay + 1));
    EXPECT_EQ(Proceed(kValid, twoStages), std::vector<ItemStack>{ItemStack::Money(100)});
    EXPECT_EQ(world.promoCodes->used, std::vector<std::string>{kValid});
    EXPECT_FALSE(module().IsReturnBonusVisible(twoStages.get()));
    EXPECT_EQ(world.TakeStats("BonusNextStage").size(), 2u);
}

// The time frame of the steps with an action: the run of such steps from the current one, else up
// to the start of the next such step (all remaining steps when none comes); none without a record.
TEST_F(ComebackBonusTest, TheTimeframeRunsToTheNextStepWithTheAction) {
    Timestamp from;
    Timestamp to;
    module().GetReturnBonusTimeframe(promo.get(), StepAction::RequestAction, from, to);
    EXPECT_EQ(std::pair(from, to), std::pair(Timestamp::Null, Timestamp::Null));
    Activate(promo);
    struct Case {
        StepAction action;
        std::int32_t days;
    };
    for (const Case c : {Case{StepAction::RequestAction, 1}, Case{StepAction::RequestAction | StepAction::GiveGift, 1},
                         Case{StepAction::ShowWindow, 1}, Case{StepAction::FailNotCompleted, 2},
                         Case{StepAction::GiveGift | StepAction::ShowWindow, 3}}) {
        module().GetReturnBonusTimeframe(promo.get(), c.action, from, to);
        EXPECT_EQ(from, kNow) << static_cast<int>(c.action);
        EXPECT_EQ(to, kNow + Duration::Days(c.days)) << static_cast<int>(c.action);
    }
    Advance(Duration::Days(1));
    EXPECT_FALSE(module().CanProceedReturnBonus(promo.get())) << "the duration must have run out before now";
    Advance(Duration::Seconds(1));
    EXPECT_TRUE(module().CanProceedReturnBonus(promo.get()));
}

// The come-back-tomorrow gift activates once, with its A/B test only, and is claimed strictly
// after its claim time, once.
TEST_F(ComebackBonusTest, ComeBackTomorrowIsClaimedStrictlyAfterItsDelay) {
    ComebackBonus::ActivateComeBackTomorrow activate;
    world.Run(activate);
    EXPECT_TRUE(module().ComeBackTomorrowActivatedAt.IsNull()) << "not without the A/B test";

    auto test = MakeItem<configs::ABTestComeBackTomorrowActive>(0x906, "tomorrow.test");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
    test->selector.fixedGroup = 1;
    Begin({test});
    System<configs::ABTestsData>::CreateSystem();
    world.Run(activate);
    EXPECT_EQ(module().ComeBackTomorrowActivatedAt, kNow);
    EXPECT_EQ(module().ComeBackTomorrowCanBeClaimedAt(), kNow + Duration::Days(1));

    Advance(Duration::Days(1));
    EXPECT_TRUE(Collect<ComebackBonus::ClaimComeBackTomorrow>().empty()) << "exactly at the claim time";
    EXPECT_TRUE(module().IsComeBackTomorrowVisible());
    Advance(Duration::Seconds(1));
    EXPECT_EQ(Collect<ComebackBonus::ClaimComeBackTomorrow>(), std::vector<ItemStack>{ItemStack::Money(7)});
    EXPECT_TRUE(module().ComeBackTomorrowClaimed);
    EXPECT_TRUE(Collect<ComebackBonus::ClaimComeBackTomorrow>().empty());
    world.Run(activate);
    EXPECT_EQ(module().ComeBackTomorrowActivatedAt, kNow) << "never activated again";
}

// The stored module: its fields in declared order, the records under the campaign's item id.
TEST_F(ComebackBonusTest, StoredFieldByField) {
    Activate(promo);
    // The serializer leaves out members at their defaults: every one is set here.
    *record() = ReturnBonusData{1, 1, true, true, kNow, kNow + Duration::Hours(1)};
    module().CanCollectBonus = true;
    module().CollectedRewardsCount = 1;
    module().ComeBackTomorrowActivatedAt = kNow;
    module().ComeBackTomorrowClaimed = true;
    const ::tamrows::testing::StoredDocument stored(korv::Serialization::Serialize(module()));
    using Element = ::tamrows::testing::StoredElement;
    EXPECT_EQ(stored.Elements(), (std::vector<Element>{{"CanCollectBonus", BSON_TYPE_BOOL},
                                                        {"CollectedRewardsCount", BSON_TYPE_INT32},
                                                        {"returnBonuses", BSON_TYPE_DOCUMENT},
                                                        {"ComeBackTomorrowActivatedAt", BSON_TYPE_INT32},
                                                        {"ComeBackTomorrowClaimed", BSON_TYPE_BOOL}}));
    EXPECT_EQ(stored.Elements({"returnBonuses", "00000902"}), (std::vector<Element>{{"stageNum", BSON_TYPE_INT32},
                                                                                     {"stepNum", BSON_TYPE_INT32},
                                                                                     {"actionDone", BSON_TYPE_BOOL},
                                                                                     {"giftClaimed", BSON_TYPE_BOOL},
                                                                                     {"stageStartedAt", BSON_TYPE_INT32},
                                                                                     {"stepStartedAt", BSON_TYPE_INT32}}));
    EXPECT_EQ(record()->ToString().substr(0, 57), "Stage 1, step 1, action done,  gift claimed, stageStarted");
}

}  // namespace
}  // namespace tamrows::modules
