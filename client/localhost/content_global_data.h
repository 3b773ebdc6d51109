#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "client/network/stubs/global_data_stub.h"
#include "shared/runtime/host_contract.h"

namespace tamrows::client {

// Local play's server-wide data: the global documents written as JSON in a content folder
// ("news.json", "promo_codes.json", "compensations.json", "meta.json", "admin_offers.json"), read
// once at the first read (the shared logic's serializers are registered by then) and answered as
// generation 1; a document without its file, and any other id, is answered as the service stub
// answers it (empty). Nothing is ever pushed. Registered for the reader in place of the stub by
// the local host only. Any thread.
class ContentGlobalData final : public korv::ISlGlobalDataReader {
public:
    explicit ContentGlobalData(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // A file that is not a readable document fails the read with std::runtime_error naming it.
    korv::Task<std::vector<korv::DataBucket>> Read(std::vector<korv::Guid> guids, korv::CancellationToken cancellation) override;
    // The same as Read; the handler is never called.
    korv::Task<std::vector<korv::DataBucket>> Subscribe(std::vector<korv::Guid> guids, Handler handler,
                                                        korv::CancellationToken cancellation) override;
    korv::Task<void> Unsubscribe(std::vector<korv::Guid> guids, Handler handler, korv::CancellationToken cancellation) override;

private:
    const std::map<korv::Guid, korv::DataBucket>& Documents();

    std::filesystem::path folder_;
    std::once_flag read_;
    std::map<korv::Guid, korv::DataBucket> documents_;
    quarnel::zeph::GlobalDataStub stub_;
};

// Registers, for the local services' global-data reader, the documents of the content folder's
// "global" folder in place of the stub's empty ones; the stub stays the writer. Start-up thread.
void RegisterContentGlobalData(const std::filesystem::path& contentDirectory);

}  // namespace tamrows::client
