/*
 * Carries purchases between a store module and a listener, and keeps transactions in a file until
 * they are confirmed. Store answers pass through Callback to the main thread's queue, where the
 * service changes its state and calls the listener. Initialize moves state_ from Idle to
 * Initializing, and the store's first answer settles it as Ready or Failed. A purchase sits in
 * purchasing_ while the store works on it, moves to pending_ and the file on success, and leaves
 * them in Confirm. Entries still pending go through Process again after the next successful
 * initialisation.
 */
#include "engine/purchase/purchase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include <boost/json.hpp>

#include "engine/core/log.h"

namespace engine::purchase {
namespace json = boost::json;

// There is no default label, so a compiler that checks enum switches can point out a reason added
// without a name. Unknown and values outside the enum both reach the last return.
const char* NameOf(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: break;
    }
    return "Unknown";
}

const char* NameOf(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: break;
    }
    return "AppNotKnown";
}

// The first product added under an id wins: adding "gems" again with another store id or type
// changes nothing and reports nothing.
ProductConfiguration& ProductConfiguration::Add(std::string id, std::string storeSpecificId, ProductType type) {
    const bool known = std::any_of(products_.begin(), products_.end(), [&](const ProductDefinition& d) { return d.id == id; });
    if (!known) products_.push_back({std::move(id), std::move(storeSpecificId), type});
    return *this;
}

// ---- the pending file ----

std::string ReadPendingTransactions(std::string_view text, std::vector<PendingTransaction>& out) {
    // `out` is emptied first and filled only once the last entry has passed, so the caller gets
    // the whole list or none of it. The returned text says why the input was refused; an empty one
    // means success.
    out.clear();
    json::error_code ec;
    const json::value root = json::parse(json::string_view(text.data(), text.size()), ec);
    if (ec) return "not JSON: " + ec.message();
    const json::object* object = root.if_object();
    if (object == nullptr) return "not a JSON object";
    const json::value* list = object->if_contains("pending");
    if (list == nullptr || !list->is_array()) return "no \"pending\" array";
    std::set<std::string, std::less<>> seen;
    std::vector<PendingTransaction> read;
    for (const json::value& entry : list->get_array()) {
        const json::object* fields = entry.if_object();
        if (fields == nullptr) return "an entry that is not an object";
        PendingTransaction t;
        // Pairs each JSON name with the member it fills, so one loop body checks all three. Names
        // must match those in WritePendingTransactions. An empty product or receipt is accepted
        // here; the transaction id is checked separately because it tells entries apart.
        for (auto [name, target] : {std::pair<const char*, std::string*>{"product", &t.productId},
                                    {"transaction", &t.transactionId},
                                    {"receipt", &t.receipt}}) {
            const json::value* value = fields->if_contains(name);
            if (value == nullptr || !value->is_string()) return std::string("an entry without a text \"") + name + "\"";
            *target = std::string(value->get_string());
        }
        if (t.transactionId.empty()) return "an entry with an empty transaction id";
        // One duplicate refuses the whole text: with ids t1, t2, t1 the third entry ends the read
        // and `out` stays empty.
        if (!seen.insert(t.transactionId).second) return "transaction \"" + t.transactionId + "\" twice";
        read.push_back(std::move(t));
    }
    out = std::move(read);
    return {};
}

// The array keeps the order of `pending`. New transactions are appended, so this is what lets a
// later run replay them oldest first.
std::string WritePendingTransactions(const std::vector<PendingTransaction>& pending) {
    json::array list;
    for (const PendingTransaction& t : pending) {
        list.push_back(json::object{{"product", t.productId}, {"transaction", t.transactionId}, {"receipt", t.receipt}});
    }
    return json::serialize(json::object{{"pending", std::move(list)}});
}

// ---- the service ----

// Hands the module's answers to the main thread; answers after the service is gone are dropped.
class PurchaseService::Callback : public StoreCallback, public std::enable_shared_from_this<Callback> {
public:
    Callback(PurchaseService& service, loop::MainThreadQueue& queue) : queue_(queue), service_(&service) {}
    void Detach() { service_ = nullptr; }  // main thread

