/*
 * Carries a request through a chain of asynchronous steps: resolve, connect, TLS handshake when
 * the stream is a TlsStream, request header, body pieces, then the answer. A step's completion
 * handler starts the next one or hands its error to Finish, which settles the outcome once and
 * passes the response to the context's Resume. StartExchange builds the resolver and the stream on
 * one strand and runs Start there, so the handlers share flags, buffers and counters without a
 * lock. Cancel and the time-out come from outside and move onto that strand before they touch
 * anything.
 */
#pragma once

// One request's exchange over one kind of stream. Its composed operations are what make it heavy
// to compile, so each stream type's exchange is made in a source of its own
// (http_client_plain.cpp, http_client_tls.cpp).

#include <openssl/ssl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "client/network/http/detail/http_answer.h"
#include "client/network/http/detail/http_in_flight.h"
#include "client/network/websocket/detail/network_io.h"

namespace quarnel::zeph::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;
// The streams run on a plain socket: the exchange keeps its own time-out (the context's timers), so
// Beast's timed stream and its extra layer of operations are not needed.
using TlsStream = beast::ssl_stream<tcp::socket>;

// A body held in memory, read like any other source.
class MemoryBody final : public HttpBodySource {
public:
    explicit MemoryBody(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    // at_ never passes the end of bytes_, so the subtraction cannot wrap. With 100 bytes and a
    // size of 64, the calls return 64, then 36, then 0 for the end.
    std::size_t Read(char* into, std::size_t size, std::string&) override {
        std::size_t count = std::min(size, bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, count, into);
        at_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// One request on its own connection and strand. Only its pending operations own it: the time-out
// callback and the client's list refer to it weakly, so a finished or aborted exchange is freed
// with everything it holds (the context included).
template <class Stream>
class Exchange final : public HttpClient::InFlight::ExchangeBase, public std::enable_shared_from_this<Exchange<Stream>> {
public:
    // args build the stream; StartExchange puts the strand first among them, so the stream's
    // handlers run on the same strand as the resolver's.
    template <class... Args>
    Exchange(std::shared_ptr<NetworkContext> context, std::shared_ptr<HttpClient::InFlight> inFlight,
             Strand strand, Uri uri, HttpRequest request, korv::TaskCompletionSource<HttpResponse> done,
             Args&&... args)
        : context_(std::move(context)), inFlight_(std::move(inFlight)), strand_(strand), resolver_(strand),
          stream_(std::forward<Args>(args)...), uri_(std::move(uri)), request_(std::move(request)),
          done_(std::move(done)) {}

    // Finish is called directly rather than left to a failing operation, because a cancel can
    // arrive before Start, when nothing is pending.
    void Cancel() override {
        asio::dispatch(strand_, [self = this->shared_from_this()] {
            self->aborted_ = true;
            self->Finish(asio::error::operation_aborted);
        });
    }

    void Start() {
        auto self = this->shared_from_this();
        // A Cancel that reached the strand first has already run Finish, so there is nothing left
        // to start.
        if (aborted_) return;
        // The transfer belongs to the request this exchange holds, so a strong reference in its
        // callback would be a cycle that lasts until Unbind.
        std::weak_ptr<Exchange> weak = self;
        if (request_.Transfer && !request_.Transfer->Bind([weak] {
                if (auto exchange = weak.lock()) exchange->Cancel();
            })) {
            aborted_ = true;
            return Finish(asio::error::operation_aborted);
        }
        if (request_.Timeout.count() > 0) timer_ = context_->Timers().Start(request_.Timeout, [weak] {
            auto exchange = weak.lock();
            if (!exchange) return;
            // Only marks and closes: the pending or next operation then fails and its handler
            // calls Finish, which reports TimeoutError because timedOut_ is set. The post lets a
            // step already running on the strand end first.
            asio::post(exchange->strand_, [exchange] {
                if (exchange->finished_) return;
                exchange->timedOut_ = true;
                exchange->Abort();
            });
        });
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            // Sends the host name in the handshake (SNI), so a server with several sites can pick
            // the matching certificate. This and the verification settings have to be in place
            // before Secure starts the handshake.
            if (!SSL_set_tlsext_host_name(stream_.native_handle(), uri_.Host.c_str())) {
                return Finish(error_code(asio::error::invalid_argument));
            }
            stream_.set_verify_mode(asio::ssl::verify_peer);
            stream_.set_verify_callback(asio::ssl::host_name_verification(uri_.Host));
        }
        resolver_.async_resolve(uri_.Host, std::to_string(uri_.Port),
                                [self](const error_code& error, tcp::resolver::results_type results) {
                                    if (error || self->timedOut_ || self->aborted_) {
                                        // The step may have succeeded although the exchange was
                                        // stopped meanwhile. Finish then needs a code only to end;
                                        // the text comes from aborted_ or timedOut_.
                                        return self->Finish(error ? error : asio::error::timed_out);
                                    }
                                    asio::async_connect(
                                        beast::get_lowest_layer(self->stream_), results, [self](const error_code& error, const tcp::endpoint&) {
                                            if (error || self->timedOut_ || self->aborted_) {
                                                return self->Finish(error ? error : asio::error::timed_out);
                                            }
                                            self->Secure();
                                        });
                                });
    }

private:
    // A step that completed after the time-out aborted the exchange must not go on: connecting
    // would open a new socket.
    void Secure() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            stream_.async_handshake(asio::ssl::stream_base::client, [self = this->shared_from_this()](const error_code& error) {
                if (error) return self->Finish(error);
                self->Write();
            });
        } else {
            Write();
        }
    }

