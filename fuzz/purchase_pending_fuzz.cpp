// Reads the bytes as the purchase service's pending file in a fresh folder. The service must start
// with the transactions the file holds or with the logged fallback (none, the file moved aside),
// never crash; what it holds must write out as a file that reads back to the same transactions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/purchase/purchase.h"

namespace {

using namespace engine::purchase;

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "purchase_pending_fuzz_XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

int errors = 0;
const engine::core::Subscription listener = engine::core::Log::Listen(
    [](engine::core::LogType type, const std::string&, const std::string&) {
        if (type == engine::core::LogType::Error) ++errors;
    });

// A store that never answers: the service only reads its file.
class SilentStore : public StoreModule {
public:
    void Configure(StoreBinder& binder) override { binder.RegisterStore("SilentStore", *this); }
    void Initialize(StoreCallback&) override {}
    void RetrieveProducts(const std::vector<ProductDefinition>&) override {}
    void Purchase(const ProductDefinition&, const std::string&) override {}
    void FinishTransaction(const ProductDefinition&, const std::string&) override {}
};

class IgnoringListener : public StoreListener {
public:
    void OnInitialized(StoreController&, Extensions&) override {}
    void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
    PurchaseProcessingResult ProcessPurchase(const Product&) override { return PurchaseProcessingResult::Pending; }
    void OnPurchaseFailed(const Product&, const PurchaseFailureDescription&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/" + PurchaseService::kPendingFile;
    std::filesystem::remove(path + ".bad");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    engine::loop::MainThreadQueue queue;
    SilentStore store;
    IgnoringListener ignoring;
    errors = 0;
    PurchaseService service(queue, Folder());
    service.Initialize(ignoring, std::move(ProductConfiguration::Create(store).Add("gems", ProductType::Consumable)));
    const bool fallback = errors > 0;
    if (fallback != std::filesystem::exists(path + ".bad")) std::abort();
    if (fallback && !service.Pending().empty()) std::abort();
    std::vector<PendingTransaction> again;
    if (!ReadPendingTransactions(WritePendingTransactions(service.Pending()), again).empty()) std::abort();
    if (again != service.Pending()) std::abort();
    return 0;
}