    void OnSetupFailed(InitializationFailureReason reason, std::string message) override {
        Deliver([reason, message = std::move(message)](PurchaseService& s) { s.SetupFailed(reason, message); });
    }
    void OnProductsRetrieved(std::vector<ProductDescription> products) override {
        Deliver([products = std::move(products)](PurchaseService& s) { s.ProductsRetrieved(products); });
    }
    void OnPurchaseSucceeded(std::string storeSpecificId, std::string receipt, std::string transactionId) override {
        Deliver([id = std::move(storeSpecificId), receipt = std::move(receipt), tx = std::move(transactionId)](PurchaseService& s) {
            s.PurchaseSucceeded(id, receipt, tx);
        });
    }
    void OnPurchaseFailed(PurchaseFailureDescription failure) override {
        Deliver([failure = std::move(failure)](PurchaseService& s) { s.PurchaseFailed(failure); });
    }

    // May be called from a store's own thread, since it does no more than post. The task holds a
    // shared pointer, so the Callback outlives the service while answers are queued, and service_
    // is tested when the task runs, not when it is posted. If the service is destroyed with two
    // answers waiting, both tasks run and do nothing.
    template <class F>
    void Deliver(F fn) {
        queue_.Post([self = shared_from_this(), fn = std::move(fn)] {
            if (self->service_ != nullptr) fn(*self->service_);
        });
    }

private:
    loop::MainThreadQueue& queue_;
    // Null after Detach. It is read in queued tasks and cleared in Detach, both on the main
    // thread, so it needs no lock.
    PurchaseService* service_;
};

// Catches the name a module registers during Configure. The service uses it in its log messages;
// the module reference is ignored because Initialize already has it.
class PurchaseService::Binder : public StoreBinder {
public:
    std::string name;
    void RegisterStore(std::string storeName, StoreModule&) override { name = std::move(storeName); }
};

namespace {

// Stands in where there is no store: it answers the product request with a setup failure, which
// puts the service in Failed. It keeps the callback's address from Initialize and stays silent
// when asked before that.
class NoStore : public StoreModule {
public:
    void Configure(StoreBinder& binder) override { binder.RegisterStore("NoStore", *this); }
    void Initialize(StoreCallback& callback) override { callback_ = &callback; }
    void RetrieveProducts(const std::vector<ProductDefinition>&) override {
        if (callback_ != nullptr) {
            callback_->OnSetupFailed(InitializationFailureReason::PurchasingUnavailable, "no store on this platform");
        }
    }
    void Purchase(const ProductDefinition& product, const std::string&) override {
        if (callback_ != nullptr) {
            callback_->OnPurchaseFailed({product.id, PurchaseFailureReason::PurchasingUnavailable, "no store on this platform"});
        }
    }
    void FinishTransaction(const ProductDefinition&, const std::string&) override {}

private:
    StoreCallback* callback_ = nullptr;
};

}  // namespace

// The Callback receives `*this` while the service is still being built, which works because its
// constructor only stores the address.
PurchaseService::PurchaseService(loop::MainThreadQueue& queue, std::string folder)
    : queue_(queue), folder_(std::move(folder)), callback_(std::make_shared<Callback>(*this, queue)) {}

// Stores may still hold the callback and the queue may still hold answers, so the link back to
// this object is cut here.
PurchaseService::~PurchaseService() { callback_->Detach(); }

std::shared_ptr<loop::AsyncOp> PurchaseService::PrerequisiteInitialization(loop::MainThreadQueue& queue) {
    std::shared_ptr<loop::AsyncOp> op = loop::AsyncOp::Create(queue);
    // There is nothing to wait for, so the operation is completed before the caller gets it.
    op->Complete();
    return op;
}

StoreModule& PurchaseService::StandardModule() {
    // Its callback is the last service's, so a process keeps one service on it at a time.
    static NoStore module;
    return module;
}

// Goes through Deliver instead of straight to the queue, so that `fn`, which may capture `this`,
// is dropped once the service is gone.
void PurchaseService::Post(std::function<void()> fn) {
    callback_->Deliver([fn = std::move(fn)](PurchaseService&) { fn(); });
}

