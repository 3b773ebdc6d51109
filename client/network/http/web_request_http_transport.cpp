/*
 * Turns a message stream into request and answer pairs over two queues of compressed frames. Send
 * only fills the outgoing queue; the traffic is driven by Receive, which takes a waiting answer
 * message or else runs one batch cycle that posts queued frames and stores the answer. A cycle
 * that finds nothing to send parks on a signal, which Send, Clear and StopSender complete. Connect
 * must come first, since it creates the sender without which a cycle ends with no request.
 */
#include "client/network/http/web_request_http_transport.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "client/network/contract/brotli_compressor.h"
#include "client/network/http/web_request_http_sender.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {

// Shared with the running Receive coroutines, so the queues and the mutex stay valid until they
// end, even if the transport is destroyed first.
struct WebRequestHttpTransport::Impl {
    std::shared_ptr<NetworkContext> context;
    std::string gameUrl;
    BrotliCompressor compressor;
    std::atomic<ETransportState> state{ETransportState::None};
    std::atomic<std::int64_t> keepAliveMs{30000};

    // Guards the sender pointer, both queues and outgoingSignal; it is not held across a co_await.
    std::mutex mutex;
    std::shared_ptr<WebRequestHttpSender> sender;
    std::deque<Bytes> outgoing;
    std::deque<Bytes> incoming;
    // The batch cycle waiting for the first queued message.
    std::optional<korv::TaskCompletionSource<void>> outgoingSignal;

    void WakeWaiter() {
        std::optional<korv::TaskCompletionSource<void>> waiter;
        {
            std::lock_guard lock(mutex);
            // The signal is taken out under the lock, so it is completed once, and completed after
            // the lock is released, because the resumed cycle locks the same mutex. With nobody
            // waiting this does nothing.
            waiter = std::exchange(outgoingSignal, std::nullopt);
        }
        if (waiter) waiter->SetResult();
    }

    // Ends the batch in flight (its receive fails) and the wait for messages, and drops the sender.
    void StopSender() {
        std::shared_ptr<WebRequestHttpSender> stopped;
        {
            std::lock_guard lock(mutex);
            // The pointer is cleared before the waiter is woken, so a resumed cycle finds no
            // sender and ends without a request.
            stopped = std::exchange(sender, nullptr);
        }
        if (stopped) stopped->Shutdown();
        WakeWaiter();
    }

    void Clear() {
        {
            std::lock_guard lock(mutex);
            outgoing.clear();
            incoming.clear();
        }
        // A cycle waiting for messages ends without a request.
        WakeWaiter();
    }
};

namespace {

korv::Task<void> RunBatchCycle(std::shared_ptr<WebRequestHttpTransport::Impl> impl, CancellationToken token) {
    std::optional<korv::Task<void>> signal;
    {
        // The emptiness test and the creation of the signal share one lock. Otherwise a Send
        // between the two could queue its frame and wake nobody, leaving the cycle asleep with
        // work waiting.
        std::lock_guard lock(impl->mutex);
        if (impl->outgoing.empty()) {
            impl->outgoingSignal.emplace();
            signal = impl->outgoingSignal->GetTask();
        }
    }
    if (signal) co_await *signal;
    // Tested before the queue is touched, so a cancelled cycle leaves the queued messages for the
    // next one.
    if (token.IsCancellationRequested()) co_return;

    std::vector<Bytes> batch;
    std::shared_ptr<WebRequestHttpSender> sender;
    {
        std::lock_guard lock(impl->mutex);
        // With 23 messages queued, three successive cycles take 10, 10 and 3, in the order they
        // were sent.
        while (!impl->outgoing.empty() && batch.size() < static_cast<std::size_t>(WebRequestHttpTransport::BatchSize)) {
            batch.push_back(std::move(impl->outgoing.front()));
            impl->outgoing.pop_front();
        }
        // The cycle's own reference keeps the sender alive during the post, even if Disconnect
        // drops the transport's.
        sender = impl->sender;
    }
    // The batch is empty when Clear woke the cycle; the sender is null after Disconnect or
    // Shutdown.
    if (batch.empty() || !sender) co_return;

    auto answer = co_await sender->PostRequest(impl->gameUrl, std::move(batch), token);
    std::lock_guard lock(impl->mutex);
    for (auto& part : answer) impl->incoming.push_back(std::move(part));
}

korv::Task<network::ReceiveResult> ReceiveNext(std::shared_ptr<WebRequestHttpTransport::Impl> impl,
                                               CancellationToken token) {
    bool empty;
    {
        std::lock_guard lock(impl->mutex);
        empty = impl->incoming.empty();
    }
    // A request is made only when no answer message is left: an answer with three messages serves
    // three calls, and the fourth starts a new cycle.
    if (empty) co_await RunBatchCycle(impl, token);
    Bytes part;
    {
        std::lock_guard lock(impl->mutex);
        // Still empty when the cycle ended without a request or the answer held no parts.
        if (impl->incoming.empty()) {
            throw korv::InvalidOperationException("Request should be sent before receiving a response.");
        }
        part = std::move(impl->incoming.front());
        impl->incoming.pop_front();
    }
    co_return network::ReceiveResult(impl->compressor.Decompress(part));
}

}  // namespace

