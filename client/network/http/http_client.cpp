/*
 * Checks a request's address and hands it to the TLS or plain exchange, whose outcome completes
 * the returned task. Exchanges register in the shared InFlight list, which is how Abort and the
 * destructor reach them. HttpTransfer gives one request its own cancel: the exchange binds a
 * callback, and a mutex settles whether Cancel or Bind came first.
 */
#include "client/network/http/http_client.h"

#include <algorithm>
#include <cctype>

#include "client/network/http/detail/http_in_flight.h"
#include "client/network/websocket/failed_task.h"
#include "client/network/websocket/uri.h"

namespace quarnel::zeph {
namespace {

bool SameName(std::string_view left, std::string_view right) {
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               // tolower on a negative char is undefined, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

void HttpTransfer::Cancel() {
    std::function<void()> cancel;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        cancel = std::exchange(cancel_, nullptr);
    }
    // Called after the lock is released: the callback may run Finish at once on the strand, and
    // Unbind would take the same mutex again.
    if (cancel) cancel();
}

bool HttpTransfer::Bind(std::function<void()> cancel) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    cancel_ = std::move(cancel);
    return true;
}

void HttpTransfer::Unbind() {
    std::lock_guard lock(mutex_);
    cancel_ = nullptr;
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : Headers) {
        if (SameName(key, name)) return value;
    }
    return std::nullopt;
}

HttpClient::HttpClient(std::shared_ptr<NetworkContext> context)
    : context_(context ? std::move(context) : NetworkContext::Default()), inFlight_(std::make_shared<InFlight>()) {}

HttpClient::~HttpClient() { Abort(); }

void HttpClient::Abort() const { inFlight_->CancelAll(); }

korv::Task<HttpResponse> HttpClient::Send(HttpRequest request) const {
    try {
        Uri uri = Uri::Parse(request.Url);
        if (uri.Scheme != "http" && uri.Scheme != "https") throw korv::FormatException("Invalid URI: " + request.Url);
        korv::TaskCompletionSource<HttpResponse> done;
        if (uri.IsSecure()) {
            detail::StartTlsExchange(context_, inFlight_, std::move(uri), std::move(request), done);
        } else {
            detail::StartPlainExchange(context_, inFlight_, std::move(uri), std::move(request), done);
        }
        return done.GetTask();
    } catch (...) {
        // A bad address or a failed start reaches the caller through the task, not as a throw from
        // Send.
        return FailedTask<HttpResponse>(std::current_exception());
    }
}

}  // namespace quarnel::zeph
