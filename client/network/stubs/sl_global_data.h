#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/task.h"
#include "shared/framework/extended/host_records.h"

// The host's server-wide data documents, each named by a fixed GUID and replaced whole on every
// write.
namespace korv {

class ISlGlobalDataReader {
public:
    // Called with a document's new bucket whenever it changes; the reader awaits the task.
    using Handler = std::function<Task<void>(const DataBucket&, CancellationToken)>;

    virtual ~ISlGlobalDataReader() = default;
    // The current buckets of the documents, one per id in order; afterwards the handler is called
    // on every update of one of them.
    virtual Task<std::vector<DataBucket>> Subscribe(std::vector<Guid> guids, Handler handler,
                                                    CancellationToken cancellation) = 0;
    // Stops the updates of an earlier Subscribe with the same ids.
    virtual Task<void> Unsubscribe(std::vector<Guid> guids, Handler handler, CancellationToken cancellation) = 0;
    // The current buckets of the documents, one per id in order.
    virtual Task<std::vector<DataBucket>> Read(std::vector<Guid> guids, CancellationToken cancellation) = 0;
};

class ISlGlobalDataWriter {
public:
    virtual ~ISlGlobalDataWriter() = default;
    // Stores the buckets; one result number per bucket, in order.
    virtual Task<std::vector<std::uint32_t>> Write(std::vector<DataBucket> buckets, CancellationToken cancellation) = 0;
};

}  // namespace korv