WebRequestHttpTransport::WebRequestHttpTransport(const std::string& endpoint, std::shared_ptr<NetworkContext> context)
    : impl_(std::make_shared<Impl>()) {
    impl_->context = context ? std::move(context) : NetworkContext::Default();
    impl_->gameUrl = endpoint + "/api/v1/game";
}

WebRequestHttpTransport::~WebRequestHttpTransport() { impl_->StopSender(); }

ETransportState WebRequestHttpTransport::State() { return impl_->state.load(); }

korv::Task<void> WebRequestHttpTransport::Connect(CancellationToken) {
    impl_->state.store(ETransportState::Connecting);
    impl_->Clear();
    // The time-out is fixed here for the sender's whole life and rounded down to whole seconds:
    // 2500 ms becomes 2 s. A later SetKeepAliveTimeout counts from the next Connect.
    auto sender = std::make_shared<WebRequestHttpSender>(
        static_cast<std::int32_t>(impl_->keepAliveMs.load() / 1000), impl_->context);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->sender = std::move(sender);
    }
    impl_->state.store(ETransportState::Open);
    return korv::Task<void>::Completed();
}

korv::Task<void> WebRequestHttpTransport::Send(ByteSpan data, CancellationToken) {
    try {
        auto frame = impl_->compressor.Compress(data);
        {
            std::lock_guard lock(impl_->mutex);
            impl_->outgoing.push_back(std::move(frame));
        }
        // The frame is queued before the wake-up so the resumed cycle finds it, and the lock is
        // released first because WakeWaiter takes it again.
        impl_->WakeWaiter();
        return korv::Task<void>::Completed();
    } catch (...) {
        // A compression failure reaches the caller through the returned task, like other transport
        // errors, not as an exception from the call itself.
        return korv::Task<void>::FromException(std::current_exception());
    }
}

korv::Task<network::ReceiveResult> WebRequestHttpTransport::Receive(CancellationToken token) {
    return ReceiveNext(impl_, token);
}

korv::Task<void> WebRequestHttpTransport::Receive(std::shared_ptr<std::ostream>, CancellationToken) {
    return korv::Task<void>::Completed();
}

korv::Task<void> WebRequestHttpTransport::Disconnect(CancellationToken) {
    {
        std::lock_guard lock(impl_->mutex);
        // Dropped before Clear wakes a waiting cycle, which then finds neither sender nor
        // messages. Unlike Shutdown, this does not abort a post that holds its own reference.
        impl_->sender.reset();
    }
    impl_->state.store(ETransportState::Closing);
    impl_->Clear();
    impl_->state.store(ETransportState::Closed);
    return korv::Task<void>::Completed();
}

void WebRequestHttpTransport::Shutdown() {
    // Set first, so code resumed by StopSender already sees the transport as closed. The queues
    // are left as they are until Connect or Disconnect clears them.
    impl_->state.store(ETransportState::Closed);
    impl_->StopSender();
}

std::chrono::milliseconds WebRequestHttpTransport::KeepAliveTimeout() const {
    return std::chrono::milliseconds(impl_->keepAliveMs.load());
}

void WebRequestHttpTransport::SetKeepAliveTimeout(std::chrono::milliseconds timeout) {
    impl_->keepAliveMs.store(timeout.count());
}

const std::string& WebRequestHttpTransport::GameUrl() const { return impl_->gameUrl; }

}  // namespace quarnel::zeph
