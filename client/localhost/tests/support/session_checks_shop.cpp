// The scripted session's end state: the shop, the money earned and the Tamrower and comeback
// bonuses.
#include "client/localhost/tests/support/session_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/modules/commerce/gacha.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client::localhost_testing {

void CheckShopAndBonuses(const korv::ProfileData& stored, const StepBlocks& blocks) {
    // The shop, the season's ticket and the passport: five store payments in order (the repeated
    // transaction was not paid again), the last store transaction id kept against repeats, nothing
    // left announced; both offers completed by their purchase; the lucky draw finished after three
    // slots were opened.
    const auto payments = korv::Serialization::Deserialize<modules::Payments>(*stored["Payments"]);
    ASSERT_EQ(payments.history.size(), 5u);
    const std::vector<std::pair<std::optional<std::string>, std::int32_t>> paid{
        {"starter.pack", 499}, {"luckydraw.pack", 299}, {"luckydraw.try", 99}, {"seasonpass.ticket", 499}, {"passport.unlock", 299}};
    for (std::size_t i = 0; i < paid.size(); ++i)
        EXPECT_EQ(std::pair(payments.history[i].purchase, payments.history[i].price), paid[i]) << i;
    EXPECT_EQ(payments.lastTransactionId, "store-5");
    EXPECT_NEAR(payments.ltv, 16.95, 1e-9);
    EXPECT_EQ(payments.pendingPayments.Count(), 0);
    const auto offers = korv::Serialization::Deserialize<modules::Offers>(*stored["Offers"]);
    for (const std::int32_t offer : {20481, 20482}) {
        std::shared_ptr<configs::OfferInfo> record;
        ASSERT_TRUE(offers.offers.TryGetValue(static_cast<korv::ItemId>(offer), record) && record) << offer;
        EXPECT_EQ(record->state, configs::OfferState::Completed) << offer;
    }
    // The promo code started the offer it names, which has ended since: the clock moved on past
    // its time.
    std::shared_ptr<configs::OfferInfo> promoOffer;
    ASSERT_TRUE(offers.offers.TryGetValue(static_cast<korv::ItemId>(20486), promoOffer) && promoOffer);
    EXPECT_EQ(promoOffer->state, configs::OfferState::Ended);
    const auto draw = korv::Serialization::Deserialize<modules::Gacha>(*stored["Gacha"]);
    EXPECT_EQ(draw.current, nullptr);
    EXPECT_EQ(draw.tryCount, 0);
    for (const std::int32_t slot : {0, 1, 2}) EXPECT_TRUE(draw.takenRewards[slot]) << slot;
    EXPECT_FALSE(draw.takenRewards[3]);
    ASSERT_TRUE(draw.rewards.has_value());
    ASSERT_EQ(draw.rewards->size(), 4u);
    // The clothing cost 20 + 10 + 30 money, the notification paid 15 and the promo code 25; the
    // progression paid 36: the two daily quests collected (clearing 3, crafting 4), the sprint's steps (5 and 10), the
    // season's free rewards (2, 4 and 6) and the character gift (2); and 48 more: the Good party
    // (20), the ticket's paid rewards of the three steps at the season's end (8 each) and the
    // passport's opening exercise with its bonus (3 and 1). The game event's shop took 1 and its
    // battle pass's first step paid 2; the wagon's order paid 6 and its bonus 10. The bonuses paid
    // 65: the first Tamrower step (25), its gift (5), the return bonus's first stage (20) and the
    // comeback reward (15). The daily bonus paid 4 and 5 for two bonus days and 10 for the first
    // score day; the online bonus 20 for its first step (its later steps pay cash and wood). The
    // start mail's welcome gift paid 25.
    const std::int32_t drawn = (*draw.rewards)[0].amount + (*draw.rewards)[1].amount + (*draw.rewards)[2].amount;
    EXPECT_EQ(InventoryOfBlock(blocks.back()).at("currency").at(1).at("count"), 431 - 45 + 65 + 25 + 36 + 48 + 1 + 16 + 65 + 39 + 25 + drawn);
    // The Tamrower points: 600 a started dollar of the five store payments (19 dollars in all)
    // and the compensation's 100; the first step and the compensation taken. The return bonus's
    // code ended its first stage at once, and the comeback reward was collected after the login
    // again.
    const auto tamrower = korv::Serialization::Deserialize<modules::TamrowerBonus>(*stored["TamrowerBonus"]);
    EXPECT_EQ(tamrower.points, 11500);
    EXPECT_TRUE(tamrower.collectedRewards[0]);
    EXPECT_FALSE(tamrower.collectedRewards[1]);
    EXPECT_TRUE(tamrower.compemsationReceived);
    EXPECT_FALSE(tamrower.lastGiftCollected.IsNull());
    const auto comeback = korv::Serialization::Deserialize<modules::ComebackBonus>(*stored["ComebackBonus"]);
    EXPECT_EQ(comeback.CollectedRewardsCount, 1);
    EXPECT_FALSE(comeback.CanCollectBonus);
    const modules::ReturnBonusData* promo =
        comeback.FindRecord(*configs::GameData::Get<configs::BaseReturnBonusData>(static_cast<korv::ItemId>(26553)));
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(std::pair(promo->stageNum, promo->stepNum), std::pair(1, 0));
    EXPECT_EQ(promo->stepStartedAt, promo->stageStartedAt);
}

}  // namespace tamrows::client::localhost_testing
