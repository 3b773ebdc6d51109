/*
 * Runs the purchase service against a stepped test host, with scripted stores on one side and a
 * recording listener on the other. A test opens a service with a product configuration, steps the
 * host until an answer has travelled from store through the main-thread queue to the listener,
 * then checks what was recorded. FakeStore answers from timed routines, while EchoStore lets a
 * test answer by hand and so in orders a well-behaved store would not use. Restarts are played by
 * building a new service over the same folder, which leaves the pending file as the only link
 * between runs. The last tests check the pending file format and Decimal directly, without a host.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/host/input_script.h"
#include "engine/host/test_world.h"
#include "engine/loop/routine_task.h"
#include "engine/purchase/purchase.h"

namespace engine::purchase {
namespace {

using host::testing::World;
using loop::RoutineTask;
using loop::Seconds;

// The store the editor and desktop builds sell through: it answers from its price points after
// the delays a real store dialog takes, longer while a key is held.
class FakeStore : public StoreModule {
public:
    struct PricePoint {
        // Whole cents, so the exact price comes from an integer: 199 becomes Decimal 1.99 and the
        // text "$1.99".
        int priceCents = 0;
        // Goes only into the "Product" field of the receipt.
        int fileId = 0;
    };

    // The price points are taken by value, so changing the caller's map afterwards does not reach
    // this store. The runner object is created in the host's table and belongs to this store,
    // whose destructor destroys it.
    FakeStore(host::Host& host, std::map<std::string, PricePoint> pricePoints, bool failed = false)
        : host_(host), pricePoints_(std::move(pricePoints)), failed_(failed), runner_(host.Table().Create("FakeStore").Add<Runner>()) {}

    // Its routines end with it.
    ~FakeStore() override { core::Destroy(&runner_.Owner()); }

    // Has the effect of a held key. Both routines ask Held(), so it delays the product list as
    // well as purchases.
    bool holdPayments = false;
    // Purchases answered so far.
    int answered = 0;

    void Configure(StoreBinder& binder) override { binder.RegisterStore("FakeStore", *this); }
    void Initialize(StoreCallback& callback) override { callback_ = &callback; }
    void RetrieveProducts(const std::vector<ProductDefinition>& products) override {
        // Returns at once; the answer comes later from the routine. The same holds for Purchase,
        // so purchases of different products can overlap.
        host_.Loop().routines.Start(runner_, Retrieve(products));
    }
    void Purchase(const ProductDefinition& product, const std::string&) override {
        host_.Loop().routines.Start(runner_, Buy(product));
    }
    // The store keeps no record of its transactions, so there is nothing to finish. What survives
    // a restart is the service's own file.
    void FinishTransaction(const ProductDefinition&, const std::string&) override {}

private:
    // An empty component that gives the routines an owner. They use this store's members, so they
    // must not run after it is gone.
    struct Runner : core::Component {};

    // Sampled only when a routine wakes, so a key pressed and released between two wake-ups delays
    // nothing.
    bool Held() const { return host_.Input().AnyKeyHeld() || !host_.Input().Touches().empty() || holdPayments; }

    // Takes the products by value because the routine outlives the call: a reference to the
    // caller's vector could dangle once the routine has yielded.
    RoutineTask Retrieve(std::vector<ProductDefinition> products) {
        std::vector<ProductDescription> described;
        // A failed store still answers, but with an empty list and not through OnSetupFailed. The
        // service turns that into NoProductsAvailable, just as when no configured id has a price
        // point.
        if (!failed_) {
            for (const ProductDefinition& product : products) {
                // Prices are looked up by definition id, while the description goes out under the
                // store-specific id. A product without a price point is left out, which makes it
                // unavailable in the service.
                const auto point = pricePoints_.find(product.id);
                if (point == pricePoints_.end()) continue;
                char price[32];
                std::snprintf(price, sizeof price, "$%.2f", point->second.priceCents / 100.0);
                ProductMetadata metadata{price, product.id, "", "USD", Decimal::FromCents(point->second.priceCents)};
                described.push_back({product.storeSpecificId, metadata, "", ""});
            }
        }
        // The list is built before this wait, so it reflects the price points at that time. A key
        // held at five seconds moves the answer to six, then seven, and so on until a check finds
        // it released.
        co_yield Seconds(5);
        while (Held()) co_yield Seconds(1);
        callback_->OnProductsRetrieved(std::move(described));
    }

    // By value for the same reason as in Retrieve: the product is still needed after the waits.
    RoutineTask Buy(ProductDefinition product) {
        co_yield Seconds(1);  // the store dialog has the focus
        // The body runs before the first check, so an undisturbed purchase takes 1 + 2 = 3
        // seconds. Holding a key adds two seconds at a time: 5, 7 and so on.
        do {
            co_yield Seconds(2);
        } while (Held());
        // Counted before the price lookup, so failed purchases count too.
        ++answered;
        const auto point = pricePoints_.find(product.id);
        if (point == pricePoints_.end()) {
            callback_->OnPurchaseFailed({product.id, PurchaseFailureReason::ProductUnavailable,
                                         "Fake store does not have entry for " + product.id});
            co_return;
        }
        const std::string id = "FAKE-" + Guid();
        char receipt[256];
        // %g drops trailing zeros, so 199 cents reads 1.99 and 500 cents reads 5. The id is 41
        // characters long, which leaves ample room in the buffer.
        std::snprintf(receipt, sizeof receipt, R"({"TransactionID":"%s","Price":%g,"Product":%d})", id.c_str(),
                      point->second.priceCents / 100.0, point->second.fileId);
        callback_->OnPurchaseSucceeded(product.storeSpecificId, receipt, id);
    }

    // Builds 32 random hex digits in groups of 8-4-4-4-12. A dash goes before every group but the
    // first, giving 36 characters.
    std::string Guid() {
        std::uniform_int_distribution<int> digit(0, 15);
        std::string out;
        for (const int group : {8, 4, 4, 4, 12}) {
            if (!out.empty()) out += '-';
            for (int i = 0; i < group; ++i) out += "0123456789abcdef"[digit(random_)];
        }
        return out;
    }

    host::Host& host_;
    std::map<std::string, PricePoint> pricePoints_;
    bool failed_;
    Runner& runner_;
    // Null until Initialize, which must therefore come before any routine gives its answer.
    StoreCallback* callback_ = nullptr;
    // Seeded afresh for each store. With a fixed seed, a reopened store would repeat the ids of
    // the previous one, and pending transaction ids must be distinct.
    std::mt19937 random_{std::random_device{}()};
};

// Records what the service told it, with the time it came; answers purchases as told.
class RecordingListener : public StoreListener {
public:
    explicit RecordingListener(host::Host& host) : host_(host) {}

    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    bool throwOnProcess = false;
    // Set by OnInitialized, so a non-null value is also how tests see that initialisation
    // succeeded. It points into the service and must not be used after that service is gone.
    StoreController* controller = nullptr;
    std::optional<InitializationFailureReason> initFailure;
    double initializedAt = -1;
    // Holds a copy of the product, so the transaction id seen at delivery stays readable whatever
    // the service does with its own product later.
    struct Purchased {
        Product product;
        double at;
    };
    std::vector<Purchased> purchased;
    std::vector<PurchaseFailureDescription> failed;

    void OnInitialized(StoreController& c, Extensions&) override {
        controller = &c;
        initializedAt = Now();
    }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override { initFailure = reason; }
    PurchaseProcessingResult ProcessPurchase(const Product& product) override {
        // Recorded before the throw, so a delivery that ends in an exception still counts in
        // `purchased`.
        purchased.push_back({product, Now()});
        if (throwOnProcess) throw std::runtime_error("listener broke");
        return answer;
    }
    void OnPurchaseFailed(const Product&, const PurchaseFailureDescription& failure) override { failed.push_back(failure); }

    double Now() const { return host_.Loop().clock.frameTimeDouble; }

private:
    host::Host& host_;
};

struct Shop {
    // Declared first because the members below are initialised from it in order: the host
    // reference, then the folder.
    World world;
    host::Host& host = world.host();
    std::string folder = host.Folders().Persistent();
    std::map<std::string, FakeStore::PricePoint> points{{"gems_small", {199, 11}}, {"gems_big", {1999, 12}}};

    std::unique_ptr<FakeStore> store;
    std::unique_ptr<PurchaseService> service;
    std::unique_ptr<RecordingListener> listener;

    // A new service over the same folder, initialised with `ids` (all consumable).
    void Open(std::vector<std::string> ids = {"gems_small", "gems_big"}, bool failed = false) {
        // The old service goes first, since it still refers to the store and listener replaced
        // below.
        service.reset();
        store = std::make_unique<FakeStore>(host, points, failed);
        listener = std::make_unique<RecordingListener>(host);
        // The same folder each time, so the new service finds the pending file its predecessor
        // left.
        service = std::make_unique<PurchaseService>(host.Loop().queue, folder);
        ProductConfiguration configuration = ProductConfiguration::Create(*store);
        for (const std::string& id : ids) configuration.Add(id, ProductType::Consumable);
        service->Initialize(*listener, std::move(configuration));
    }
    void OpenReady(std::vector<std::string> ids = {"gems_small", "gems_big"}) {
        Open(std::move(ids));
        // Waits for success only. A test that expects initialisation to fail must call Open and
        // wait for initFailure instead.
        host.RunUntil([&] { return listener->controller != nullptr; }, 600, "store initialised");
    }
    double Now() const { return host.Loop().clock.frameTimeDouble; }
};

TEST(PurchaseService, ProductsArriveAfterFiveSecondsWithExactPricesAndLongerWhileAKeyIsHeld) {
    Shop shop;
    shop.Open();
    EXPECT_EQ(shop.service->StoreName(), "FakeStore");
    shop.host.RunUntil([&] { return shop.listener->controller != nullptr; }, 600, "store initialised");
    // Compares against the clock itself and not a difference, which relies on a new World starting
    // at about zero.
    EXPECT_GE(shop.listener->initializedAt, 5.0);
    EXPECT_LT(shop.listener->initializedAt, 5.1);
    const Product* big = shop.listener->controller->WithId("gems_big");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->availableToPurchase);
    EXPECT_EQ(big->metadata.isoCurrencyCode, "USD");
    EXPECT_EQ(big->metadata.localizedPrice, (Decimal{1999, 2}));
    EXPECT_EQ(big->metadata.localizedPrice.ToString(), "19.99");
    EXPECT_EQ(big->metadata.localizedPriceString, "$19.99");

    // A key held over the five seconds: one more second.
    Shop held;
    held.Open();
    // At 60 frames a second the key is down for 310 frames, about 5.17 seconds. It is still held
    // at the check at five seconds and released before the one at six.
    host::testing::InputScript(held.host).Key(platform::Key::P, true).Then(60 * 5 + 10).Key(platform::Key::P, false).Run();
    held.host.RunUntil([&] { return held.listener->controller != nullptr; }, 600, "store initialised");
    EXPECT_GE(held.listener->initializedAt, 6.0);
    EXPECT_LT(held.listener->initializedAt, 6.1);
    EXPECT_TRUE(shop.world.UnexpectedErrors().empty());
}

TEST(PurchaseService, InitialisationFailsWithoutProducts) {
    struct Case {
        const char* name;
        bool storeFailed;
        std::vector<std::string> ids;
    };
    for (const Case& c : {Case{"unavailable store", true, {"gems_small"}}, Case{"no product the store knows", false, {"gems_unknown"}}}) {
        SCOPED_TRACE(c.name);
        Shop shop;
        shop.Open(c.ids, c.storeFailed);
        shop.host.RunUntil([&] { return shop.listener->initFailure.has_value(); }, 600, "initialisation failed");
        EXPECT_EQ(*shop.listener->initFailure, InitializationFailureReason::NoProductsAvailable);
        EXPECT_EQ(shop.listener->controller, nullptr);
    }
}

TEST(PurchaseService, StandardModuleFailsWithPurchasingUnavailable) {
    World world;
    host::Host& host = world.host();
    RecordingListener listener(host);
    PurchaseService service(host.Loop().queue, host.Folders().Persistent());
    bool ready = false;
    auto prerequisite = PurchaseService::PrerequisiteInitialization(host.Loop().queue);
    // Becomes true only if the operation finishes without an error, so a failed prerequisite would
    // run into the limit below.
    auto waiting = prerequisite->OnDone([&](const loop::AsyncOp& op) { ready = op.error().empty(); });
    host.RunUntil([&] { return ready; }, 10, "prerequisite");
    // Add returns an lvalue reference to the temporary configuration, and std::move lets
    // Initialize take its contents without a copy. The temporary lives until the end of the
    // statement.
    service.Initialize(listener, std::move(ProductConfiguration::Create(PurchaseService::StandardModule()).Add("gems_small", ProductType::Consumable)));
    host.RunUntil([&] { return listener.initFailure.has_value(); }, 10, "initialisation failed");
    EXPECT_EQ(*listener.initFailure, InitializationFailureReason::PurchasingUnavailable);
}

TEST(PurchaseService, PurchasesTakeThreeSecondsHaveDistinctFakeIdsAndRefuseWhatCannotBeBought) {
    Shop shop;
    // Must happen before OpenReady, which copies the points into the store. "gems_big" is then
    // configured but not described, so it exists in the controller as unavailable.
    shop.points.erase("gems_big");
    shop.points["gems_gone"] = {500, 13};  // described, then gone from the price list
    shop.OpenReady({"gems_small", "gems_big", "gems_gone"});
    shop.listener->answer = PurchaseProcessingResult::Complete;
    StoreController& controller = *shop.listener->controller;

    const double started = shop.Now();
    controller.StartPurchase("gems_small");
    shop.host.RunUntil([&] { return shop.listener->purchased.size() == 1; }, 600, "first purchase");
    EXPECT_GE(shop.listener->purchased[0].at - started, 3.0);
    // Accepted because the first purchase was answered Complete. A Pending answer would make this
    // one fail with ExistingPurchasePending.
    controller.StartPurchase("gems_small");
    shop.host.RunUntil([&] { return shop.listener->purchased.size() == 2; }, 600, "second purchase");
    const std::string first = shop.listener->purchased[0].product.transactionID;
    const std::string second = shop.listener->purchased[1].product.transactionID;
    EXPECT_EQ(first.rfind("FAKE-", 0), 0u);
    EXPECT_EQ(second.rfind("FAKE-", 0), 0u);
    EXPECT_EQ(first.size(), 5u + 36u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(shop.listener->purchased[0].product.hasReceipt);

    // Not described by the store: refused by the service; described, but without a price point
    // when bought: failed by the store. Both with product unavailable.
    controller.StartPurchase("gems_big");
    // This id was never configured, unlike "gems_big" above, which the store did not describe.
    // Both must give the same reason.
    controller.StartPurchase("gems_nowhere");
    shop.host.RunUntil([&] { return shop.listener->failed.size() == 2; }, 10, "refusals");
    shop.store.reset();
    EXPECT_TRUE(shop.service->Pending().empty());
    for (const PurchaseFailureDescription& failure : shop.listener->failed) {
        EXPECT_EQ(failure.reason, PurchaseFailureReason::ProductUnavailable) << failure.productId;
    }
}

TEST(PurchaseService, PendingPurchasesSurviveARestartUntilConfirmed) {
    Shop shop;
    shop.OpenReady();
    shop.listener->answer = PurchaseProcessingResult::Pending;
    shop.listener->controller->StartPurchase("gems_small");
    shop.host.RunUntil([&] { return shop.listener->purchased.size() == 1; }, 600, "purchase");
    const std::string transaction = shop.listener->purchased[0].product.transactionID;
    ASSERT_EQ(shop.service->Pending().size(), 1u);

    // A second purchase of the pending product fails at once.
    shop.listener->controller->StartPurchase("gems_small");
    shop.host.RunUntil([&] { return !shop.listener->failed.empty(); }, 10, "refusal");
    EXPECT_EQ(shop.listener->failed[0].reason, PurchaseFailureReason::ExistingPurchasePending);
    EXPECT_EQ(shop.store->answered, 1);

    // The next run's service redelivers it after its initialisation.
    shop.OpenReady();
    // OpenReady made a fresh listener, so this entry can only come from the pending file, and it
    // must be there by the time OpenReady returns. That listener answers Complete by default,
    // unlike the one before the restart.
    ASSERT_EQ(shop.listener->purchased.size(), 1u);
    EXPECT_EQ(shop.listener->purchased[0].product.transactionID, transaction);
    EXPECT_EQ(shop.listener->purchased[0].product.definition.id, "gems_small");
    shop.listener->controller->ConfirmPendingPurchase(shop.listener->purchased[0].product);
    // Confirming a transaction that is no longer pending does nothing, so repeated calls are
    // allowed.
    shop.listener->controller->ConfirmPendingPurchase(shop.listener->purchased[0].product);
    EXPECT_TRUE(shop.service->Pending().empty());

    shop.OpenReady();
    // Gives a late redelivery time to show up before the check that none came.
    shop.host.Step(5);
    EXPECT_TRUE(shop.listener->purchased.empty());
}

TEST(PurchaseService, AThrowingListenerIsLoggedAndItsPurchaseStaysPending) {
    Shop shop;
    shop.world.ExpectError("listener broke");
    shop.OpenReady();
    shop.listener->throwOnProcess = true;
    shop.listener->controller->StartPurchase("gems_big");
    shop.host.RunUntil([&] { return shop.listener->purchased.size() == 1; }, 600, "purchase");
    EXPECT_TRUE(shop.world.Logged("[Purchase] listener ProcessPurchase: listener broke"));
    // A listener that throws has given no answer, so the transaction is kept as if it had said
    // Pending, and the next service delivers it again.
    EXPECT_EQ(shop.service->Pending().size(), 1u);
    shop.OpenReady();
    EXPECT_EQ(shop.listener->purchased.size(), 1u);
}

// A store that answers whatever the test says, whenever it says it.
class EchoStore : public StoreModule {
public:
    // Set by Initialize. Tests call it directly to choose the order and number of answers.
    StoreCallback* callback = nullptr;
    void Configure(StoreBinder& binder) override { binder.RegisterStore("EchoStore", *this); }
    void Initialize(StoreCallback& c) override { callback = &c; }
    void RetrieveProducts(const std::vector<ProductDefinition>&) override {}
    // Never answers by itself, so a started purchase stays in progress until the test answers it.
    void Purchase(const ProductDefinition&, const std::string&) override {}
    void FinishTransaction(const ProductDefinition&, const std::string&) override {}
};

TEST(PurchaseService, AStoreAnsweringTwiceIsLoggedAndIgnored) {
    World world;
    host::Host& host = world.host();
    EchoStore store;
    RecordingListener listener(host);
    PurchaseService service(host.Loop().queue, host.Folders().Persistent());
    service.Initialize(listener, std::move(ProductConfiguration::Create(store).Add("gems", ProductType::Consumable)));
    const ProductDescription gems{"gems", {"$1.00", "gems", "", "USD", Decimal::FromCents(100)}, "", ""};
    // All three answers are queued before the host steps. The first one settles the
    // initialisation, and the other two must be logged without changing the outcome.
    store.callback->OnProductsRetrieved({gems});
    store.callback->OnProductsRetrieved({gems});
    store.callback->OnSetupFailed(InitializationFailureReason::AppNotKnown, "late");
    host.Step(2);
    ASSERT_NE(listener.controller, nullptr);
    EXPECT_FALSE(listener.initFailure.has_value());
    EXPECT_TRUE(world.Logged("\"EchoStore\" answered again (products retrieved); ignored"));
    EXPECT_TRUE(world.Logged("\"EchoStore\" answered again (setup failed); ignored"));

    listener.controller->StartPurchase("gems");
    // The first answer ends the purchase in progress. T2 and the late failure then have no
    // purchase to belong to, so neither reaches the listener.
    store.callback->OnPurchaseSucceeded("gems", "r", "T1");
    store.callback->OnPurchaseSucceeded("gems", "r", "T2");
    store.callback->OnPurchaseFailed({"gems", PurchaseFailureReason::Unknown, "late"});
    host.Step(2);
    ASSERT_EQ(listener.purchased.size(), 1u);
    EXPECT_EQ(listener.purchased[0].product.transactionID, "T1");
    EXPECT_TRUE(listener.failed.empty());
    EXPECT_TRUE(world.Logged("a purchase of \"gems\" that is not in progress; ignored"));
}

TEST(PurchaseService, ADamagedPendingFileIsMovedAsideAndTheServiceStartsEmpty) {
    Shop shop;
    // The transaction is a number where the format demands text. The temporary stream closes at
    // the end of the statement, so the file is complete before the service opens it.
    std::ofstream(shop.folder + "/purchases.json") << R"({"pending":[{"product":"gems_small","transaction":7}]})";
    shop.world.ExpectError("purchases.json is damaged");
    shop.OpenReady();
    EXPECT_TRUE(shop.service->Pending().empty());
    EXPECT_TRUE(std::filesystem::exists(shop.folder + "/purchases.json.bad"));
    EXPECT_FALSE(std::filesystem::exists(shop.folder + "/purchases.json"));
    EXPECT_TRUE(shop.listener->purchased.empty());
}

TEST(PendingTransactions, ReadsWhatItWritesAndRefusesMalformedFiles) {
    // The first receipt contains quotes, which must survive escaping. The second is empty, which
    // is allowed for a receipt but not for a transaction id.
    const std::vector<PendingTransaction> two{{"a", "T1", "{\"x\":1}"}, {"b", "T2", ""}};
    std::vector<PendingTransaction> read;
    EXPECT_EQ(ReadPendingTransactions(WritePendingTransactions(two), read), "");
    EXPECT_EQ(read, two);
    EXPECT_EQ(ReadPendingTransactions(R"({"pending":[]})", read), "");
    EXPECT_TRUE(read.empty());

    // In order: no text, a root that is not an object, a missing list, a list of the wrong type,
    // an entry that is not an object, an empty transaction id, a repeated one, and a byte that
    // cannot occur in UTF-8.
    for (const char* bad : {"", "[]", "{}", R"({"pending":{}})", R"({"pending":[1]})",
                            R"({"pending":[{"product":"a","transaction":"","receipt":""}]})",
                            R"({"pending":[{"product":"a","transaction":"T","receipt":""},{"product":"b","transaction":"T","receipt":""}]})",
                            "{\"pending\":[{\"product\":\"\xff\",\"transaction\":\"T\",\"receipt\":\"\"}]}"}) {
        // Refilled for each case, so finding it empty afterwards proves that the failed read
        // cleared it.
        read = two;
        EXPECT_NE(ReadPendingTransactions(bad, read), "") << bad;
        EXPECT_TRUE(read.empty()) << bad;
    }
}

TEST(Decimal, WritesAndComparesExactly) {
    struct Case {
        Decimal value;
        const char* text;
    };
    // A value is an integer and its number of decimals. The cases cover zeros padded after the
    // point, a sign before a leading zero, no point at all, and INT64_MIN, whose magnitude does
    // not fit in a signed 64-bit integer.
    for (const Case& c : {Case{{1999, 2}, "19.99"}, Case{{5, 2}, "0.05"}, Case{{-5, 3}, "-0.005"}, Case{{7, 0}, "7"},
                          Case{{INT64_MIN, 2}, "-92233720368547758.08"}}) {
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    // Equality goes by value and not by fields: 150 with two decimals and 15 with one are both
    // 1.5, while 15 with two is 0.15.
    EXPECT_EQ((Decimal{150, 2}), (Decimal{15, 1}));
    EXPECT_NE((Decimal{150, 2}), (Decimal{15, 2}));
}

}  // namespace
}  // namespace engine::purchase
