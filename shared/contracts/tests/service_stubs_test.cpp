#include <gtest/gtest.h>

#include "shared/contracts/leaderboards.h"
#include "shared/contracts/message_box.h"
#include "shared/contracts/partner_connector.h"
#include "shared/contracts/promo_codes.h"

namespace quarnel {
namespace {

TEST(MessageBox, IdentifierTextAndTypedMessageRouting) {
    // The constructor takes the id before the kind, but the text puts the kind first.
    EXPECT_EQ(pmb::Identifier("p42", "player").ToString(), "player:p42");
    pmb::PMBMessage message;
    EXPECT_FALSE(pmb::IsZephMessage(message));
    message.Type = pmb::MessageXsollaMarketPayment::Type;
    EXPECT_TRUE(pmb::IsZephMessage(message));
    message.Type = "ZEPH";
    EXPECT_FALSE(pmb::IsZephMessage(message));
    const pmb::PMBMessageException error(std::string("id1"), "bad");
    EXPECT_EQ(error.MessageId, "id1");
}

TEST(MessageBox, StubsAnswerNewListsAndTasksCancelledWithTheToken) {
    pmb::PlayerMessageBoxRecipientStub recipient;
    auto first = recipient.GetAllUnprocessedMessagesAsync(nullptr, CancellationToken::None());
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult().empty());

    CancellationTokenSource source;
    // While the token is not cancelled, the call itself throws and no task is returned. After
    // Cancel the same call returns a faulted task, and the exception appears only when GetResult
    // is read.
    EXPECT_THROW((void)recipient.Flush(source.Token()), ArgumentOutOfRangeException);
    source.Cancel();
    auto flushed = recipient.Flush(source.Token());
    ASSERT_TRUE(flushed.IsFaulted());
    EXPECT_THROW(flushed.GetResult(), OperationCanceledException);

    pmb::PlayerMessageBoxSenderStub sender;
    EXPECT_THROW((void)sender.SendOneMessageAsync(nullptr, CancellationToken::None()), ArgumentOutOfRangeException);
    // This token was cancelled above, so the sender answers with a faulted task instead of
    // throwing as it does for None.
    EXPECT_TRUE(sender.SendManyMessageAsync({}, source.Token()).IsFaulted());
    EXPECT_FALSE(pmb::ZEPHMessageSerializerStub().ToZEPHPMBMessage(pmb::PMBMessage()));
}

TEST(PromoCodes, StubSavesEveryCodeInOrderAndRedeemsWithTypeZero) {
    promocodes::PromoCodeServiceStub stub;
    EXPECT_TRUE(stub.AddPromoCodes({}, {}).GetResult().empty());
    // Results match the codes by position, which is the only link for the third one because it has
    // no text.
    const auto results = stub.AddPromoCodes({{"A", {}, 1, 1}, {"B", {}, 1, 1}, {std::nullopt, {}, 1, 1}}, {}).GetResult();
    // ASSERT stops the test on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]->PromoCode, "A");
    EXPECT_EQ(results[1]->PromoCode, "B");
    EXPECT_FALSE(results[2]->PromoCode.has_value());
    EXPECT_TRUE(results[2]->SaveSucceeded);
    EXPECT_FALSE(results[0]->ErrorDetails.has_value());
    // A missing code and an empty one are both redeemed; the stub does not validate the text.
    for (const auto& code : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto used = stub.UsePromoCode(code, {}).GetResult();
        EXPECT_TRUE(used->UsageSucceeded);
        EXPECT_EQ(used->PromoCodeType, 0);
    }
}

TEST(Leaderboards, RequestsCarryTheirCreationTimeAndErrorsTheirIds) {
    // The two clock readings enclose the construction, so a PivotTime left at the default epoch
    // would fall below the first one.
    const auto before = UtcNow();
    const tle::PlayerRegistrationRequest registration;
    const tle::PlayerScoreRequest score;
    const auto after = UtcNow();
    EXPECT_GE(registration.PivotTime, before);
    EXPECT_LE(registration.PivotTime, after);
    EXPECT_GE(score.PivotTime, before);
    EXPECT_EQ(registration.Strategy, tle::RegistrationStrategy::FillOrCreateNewBasket);

    const tle::TLELeaderboardException error(std::string("lb"), std::string("p"), "failed");
    EXPECT_FALSE(error.InnerException());
    EXPECT_EQ(error.TLELeaderboardId, "lb");
}

TEST(PartnerConnector, StubsCompleteAtOnceWithoutRecords) {
    auto rids = lorvane::StubFakeRidsGeneratorClient().GetRids(1, lorvane::CharacterSet::latin, {});
    ASSERT_TRUE(rids.IsCompleted());
    // Completion and result are checked separately, since a caller must still test the result
    // before using it.
    EXPECT_FALSE(rids.GetResult());
    auto deleted = lorvane::StubAccountDeletionClient().DeleteAccount("p", {});
    ASSERT_TRUE(deleted.IsCompleted());
    EXPECT_FALSE(deleted.GetResult());
}

}  // namespace
}  // namespace quarnel