    void Write() {
        message_.method_string(request_.Method);
        message_.target(uri_.Target);
        message_.version(11);
        message_.set(http::field::host, uri_.Authority());
        message_.set(http::field::connection, "close");
        for (const auto& [name, value] : request_.Headers) message_.insert(name, value);
        if (!request_.BodySource) request_.BodySource = std::make_shared<MemoryBody>(std::move(request_.Body));
        remaining_ = request_.BodySource->Size();
        // A GET without a body carries no Content-Length, while a POST with an empty body sends
        // Content-Length: 0, so the server knows that no body follows.
        if (message_.method() != http::verb::get || remaining_ > 0) message_.content_length(remaining_);
        // The serializer refers to message_, so both are members and stay alive until the header
        // is written. The message type has an empty body; WriteBody sends the real one.
        serializer_.emplace(message_);
        http::async_write_header(stream_, *serializer_, [self = this->shared_from_this()](const error_code& error, std::size_t) {
            if (error) return self->Finish(error);
            self->WriteBody();
        });
    }

    // Sends the body one piece at a time, then reads the answer.
    void WriteBody() {
        if (remaining_ == 0) return ReadAnswer();
        // With BodyChunk at 65536, a 150000-byte body from a source that fills each piece goes out
        // as 65536, 65536 and 18928 bytes. Capping at remaining_ also keeps the later subtraction
        // from wrapping.
        chunk_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, HttpClient::BodyChunk)));
        std::string error;
        std::size_t count = request_.BodySource->Read(chunk_.data(), chunk_.size(), error);
        // Zero with bytes still owed would leave Content-Length unmet, and a count above the
        // buffer would send memory past chunk_.
        if (count == 0 || count > chunk_.size()) {
            bodyError_ = !error.empty() ? error : "The request's body ended " + std::to_string(remaining_) + " bytes early";
            return Finish(asio::error::invalid_argument);
        }
        asio::async_write(stream_, asio::buffer(chunk_.data(), count),
                          [self = this->shared_from_this()](const error_code& error, std::size_t written) {
                              if (error) return self->Finish(error);
                              self->remaining_ -= written;
                              if (self->request_.Transfer) self->request_.Transfer->AddSent(written);
                              self->WriteBody();
                          });
    }

    void ReadAnswer() {
        // From here Finish lets AnswerOutcome judge the result, even when the connection fails
        // before a header arrives.
        reading_ = true;
        HttpAnswerSink& sink = request_.AnswerSink ? *request_.AnswerSink : static_cast<HttpAnswerSink&>(memory_);
        PrepareAnswer(parser_, sink, request_.Transfer.get());
        detail::ReadAnswer(stream_, buffer_, parser_, [self = this->shared_from_this()](const error_code& error) { self->Finish(error); });
    }

    void Abort() {
        error_code ignored;
        resolver_.cancel();
        beast::get_lowest_layer(stream_).close(ignored);
    }

    void Finish(error_code error) {
        // Closing the connection makes pending handlers come back with errors, and those late
        // calls end here, so done_ is completed once.
        if (finished_) return;
        if (timedOut_ && !error) error = asio::error::timed_out;
        finished_ = true;
        if (auto timer = std::exchange(timer_, nullptr)) timer->Cancel();
        if (request_.Transfer) request_.Transfer->Unbind();
        inFlight_->Remove(this);
        auto done = done_;
        auto response = std::make_shared<HttpResponse>();
        // Checked first, since an operation broken by our own close reports an ordinary connection
        // error that would hide the reason.
        if (aborted_ || timedOut_) {
            response->Error = aborted_ ? std::string(HttpClient::AbortedError) : std::string(HttpClient::TimeoutError);
        } else if (!bodyError_.empty()) {
            response->BodyFailed = true;
            response->Error = std::move(bodyError_);
        } else if (reading_ || parser_.is_header_done()) {
            *response = AnswerOutcome(error, parser_, request_.AnswerSink ? nullptr : &memory_);
        } else if (error) {
            response->Error = "Cannot connect to destination host: " + error.message();
        }
        Abort();
        context_->Resume([done, response] { done.SetResult(std::move(*response)); });
    }

    std::shared_ptr<NetworkContext> context_;
    std::shared_ptr<HttpClient::InFlight> inFlight_;
    Strand strand_;
    tcp::resolver resolver_;
    Stream stream_;
    Uri uri_;
    HttpRequest request_;
    korv::TaskCompletionSource<HttpResponse> done_;
    std::shared_ptr<ITimer> timer_;
    http::request<http::empty_body> message_;
    std::optional<http::request_serializer<http::empty_body>> serializer_;
    std::uint64_t remaining_ = 0;
    std::vector<char> chunk_;
    std::string bodyError_;
    beast::flat_buffer buffer_;
    MemoryAnswer memory_;
    AnswerParser parser_;
    bool reading_ = false;
    bool finished_ = false;
    bool timedOut_ = false;
    bool aborted_ = false;
};

// Registers the exchange with its client and starts it on its strand.
template <class Stream, class... Args>
void StartExchange(std::shared_ptr<NetworkContext> context, std::shared_ptr<HttpClient::InFlight> inFlight, Uri uri,
                   HttpRequest request, korv::TaskCompletionSource<HttpResponse> done, Args&&... args) {
    auto strand = MakeStrand(*context);
    auto exchange = std::make_shared<Exchange<Stream>>(context, inFlight, strand, std::move(uri), std::move(request),
                                                       std::move(done), strand, std::forward<Args>(args)...);
    // Added before Start so that an Abort in between reaches it and Finish's Remove finds the
    // entry. The list holds it weakly; the lambda below keeps it alive until Start's operations
    // take over.
    inFlight->Add(exchange);
    asio::dispatch(strand, [exchange] { exchange->Start(); });
}

}  // namespace quarnel::zeph::detail
