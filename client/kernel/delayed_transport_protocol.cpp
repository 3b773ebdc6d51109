/*
 * Adds a wait through delay_ to each transport operation: before the target is called for connect,
 * send and close, after it for receive. Target calls are awaited through OnMainThread, so a
 * receive is back on the main thread before its engine-time wait begins. A failure of the target
 * leaves the coroutine at that co_await, so a failed receive skips its wait.
 */
#include "client/kernel/delayed_transport_protocol.h"

#include <utility>

#include "client/kernel/await.h"
#include "client/kernel/detail/main_thread_resume.h"

namespace tamrows::client {

DelayedTransportProtocol::DelayedTransportProtocol(std::int32_t sendDelay, std::int32_t recieveDelay,
                                                   std::shared_ptr<quarnel::zeph::ITransportBase> target, Delay delay)
    : target(std::move(target)), sendDelay(sendDelay), recieveDelay(recieveDelay), delay_(std::move(delay)) {
    if (!delay_) delay_ = &DelayedTransportProtocol::EngineTimeDelay;
}

std::shared_ptr<DelayedTransportProtocol> DelayedTransportProtocol::ForFakeRequestDelay(
    std::int32_t useFakeRequestDelay, std::shared_ptr<quarnel::zeph::ITransportBase> target, Delay delay) {
    // Integer division: 500 gives 100 before a send and 500 after a receive, while 4 gives 0 and
    // 4.
    return std::make_shared<DelayedTransportProtocol>(useFakeRequestDelay / 5, useFakeRequestDelay, std::move(target),
                                                      std::move(delay));
}

korv::Task<void> DelayedTransportProtocol::EngineTimeDelay(std::chrono::milliseconds delay) {
    // The cast precedes the division to keep the fraction: 250 ms becomes 0.25 seconds.
    co_await Await::GetAwaiter(static_cast<float>(delay.count()) / 1000.0f);
}

korv::Task<void> DelayedTransportProtocol::Connect() {
    co_await delay_(std::chrono::milliseconds(sendDelay));
    co_await detail::OnMainThread(target->Connect());
}

korv::Task<void> DelayedTransportProtocol::Send(std::shared_ptr<korv::SharedMessage> message) {
    co_await delay_(std::chrono::milliseconds(sendDelay));
    co_await detail::OnMainThread(target->Send(std::move(message)));
}

korv::Task<std::shared_ptr<korv::SharedMessage>> DelayedTransportProtocol::Receive(korv::CancellationToken cancellation) {
    auto message = co_await detail::OnMainThread(target->Receive(cancellation));
    co_await delay_(std::chrono::milliseconds(recieveDelay));
    co_return message;
}

korv::Task<void> DelayedTransportProtocol::Close() {
    co_await delay_(std::chrono::milliseconds(sendDelay));
    co_await detail::OnMainThread(target->Close());
}

}  // namespace tamrows::client
