/*
 * Checks the default values and value semantics of the billing records, and what the stub and
 * default services answer. A recurring theme is that absent, empty and false are three different
 * answers, which callers have to tell apart. The service tests read results straight away, since
 * those tasks are completed when they are returned.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "shared/contracts/billing_service.h"

namespace quarnel::billing {
namespace {

TEST(MarketingInfo, AbsentFlagDiffersFromFalseAndPrintsEmpty) {
    MarketingInfo a;
    a.AppsflyerId = "af";
    MarketingInfo b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Moves the flag from absent to false. Both could pass for "no", yet the records must differ,
    // and the printed text shows nothing for the first and False for the second.
    b.GdprApplies = false;
    EXPECT_NE(a, b);
    // An absent last field leaves two spaces before the closing brace: one follows the equals
    // sign, the other precedes the brace.
    EXPECT_EQ(a.ToString(),
              "MarketingInfo { AppsflyerId = af, Ip = , GdprApplies = , AdUserDataEnabled = , "
              "AdPersonalizationEnabled =  }");
    b.AdUserDataEnabled = true;
    EXPECT_EQ(b.ToString(),
              "MarketingInfo { AppsflyerId = af, Ip = , GdprApplies = False, AdUserDataEnabled = True, "
              "AdPersonalizationEnabled =  }");
    MarketingInfo emptyIp = a;
    emptyIp.Ip = "";
    EXPECT_NE(a, emptyIp);  // an empty text is not an absent one
}

TEST(BillingQueries, NewRequestsHoldTheirDefaultsAndSeparatePaging) {
    GetTransactionsRequest request;
    EXPECT_EQ(request.Offset, 0);
    EXPECT_EQ(request.Limit, 50);
    EXPECT_EQ(request.Order, Order::Asc);
    ASSERT_TRUE(request.Paging);
    // Limit exists both on the request and inside Paging. Setting the inner one to 10 leaves the
    // outer one at 50, so code that changes one must not expect the other to follow.
    request.Paging->Limit = 10;
    EXPECT_EQ(request.Limit, 50);
    // The comparison is by identity: both Paging objects hold equal defaults, yet each new request
    // gets its own, so a change to one cannot leak into another.
    EXPECT_NE(GetTransactionsRequest().Paging, GetTransactionsRequest().Paging);

    SearchTransactionsRequest search;
    ASSERT_TRUE(search.Paging);
    EXPECT_EQ(search.Paging->Limit, 50);
    EXPECT_FALSE(search.DateRange);
    EXPECT_EQ(GetPlayerTransactionsRequest().Limit, 50);
}

TEST(StubBillingService, AnswersNullRecordsNullArraysOrEmptyArrays) {
    StubBillingService stub;
    const auto token = CancellationToken::None();

    auto transactions = stub.GetTransactions({}, token);
    ASSERT_TRUE(transactions.IsCompleted());
    // This query answers with no array at all, while the lookup by order id below answers with an
    // array that is present but empty. Callers must test for a value before reading the elements.
    EXPECT_FALSE(transactions.GetResult().has_value());

    auto byOrder = stub.GetTransactionsByOrderId({}, token);
    ASSERT_TRUE(byOrder.IsCompleted());
    ASSERT_TRUE(byOrder.GetResult().has_value());
    EXPECT_TRUE(byOrder.GetResult()->empty());

    EXPECT_TRUE(stub.GetTransactionsByExtensionPackageId({}, token).GetResult().has_value());
    EXPECT_TRUE(stub.SearchTransactions(SearchTransactionsRequest{}, token).GetResult().has_value());
    EXPECT_FALSE(stub.GetPlayerTransactions({}, token).GetResult().has_value());
    // For single records the stub answers null, so a caller that dereferences the response without
    // a check fails against it.
    EXPECT_FALSE(stub.CreatePayment({}, token).GetResult());
    EXPECT_FALSE(stub.CompletePayment({}, token).GetResult());
    EXPECT_FALSE(stub.GetTransaction({}, token).GetResult());
    EXPECT_TRUE(stub.SendStatistic(SendToProjectRequest{}, token).IsCompleted());
}

// A service that keeps the transaction defaults answers new empty records.
struct DefaultsOnly final : ITransaction {};

TEST(ITransaction, DefaultBodiesAnswerEmptyRecordsAndArrays) {
    DefaultsOnly service;
    const auto created = service.CreateTransaction({}, CancellationToken::None()).GetResult();
    // Unlike the stub's null answer, the default body returns a real record whose fields are
    // unset.
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->TransactionId.has_value());
    EXPECT_TRUE(service.GetTransactions({}, CancellationToken::None()).GetResult()->empty());
}

TEST(BillingPayments, ForwardingRecordsAndOneTimePurchases) {
    // These hold at compile time: if either forwarding record stopped deriving from
    // PurchaseStatisticData, the test would no longer build.
    static_assert(std::is_base_of_v<PurchaseStatisticData, SendToProjectRequest::ProjectData>);
    static_assert(std::is_base_of_v<PurchaseStatisticData, SendToTallyraRequest::TallyraData>);
    CreatePaymentResponse response;
    EXPECT_FALSE(response.SubscriptionStatus.has_value());
    EXPECT_FALSE(response.IsSubscription);

    const BillingException error(402, std::string("E1"), "payment failed");
    EXPECT_EQ(error.StatusCode(), 402);
    EXPECT_EQ(error.ErrorCode(), "E1");
    EXPECT_STREQ(error.what(), "payment failed");
    // No inner exception was passed, so none may be reported.
    EXPECT_FALSE(error.InnerException());
}

}  // namespace
}  // namespace quarnel::billing
