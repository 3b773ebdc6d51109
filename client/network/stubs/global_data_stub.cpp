#include "client/network/stubs/global_data_stub.h"

#include <memory>

#include "client/network/stubs/detail/completed.h"

namespace quarnel::zeph {

korv::Task<std::vector<korv::DataBucket>> GlobalDataStub::Read(std::vector<korv::Guid> guids, korv::CancellationToken) {
    std::vector<korv::DataBucket> buckets(guids.size());
    for (std::size_t i = 0; i < guids.size(); ++i) {
        buckets[i].Id = guids[i];
        buckets[i].Data = std::make_shared<korv::SerializedTypeData>();
    }
    return detail::Done<std::vector<korv::DataBucket>>(std::move(buckets));
}

korv::Task<std::vector<korv::DataBucket>> GlobalDataStub::Subscribe(std::vector<korv::Guid> guids, Handler,
                                                                    korv::CancellationToken cancellation) {
    return Read(std::move(guids), cancellation);
}

korv::Task<void> GlobalDataStub::Unsubscribe(std::vector<korv::Guid>, Handler, korv::CancellationToken) {
    return korv::Task<void>::Completed();
}

korv::Task<std::vector<std::uint32_t>> GlobalDataStub::Write(std::vector<korv::DataBucket> buckets, korv::CancellationToken) {
    return detail::Done<std::vector<std::uint32_t>>(std::vector<std::uint32_t>(buckets.size(), 0u));
}

}  // namespace quarnel::zeph