// Works once per service, because state_ does not return to Idle, even after a failure. Listener
// and module are kept by address and have to outlive their use here.
void PurchaseService::Initialize(StoreListener& listener, ProductConfiguration configuration) {
    if (state_ != State::Idle) {
        core::Log::Error("[Purchase] Initialize called again; ignored");
        return;
    }
    // Set before the module is called: SetupFailed and ProductsRetrieved accept an answer only in
    // this state.
    state_ = State::Initializing;
    listener_ = &listener;
    module_ = &configuration.module();
    // Reads the earlier run's transactions before the store can answer, as ProductsRetrieved
    // replays them and StartPurchase checks them through HasPending.
    Load();
    for (const ProductDefinition& definition : configuration.products()) {
        Product product;
        product.definition = definition;
        controller_.products_.push_back(std::move(product));
    }
    Binder binder;
    core::RunLogged([&] { module_->Configure(binder); }, "[Purchase] store Configure");
    storeName_ = binder.name;
    // An answer given inside these calls is queued, so it is handled only after Initialize has
    // returned.
    core::RunLogged([&] { module_->Initialize(*callback_); }, "[Purchase] store Initialize");
    core::RunLogged([&] { module_->RetrieveProducts(configuration.products()); }, "[Purchase] store RetrieveProducts");
}

void PurchaseService::SetupFailed(InitializationFailureReason reason, const std::string& message) {
    // Only the first answer counts. A failure that arrives after the products, or a second
    // failure, is logged and leaves the state alone.
    if (state_ != State::Initializing) {
        core::Log::Warning("[Purchase] store \"" + storeName_ + "\" answered again (setup failed); ignored");
        return;
    }
    state_ = State::Failed;
    core::RunLogged([&] { listener_->OnInitializeFailed(reason, message); }, "[Purchase] listener OnInitializeFailed");
}

