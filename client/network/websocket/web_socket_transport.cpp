#include "client/network/websocket/web_socket_transport.h"

#include <atomic>
#include <deque>
#include <utility>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/websocket/error.hpp>

#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/serialization_manager.h"
#include "client/network/websocket/detail/network_io.h"
#include "client/network/websocket/detail/socket_session.h"
#include "client/network/websocket/failed_task.h"
#include "client/network/websocket/web_socket_exception.h"

namespace quarnel::zeph {
namespace {

namespace asio = boost::asio;
using boost::system::error_code;

constexpr const char* TRANSPORT_NAME = "WebSocketTransport";
constexpr const char* SUBPROTOCOL_FORMAT_ERROR = "SubProtocol format is unexpected. Expected 'compressor-serializer'.";

WebSocketException NotOpen() {
    return WebSocketException(WebSocketError::ConnectionClosedPrematurely,
                              "The WebSocket is not connected; its state must be Open.");
}

// The WebSocket failure for a broken read or write.
WebSocketException ConnectionError(const error_code& error) {
    if (error == boost::beast::websocket::error::closed) {
        return WebSocketException(WebSocketError::ConnectionClosedPrematurely,
                                  "The remote party closed the WebSocket connection.");
    }
    if (error == asio::error::eof || error == asio::error::connection_reset || error == asio::error::broken_pipe ||
        error == asio::error::operation_aborted || error == boost::beast::error::timeout ||
        error == asio::error::not_connected || error == asio::error::bad_descriptor) {
        return WebSocketException(
            WebSocketError::ConnectionClosedPrematurely,
            "The remote party closed the WebSocket connection without completing the close handshake: " +
                error.message());
    }
    return WebSocketException(WebSocketError::Faulted, "The WebSocket connection failed: " + error.message());
}

std::vector<std::string> SplitSubProtocol(const std::string& accepted) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= accepted.size()) {
        auto end = accepted.find('-', start);
        if (end == std::string::npos) end = accepted.size();
        if (end > start) pieces.push_back(accepted.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

struct WebSocketTransport::Impl : std::enable_shared_from_this<Impl> {
    Impl(std::shared_ptr<NetworkContext> networkContext, Uri address)
        : context(std::move(networkContext)), executor(detail::LoopExecutorOf(*context)), uri(std::move(address)) {}

    std::shared_ptr<NetworkContext> context;
    // Every operation of the connection runs on the network thread, one at a time.
    detail::LoopExecutor executor;
    Uri uri;
    CompressorManager compressors;
    SerializationManager serializers;
    // Written on the network thread before the state turns Open, read by callers after they saw Open.
    std::shared_ptr<ICompressor> compressor = CompressorManager::Default();
    std::shared_ptr<ISerializer> serializer = SerializationManager::Default();
    std::string compressorName{CompressorManager::NONE};
    std::vector<std::string> protocols;
    std::atomic<bool> disposed{false};
    std::atomic<ETransportState> state{ETransportState::None};
    std::atomic<std::int64_t> keepAliveMs{KeepAlive.count()};

    // Network thread only.
    std::shared_ptr<detail::ISocketSession> session;
    std::deque<std::pair<std::shared_ptr<const Bytes>, korv::TaskCompletionSource<void>>> writes;
    bool writing = false;
    bool reading = false;
    boost::beast::flat_buffer readBuffer;

    template <class T, class E>
    void Fail(const korv::TaskCompletionSource<T>& done, E&& error) {
        FailWith(done, std::make_exception_ptr(std::forward<E>(error)));
    }
    template <class T>
    void FailWith(const korv::TaskCompletionSource<T>& done, std::exception_ptr error) {
        context->Resume([done, error] { done.SetException(error); });
    }
    void Succeed(const korv::TaskCompletionSource<void>& done) {
        context->Resume([done] { done.SetResult(); });
    }

    // The connection broke: free the socket; the transport is finished.
    void Broken() {
        state.store(ETransportState::Closed);
        if (session) session->Abort();
    }

    void Open(korv::TaskCompletionSource<void> done) {
        if (session) session->Abort();
        auto current = detail::MakeSocketSession(*context, executor, uri);
        session = current;
        auto finished = std::make_shared<bool>(false);
        auto timedOut = std::make_shared<bool>(false);
        auto self = shared_from_this();
        auto timer = context->Timers().Start(ConnectTimeOut, [self, current, finished, timedOut] {
            asio::post(self->executor, [current, finished, timedOut] {
                if (*finished) return;
                *timedOut = true;
                current->Abort();
            });
        });
        current->AsyncOpen(
            uri, protocols, std::chrono::milliseconds(keepAliveMs.load()),
            [self, current, finished, timedOut, timer, done](const error_code& error, std::string accepted) {
                *finished = true;
                timer->Cancel();
                auto failed = [&](std::exception_ptr failure) {
                    current->Abort();
                    if (self->session == current) self->session.reset();
                    if (!self->disposed.load()) self->state.store(ETransportState::None);
                    self->FailWith(done, std::move(failure));
                };
                if (error || self->disposed.load()) {
                    std::string reason = *timedOut ? "The connection was not established within " +
                                                         std::to_string(ConnectTimeOut.count()) + " ms."
                                                   : "Unable to connect to the remote server: " + error.message();
                    return failed(std::make_exception_ptr(WebSocketException(WebSocketError::Faulted, reason)));
                }
                try {
                    self->ApplySubProtocol(accepted);
                } catch (...) {
                    return failed(std::current_exception());
                }
                self->state.store(ETransportState::Open);
                self->Succeed(done);
            });
    }

    void ApplySubProtocol(const std::string& accepted) {
        if (accepted.empty()) return;
        auto pieces = SplitSubProtocol(accepted);
        if (pieces.size() != 2) throw std::runtime_error(SUBPROTOCOL_FORMAT_ERROR);
        auto chosenCompressor = compressors.GetCompressor(pieces[0]);
        serializer = serializers.GetSerializer(pieces[1]);
        compressor = std::move(chosenCompressor);
        compressorName = pieces[0];
    }

    void WriteNext() {
        if (writes.empty()) {
            writing = false;
            return;
        }
        writing = true;
        if (!session) {
            auto done = writes.front().second;
            writes.pop_front();
            Fail(done, NotOpen());
            return WriteNext();
        }
        session->AsyncWrite(writes.front().first, [self = shared_from_this()](const error_code& error) {
            auto done = self->writes.front().second;
            self->writes.pop_front();
            if (error) {
                self->Broken();
                self->Fail(done, ConnectionError(error));
            } else {
                self->Succeed(done);
            }
            self->WriteNext();
        });
    }

    void ReadNext(korv::TaskCompletionSource<network::ReceiveResult> done) {
        if (!session) {
            reading = false;
            return Fail(done, NotOpen());
        }
        session->AsyncReadSome(readBuffer, MAX_POOL_BUFFER_SIZE,
                               [self = shared_from_this(), done](const error_code& error, bool messageDone) {
                                   if (error) {
                                       self->reading = false;
                                       self->Broken();
                                       return self->Fail(done, ConnectionError(error));
                                   }
                                   if (!messageDone) return self->ReadNext(done);
                                   self->reading = false;
                                   self->Deliver(done);
                               });
    }

    void Deliver(const korv::TaskCompletionSource<network::ReceiveResult>& done) {
        try {
            auto data = readBuffer.cdata();
            auto bytes = compressor->Decompress(ByteSpan(static_cast<const std::uint8_t*>(data.data()), data.size()));
            readBuffer.clear();
            auto result = std::make_shared<network::ReceiveResult>(std::move(bytes));
            context->Resume([done, result] { done.SetResult(std::move(*result)); });
        } catch (...) {
            readBuffer.clear();
            FailWith(done, std::current_exception());
        }
    }

    void Close(korv::TaskCompletionSource<void> done) {
        if (state.load() != ETransportState::Open || !session) return Succeed(done);
        state.store(ETransportState::Closing);
        auto current = session;
        auto finished = std::make_shared<bool>(false);
        auto self = shared_from_this();
        auto timer = context->Timers().Start(ConnectTimeOut, [self, current, finished] {
            asio::post(self->executor, [current, finished] {
                if (!*finished) current->Abort();
            });
        });
        current->AsyncClose([self, current, finished, timer, done](const error_code& error) {
            *finished = true;
            timer->Cancel();
            if (error) current->Abort();
            self->state.store(ETransportState::Closed);
            self->Succeed(done);
        });
    }
};

WebSocketTransport::WebSocketTransport(const std::string& serverUri, const std::optional<TransportOptions>& options,
                                       std::shared_ptr<NetworkContext> context)
    : impl_(std::make_shared<Impl>(context ? std::move(context) : NetworkContext::Default(), Uri::Parse(serverUri))) {
    if (impl_->uri.Scheme != "ws" && impl_->uri.Scheme != "wss") {
        throw korv::FormatException("Invalid URI: " + serverUri);
    }
    TransportOptions chosen = options.value_or(TransportOptions{});
    for (const auto& compressorName : impl_->compressors.GetSupportedCompressionAlgorithms(chosen.CompressorType)) {
        for (const auto& serializerName : impl_->serializers.GetSupportedSerializerAlgorithms(chosen.SerializerType)) {
            impl_->protocols.push_back(compressorName + "-" + serializerName);
        }
    }
}

WebSocketTransport::~WebSocketTransport() { Shutdown(); }

ETransportState WebSocketTransport::State() { return impl_->state.load(); }

korv::Task<void> WebSocketTransport::Connect(CancellationToken token) {
    if (impl_->disposed.load()) return korv::Task<void>::FromException(std::make_exception_ptr(ObjectDisposedException(TRANSPORT_NAME)));
    if (token.IsCancellationRequested()) return CanceledTask<void>(token);
    korv::TaskCompletionSource<void> done;
    impl_->state.store(ETransportState::Connecting);
    asio::dispatch(impl_->executor, [impl = impl_, done] { impl->Open(done); });
    return done.GetTask();
}

korv::Task<void> WebSocketTransport::Send(ByteSpan data, CancellationToken) {
    try {
        if (impl_->disposed.load()) throw ObjectDisposedException(TRANSPORT_NAME);
        if (impl_->state.load() != ETransportState::Open) throw NotOpen();
        auto bytes = std::make_shared<const Bytes>(impl_->compressor->Compress(data));
        korv::TaskCompletionSource<void> done;
        asio::dispatch(impl_->executor, [impl = impl_, bytes = std::move(bytes), done] {
            impl->writes.emplace_back(bytes, done);
            if (!impl->writing) impl->WriteNext();
        });
        return done.GetTask();
    } catch (...) {
        return korv::Task<void>::FromException(std::current_exception());
    }
}

korv::Task<network::ReceiveResult> WebSocketTransport::Receive(CancellationToken) {
    if (impl_->disposed.load()) return FailedTask<network::ReceiveResult>(std::make_exception_ptr(ObjectDisposedException(TRANSPORT_NAME)));
    if (impl_->state.load() != ETransportState::Open) return FailedTask<network::ReceiveResult>(std::make_exception_ptr(NotOpen()));
    korv::TaskCompletionSource<network::ReceiveResult> done;
    asio::dispatch(impl_->executor, [impl = impl_, done] {
        if (impl->reading) {
            return impl->Fail(done, korv::InvalidOperationException("A receive operation is already in progress."));
        }
        impl->reading = true;
        impl->readBuffer.clear();
        impl->ReadNext(done);
    });
    return done.GetTask();
}

korv::Task<void> WebSocketTransport::Receive(std::shared_ptr<std::ostream> destination, CancellationToken token) {
    auto result = co_await Receive(token);
    const auto& data = *result.Data();
    destination->write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

korv::Task<void> WebSocketTransport::Disconnect(CancellationToken) {
    if (impl_->disposed.load()) return korv::Task<void>::Completed();
    korv::TaskCompletionSource<void> done;
    asio::dispatch(impl_->executor, [impl = impl_, done] { impl->Close(done); });
    return done.GetTask();
}

void WebSocketTransport::Shutdown() {
    if (impl_->disposed.exchange(true)) return;
    impl_->state.store(ETransportState::Closed);
    asio::dispatch(impl_->executor, [impl = impl_] {
        if (impl->session) impl->session->Abort();
    });
}

std::chrono::milliseconds WebSocketTransport::KeepAliveTimeout() const {
    return std::chrono::milliseconds(impl_->keepAliveMs.load());
}

void WebSocketTransport::SetKeepAliveTimeout(std::chrono::milliseconds timeout) { impl_->keepAliveMs.store(timeout.count()); }

const std::vector<std::string>& WebSocketTransport::Protocols() const { return impl_->protocols; }

std::string WebSocketTransport::CompressorName() const {
    if (impl_->state.load() != ETransportState::Open) return std::string(CompressorManager::NONE);
    return impl_->compressorName;
}

std::shared_ptr<IClientTransport> ClientTransportFactory::CreateTransport(ETransportProtocol protocol,
                                                                          const std::string& serverUri,
                                                                          const std::optional<TransportOptions>& options,
                                                                          std::shared_ptr<NetworkContext> context) {
    if (protocol != ETransportProtocol::WebSocket) {
        throw korv::ArgumentException("protocol", "The value of argument 'protocol' (" +
                                                      std::to_string(static_cast<std::int32_t>(protocol)) +
                                                      ") is invalid for Enum type 'ETransportProtocol'.");
    }
    return std::make_shared<WebSocketTransport>(serverUri, options, std::move(context));
}

}  // namespace quarnel::zeph
