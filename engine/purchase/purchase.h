#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/async_op.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/platform/detail/whole_file.h"
#include "engine/purchase/decimal.h"

namespace engine::purchase {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Why a purchase failed.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
// Why the store could not be initialised.
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
// The reasons' names ("ProductUnavailable", "NoProductsAvailable").
const char* NameOf(PurchaseFailureReason reason);
const char* NameOf(InitializationFailureReason reason);

// What the listener answers for a successful purchase.
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool operator==(const ProductDefinition&) const = default;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    Decimal localizedPrice;
};

// A store product as the service knows it.
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    std::string transactionID;
    std::string receipt;
    bool hasReceipt = false;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// One product as a store describes it.
struct ProductDescription {
    std::string storeSpecificId;
    ProductMetadata metadata;
    std::string receipt;
    std::string transactionId;
};

class StoreModule;

// Where a module registers itself as a store under a name.
class StoreBinder {
public:
    virtual ~StoreBinder() = default;
    virtual void RegisterStore(std::string name, StoreModule& store) = 0;
};

// The store's way back to the service. Any thread: each answer reaches the listener in the next
// main-thread phase. Valid while the service lives.
class StoreCallback {
public:
    virtual ~StoreCallback() = default;
    virtual void OnSetupFailed(InitializationFailureReason reason, std::string message) = 0;
    virtual void OnProductsRetrieved(std::vector<ProductDescription> products) = 0;
    virtual void OnPurchaseSucceeded(std::string storeSpecificId, std::string receipt, std::string transactionId) = 0;
    virtual void OnPurchaseFailed(PurchaseFailureDescription failure) = 0;
};

// A store: what the service asks of it. Its answers go to the callback given to Initialize.
class StoreModule {
public:
    virtual ~StoreModule() = default;
    virtual void Configure(StoreBinder& binder) = 0;
    virtual void Initialize(StoreCallback& callback) = 0;
    virtual void RetrieveProducts(const std::vector<ProductDefinition>& products) = 0;
    virtual void Purchase(const ProductDefinition& product, const std::string& developerPayload) = 0;
    virtual void FinishTransaction(const ProductDefinition& product, const std::string& transactionId) = 0;
};

// The products to sell and the store that sells them.
class ProductConfiguration {
public:
    static ProductConfiguration Create(StoreModule& module) { return ProductConfiguration(module); }
    // Adds a product whose store-specific id is its id; a repeated id is ignored.
    ProductConfiguration& Add(std::string id, ProductType type) { return Add(id, id, type); }
    ProductConfiguration& Add(std::string id, std::string storeSpecificId, ProductType type);
    StoreModule& module() const { return *module_; }
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    explicit ProductConfiguration(StoreModule& module) : module_(&module) {}
    StoreModule* module_;
    std::vector<ProductDefinition> products_;
};

// Store extensions (none on this platform).
class Extensions {};

class PurchaseService;

// The initialised store: its products and purchases. Main thread.
class StoreController {
public:
    // The configured products in configuration order; unavailable ones are those the store did
    // not describe.
    const std::vector<Product>& products() const { return products_; }
    // The product with definition id `id`, or null.
    const Product* WithId(std::string_view id) const;
    // Starts buying `productId`; the answer reaches the listener (ProcessPurchase or
    // OnPurchaseFailed) on the main thread. Fails with product unavailable for a product that is
    // not available, with existing purchase pending while one is in progress or unconfirmed.
    void StartPurchase(std::string_view productId, std::string developerPayload = {});
    // Finishes the pending transaction of `product` (its transaction id, or the product's only
    // one when it has none) with the store and forgets it; nothing when there is none.
    void ConfirmPendingPurchase(const Product& product);

private:
    friend class PurchaseService;
    explicit StoreController(PurchaseService& service) : service_(service) {}
    Product* Find(std::string_view idOrStoreId);
    PurchaseService& service_;
    std::vector<Product> products_;
};

// Hears the store's answers, always on the main thread. A listener that throws is logged.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, Extensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // Complete lets the store finish the transaction; Pending keeps it (across runs) until
    // StoreController::ConfirmPendingPurchase.
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& failure) = 0;
};

// A transaction the listener answered pending and has not confirmed.
struct PendingTransaction {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    bool operator==(const PendingTransaction&) const = default;
};

// The pending file: {"pending":[{"product":..,"transaction":..,"receipt":..},...]}, every value
// a text, transaction ids not empty and distinct. Reads `json` into `out` (emptied first) and
// gives "" or what is wrong (then `out` is empty).
std::string ReadPendingTransactions(std::string_view json, std::vector<PendingTransaction>& out);
std::string WritePendingTransactions(const std::vector<PendingTransaction>& pending);

// The purchase service: one store module, its products, purchases and pending transactions.
// The module's answers, and the service's own refusals, reach the listener on the main thread.
// Pending transactions are kept in "purchases.json" in the persistent folder (written whole, as
// preferences are) and redelivered to ProcessPurchase after the next initialisation; a file that
// cannot be read as one is logged and moved aside as "purchases.json.bad". Main thread.
class PurchaseService {
public:
    static constexpr const char* kPendingFile = "purchases.json";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // A service posting answers to `queue` and keeping its file in `folder` (both must outlive it).
    PurchaseService(loop::MainThreadQueue& queue, std::string folder);
    ~PurchaseService();
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;

    // What must be ready before Initialize: nothing here, so it completes at once.
    static std::shared_ptr<loop::AsyncOp> PrerequisiteInitialization(loop::MainThreadQueue& queue);
    // The store of a platform without one: it fails every initialisation with purchasing
    // unavailable.
    static StoreModule& StandardModule();

    // Configures the store, starts it and asks for the configured products; the listener (which
    // must outlive the service) hears OnInitialized or OnInitializeFailed. Only the first call
    // does anything (a later one is logged).
    void Initialize(StoreListener& listener, ProductConfiguration configuration);

    // The name the store registered under ("" before Initialize).
    const std::string& StoreName() const { return storeName_; }
    // The unconfirmed transactions, oldest first.
    const std::vector<PendingTransaction>& Pending() const { return pending_; }
    std::string FilePath() const { return folder_ + "/" + kPendingFile; }

    // Tests only: called before each system call of a save of the file.
    void SetFaultHook(platform::detail::FaultHook hook) { fault_ = std::move(hook); }

private:
    friend class StoreController;
    class Callback;
    class Binder;
    enum class State { Idle, Initializing, Ready, Failed };

    void Post(std::function<void()> fn);
    void SetupFailed(InitializationFailureReason reason, const std::string& message);
    void ProductsRetrieved(const std::vector<ProductDescription>& descriptions);
    void PurchaseSucceeded(const std::string& storeSpecificId, const std::string& receipt, const std::string& transactionId);
    void PurchaseFailed(const PurchaseFailureDescription& failure);
    void StartPurchase(std::string_view productId, const std::string& payload);
    void Confirm(const Product& product);
    void Process(Product product);
    void Refuse(const Product& product, PurchaseFailureReason reason, std::string message);
    void Load();
    void Save();
    bool HasPending(std::string_view productId) const;

    loop::MainThreadQueue& queue_;
    std::string folder_;
    std::shared_ptr<Callback> callback_;
    StoreListener* listener_ = nullptr;
    StoreModule* module_ = nullptr;
    std::string storeName_;
    State state_ = State::Idle;
    StoreController controller_{*this};
    Extensions extensions_;
    std::set<std::string, std::less<>> purchasing_;
    std::vector<PendingTransaction> pending_;
    platform::detail::FaultHook fault_;
};

}  // namespace engine::purchase