void PurchaseService::ProductsRetrieved(const std::vector<ProductDescription>& descriptions) {
    if (state_ != State::Initializing) {
        core::Log::Warning("[Purchase] store \"" + storeName_ + "\" answered again (products retrieved); ignored");
        return;
    }
    // One product known to the store is enough to become Ready. With three configured and one
    // described, the other two stay unavailable and purchases of them are refused.
    bool any = false;
    for (Product& product : controller_.products_) {
        const auto found = std::find_if(descriptions.begin(), descriptions.end(), [&](const ProductDescription& d) {
            return d.storeSpecificId == product.definition.storeSpecificId;
        });
        if (found == descriptions.end()) continue;
        product.metadata = found->metadata;
        product.availableToPurchase = true;
        product.receipt = found->receipt;
        product.transactionID = found->transactionId;
        product.hasReceipt = !found->receipt.empty();
        any = true;
    }
    if (!any) {
        state_ = State::Failed;
        core::RunLogged([&] { listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no products available"); },
                        "[Purchase] listener OnInitializeFailed");
        return;
    }
    // Changed before the listener is told, so it can start a purchase from inside OnInitialized.
    state_ = State::Ready;
    core::RunLogged([&] { listener_->OnInitialized(controller_, extensions_); }, "[Purchase] listener OnInitialized");
    // Transactions an earlier run left unconfirmed come back, oldest first.
    const std::vector<PendingTransaction> pending = pending_;
    // Walks a copy because Process may call Confirm, which erases from pending_ and would
    // invalidate the iteration.
    for (const PendingTransaction& t : pending) {
        Product* product = controller_.Find(t.productId);
        // A transaction whose product is no longer configured or offered is skipped but stays in
        // pending_ and in the file, ready for a run that offers it again.
        if (product == nullptr || !product->availableToPurchase) continue;
        // The transaction's id and receipt go into a copy, so the controller's own product keeps
        // what the store just reported.
        Product copy = *product;
        copy.transactionID = t.transactionId;
        copy.receipt = t.receipt;
        copy.hasReceipt = !t.receipt.empty();
        Process(std::move(copy));
    }
}

// Checks run from the general to the particular: service ready, product on offer, no purchase of
// it under way. Each refusal reaches the listener through Refuse, so the caller gets no result
// here. Find also accepts a store id, which is why the later steps use definition.id as the key.
void PurchaseService::StartPurchase(std::string_view productId, const std::string& payload) {
    Product* product = controller_.Find(productId);
    if (state_ != State::Ready) {
        // An id that matches no product still needs a Product for the listener, so one is made
        // with the requested text as both ids.
        Product unknown;
        unknown.definition.id = unknown.definition.storeSpecificId = std::string(productId);
        Refuse(product ? *product : unknown, PurchaseFailureReason::PurchasingUnavailable, "the store is not initialised");
        return;
    }
    if (product == nullptr || !product->availableToPurchase) {
        Product unknown;
        unknown.definition.id = unknown.definition.storeSpecificId = std::string(productId);
        Refuse(product ? *product : unknown, PurchaseFailureReason::ProductUnavailable,
               "product \"" + std::string(productId) + "\" is not available");
        return;
    }
    // Covers both halves of a purchase: purchasing_ until the store answers, pending_ until it is
    // confirmed. A product bought but not confirmed can't be bought again, even after a restart.
    if (purchasing_.contains(product->definition.id) || HasPending(product->definition.id)) {
        Refuse(*product, PurchaseFailureReason::ExistingPurchasePending,
               "a purchase of \"" + product->definition.id + "\" is in progress or pending");
        return;
    }
    // Entered before the store is called, since an answer is accepted only for a product in this
    // set.
    purchasing_.insert(product->definition.id);
    const ProductDefinition definition = product->definition;
    const bool started = core::RunLogged([&] { module_->Purchase(definition, payload); }, "[Purchase] store Purchase");
    if (!started) {
        // Taken out again so the product can be retried. Should the store have queued an answer
        // before it threw, that answer is then ignored as not in progress.
        purchasing_.erase(definition.id);
        Refuse(*product, PurchaseFailureReason::Unknown, "the store failed to start the purchase");
    }
}

void PurchaseService::Refuse(const Product& product, PurchaseFailureReason reason, std::string message) {
    // Posted, so OnPurchaseFailed never runs inside the caller's StartPurchase. Product and
    // failure are captured by value because the originals may be gone by then.
    Post([this, product, failure = PurchaseFailureDescription{product.definition.id, reason, std::move(message)}] {
        core::RunLogged([&] { listener_->OnPurchaseFailed(product, failure); }, "[Purchase] listener OnPurchaseFailed");
    });
}

void PurchaseService::PurchaseSucceeded(const std::string& storeSpecificId, const std::string& receipt,
                                        const std::string& transactionId) {
    Product* product = controller_.Find(storeSpecificId);
    if (product == nullptr || !purchasing_.contains(product->definition.id)) {
        core::Log::Warning("[Purchase] store \"" + storeName_ + "\" answered a purchase of \"" + storeSpecificId +
                           "\" that is not in progress; ignored");
        return;
    }
    // Leaves purchasing_ here and enters pending_ below within the same task, so no StartPurchase
    // can slip in between.
    purchasing_.erase(product->definition.id);
    product->transactionID = transactionId;
    product->receipt = receipt;
    product->hasReceipt = !receipt.empty();
    // Kept before the listener hears of it, so a run that ends meanwhile delivers it again.
    pending_.push_back({product->definition.id, transactionId, receipt});
    Save();
    Process(*product);
}

// Takes the product by value, so changes to the stored one during the listener's call don't affect
// which transaction is confirmed. `result` starts as Pending, and a listener that returns Pending
// confirms later through the controller.
void PurchaseService::Process(Product product) {
    PurchaseProcessingResult result = PurchaseProcessingResult::Pending;
    const bool answered = core::RunLogged([&] { result = listener_->ProcessPurchase(product); }, "[Purchase] listener ProcessPurchase");
    // A listener that threw has not taken the purchase: it stays pending for the next run.
    if (answered && result == PurchaseProcessingResult::Complete) Confirm(product);
}

void PurchaseService::PurchaseFailed(const PurchaseFailureDescription& failure) {
    Product* product = controller_.Find(failure.productId);
    if (product == nullptr || !purchasing_.contains(product->definition.id)) {
        core::Log::Warning("[Purchase] store \"" + storeName_ + "\" answered a purchase of \"" + failure.productId +
                           "\" that is not in progress; ignored");
        return;
    }
    // Erased before the listener hears of it, so it can start the same purchase again from inside
    // OnPurchaseFailed.
    purchasing_.erase(product->definition.id);
    core::RunLogged([&] { listener_->OnPurchaseFailed(*product, failure); }, "[Purchase] listener OnPurchaseFailed");
}

// The end of a transaction, reached from Process or from the controller. It drops the entry, saves
// the shorter list and then tells the store. A second call for the same transaction finds nothing
// and only logs a warning.
void PurchaseService::Confirm(const Product& product) {
    auto found = std::find_if(pending_.begin(), pending_.end(), [&](const PendingTransaction& t) {
        // With a transaction id both must match; without one the oldest entry of the product is
        // taken. With t1 and t2 pending for "gems", an empty id confirms t1.
        return t.productId == product.definition.id && (product.transactionID.empty() || t.transactionId == product.transactionID);
    });
    if (found == pending_.end()) {
        core::Log::Warning("[Purchase] nothing pending for \"" + product.definition.id + "\" " + product.transactionID);
        return;
    }
    // Copied because the erase below invalidates `found`, and the id is still needed for the
    // store.
    const PendingTransaction done = *found;
    pending_.erase(found);
    Save();
    if (Product* own = controller_.Find(done.productId)) {
        const ProductDefinition definition = own->definition;
        core::RunLogged([&] { module_->FinishTransaction(definition, done.transactionId); }, "[Purchase] store FinishTransaction");
    }
}

bool PurchaseService::HasPending(std::string_view productId) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const PendingTransaction& t) { return t.productId == productId; });
}

