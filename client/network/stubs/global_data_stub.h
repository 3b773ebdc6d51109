#pragma once

#include <cstdint>
#include <vector>

#include "shared/runtime/host_contract.h"

namespace quarnel::zeph {

// Server-wide data of local play: every document exists and is empty, nothing is ever stored or
// pushed. Stateless, any thread.
class GlobalDataStub final : public korv::ISlGlobalDataReader, public korv::ISlGlobalDataWriter {
public:
    // One bucket per id, in order: that Id, an empty SerializedTypeData, no version, generation 0.
    korv::Task<std::vector<korv::DataBucket>> Read(std::vector<korv::Guid> guids, korv::CancellationToken cancellation) override;
    // The same as Read; the handler is never called.
    korv::Task<std::vector<korv::DataBucket>> Subscribe(std::vector<korv::Guid> guids, Handler handler,
                                                        korv::CancellationToken cancellation) override;
    korv::Task<void> Unsubscribe(std::vector<korv::Guid> guids, Handler handler, korv::CancellationToken cancellation) override;
    // One 0 per bucket; nothing is stored.
    korv::Task<std::vector<std::uint32_t>> Write(std::vector<korv::DataBucket> buckets, korv::CancellationToken cancellation) override;
};

}  // namespace quarnel::zeph
