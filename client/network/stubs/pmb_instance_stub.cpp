#include "client/network/stubs/pmb_instance_stub.h"

#include "client/network/stubs/detail/completed.h"

namespace quarnel::zeph {

korv::Task<pmb::MessageList> PMBInstanceStub::GetAllUnprocessedMessagesAsync(std::shared_ptr<pmb::Identifier>,
                                                                             CancellationToken) {
    return detail::Done<pmb::MessageList>(pmb::MessageList());
}

korv::Task<void> PMBInstanceStub::Flush(CancellationToken) { return korv::Task<void>::Completed(); }

korv::Task<void> PMBInstanceStub::SendOneMessageAsync(std::shared_ptr<pmb::PMBMessage>, CancellationToken) {
    return korv::Task<void>::Completed();
}

korv::Task<void> PMBInstanceStub::SendManyMessageAsync(pmb::MessageList, CancellationToken) {
    return korv::Task<void>::Completed();
}

std::shared_ptr<pmb::ZEPHPMBMessage> PMBInstanceStub::ToZEPHPMBMessage(const pmb::PMBMessage&) {
    throw korv::NotImplementedException();
}

}  // namespace quarnel::zeph