void PurchaseService::Load() {
    const std::string path = FilePath();
    const std::optional<std::string> bytes = platform::detail::ReadWholeFile(path, kMaxFileBytes);
    // No content to read, as on a first run, means nothing is pending and is not an error.
    if (!bytes) return;
    // The size is checked first, so an oversized file is never parsed.
    std::string error = bytes->size() > kMaxFileBytes ? "over " + std::to_string(kMaxFileBytes) + " bytes"
                                                      : ReadPendingTransactions(*bytes, pending_);
    if (error.empty()) return;
    pending_.clear();
    std::error_code ec;
    // Moving the damaged file away keeps its bytes, which the next Save would otherwise replace.
    // If the rename fails, the reason is added to the log message and the service goes on with an
    // empty list.
    std::filesystem::rename(path, path + ".bad", ec);
    core::Log::Error("[Purchase] " + path + " is damaged (" + error + "); moved aside as " + kPendingFile + ".bad" +
                     (ec ? " failed: " + ec.message() : ""));
}

// Writes the whole list each time. A failure is logged and not returned; pending_ keeps its
// entries, so the next Save writes them too.
void PurchaseService::Save() {
    const std::string failure = platform::detail::WriteWholeFile(FilePath(), WritePendingTransactions(pending_), fault_);
    if (!failure.empty()) core::Log::Error("[Purchase] could not save " + FilePath() + ": " + failure);
}

// ---- the controller ----

const Product* StoreController::WithId(std::string_view id) const {
    for (const Product& product : products_) {
        if (product.definition.id == id) return &product;
    }
    return nullptr;
}

// Looks through all product ids before any store id. If one product's id equals another's store
// id, the product with that id wins, whatever their order.
Product* StoreController::Find(std::string_view idOrStoreId) {
    for (Product& product : products_) {
        if (product.definition.id == idOrStoreId) return &product;
    }
    for (Product& product : products_) {
        if (product.definition.storeSpecificId == idOrStoreId) return &product;
    }
    return nullptr;
}

void StoreController::StartPurchase(std::string_view productId, std::string developerPayload) {
    service_.StartPurchase(productId, developerPayload);
}

// Leads to the same Confirm that a Complete answer does, for a listener that returned Pending and
// has since delivered the goods.
void StoreController::ConfirmPendingPurchase(const Product& product) { service_.Confirm(product); }

}  // namespace engine::purchase
