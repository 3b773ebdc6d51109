/*
 * Starts the local host from the content directory, hands its configured price points to the store
 * connection and, once the fake store has described them, compares every product with its price
 * point's store id and price in cents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/payments/tests/support/store_world.h"
#include "client/localhost/local_host.h"

namespace tamrows::client::testing {
namespace {

// The sample content's price points, as the purchase flow hands them to the store: the fake
// store lists every one with its price.
TEST(SampleStoreProducts, TheFakeStoreListsEveryConfiguredPricePoint) {
    LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
    const std::vector<GlobalPaymentSystem::PricepointPtr> pricepoints = GlobalPaymentSystem::ConfiguredPricepoints();
    // The checks after the loop read index 1, so a list that is too short has to stop the test
    // here.
    ASSERT_GE(pricepoints.size(), 6u);

    StoreWorld w;
    AwaitableExtensions::Eat(w.payment().Initialize(pricepoints));
    // SecondsUntil gives -1 when the condition has not held within 30 s, so zero or more means the
    // store has answered.
    ASSERT_GE(w.SecondsUntil([&] { return w.payment().initialzed(); }), 0);
    for (const auto& pricepoint : pricepoints) {
        SCOPED_TRACE(pricepoint->storeId);
        const engine::purchase::Product& product = w.Product(pricepoint);
        EXPECT_TRUE(product.availableToPurchase);
        EXPECT_TRUE(product.metadata.localizedPrice == engine::purchase::Decimal::FromCents(pricepoint->priceCents));
        EXPECT_EQ(product.metadata.localizedTitle, pricepoint->storeId);
        EXPECT_EQ(w.payment().GetPurchasable(product), pricepoint);
    }
    EXPECT_EQ(w.Product(pricepoints[1]).definition.id, "local.cash.small");
    EXPECT_EQ(w.Product(pricepoints[1]).metadata.localizedPriceString, "$1.99");
}

}  // namespace
}  // namespace tamrows::client::testing
