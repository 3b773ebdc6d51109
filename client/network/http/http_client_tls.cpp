/*
 * Starts an HTTP exchange over a TLS stream by passing its arguments on to the shared exchange
 * template.
 */
#include "client/network/http/detail/http_exchange.h"

namespace quarnel::zeph::detail {

void StartTlsExchange(std::shared_ptr<NetworkContext> context, std::shared_ptr<HttpClient::InFlight> inFlight, Uri uri,
                      HttpRequest request, korv::TaskCompletionSource<HttpResponse> done) {
    // Taken before the call, because the arguments below move `context` away in no fixed order.
    auto& tls = context->Internals().tls;
    StartExchange<TlsStream>(std::move(context), std::move(inFlight), std::move(uri), std::move(request), std::move(done), tls);
}

}  // namespace quarnel::zeph::detail
