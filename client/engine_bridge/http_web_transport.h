#pragma once

#include <memory>

#include "client/network/http/http_client.h"
#include "engine/web/web_transport.h"

namespace tamrows::client {

// The engine's web transport over the client's HttpClient: bodies stream between the engine's
// source and sink and the connection in pieces, each request can be cancelled alone, and trust is
// the client's network context's (its bundle, else the system's authorities; always verified).
// Requests carry no time-out of HttpClient's own: WebRequest times them. Start and Cancel: main
// thread; the done callbacks come from the network thread (or the context's dispatcher).
class HttpWebTransport final : public engine::web::WebTransport {
public:
    // Sends through `client`, which must not be null.
    explicit HttpWebTransport(std::shared_ptr<const quarnel::zeph::HttpClient> client);
    // Cancels every request still on its way; no done callback runs once this has returned.
    ~HttpWebTransport() override;
    HttpWebTransport(const HttpWebTransport&) = delete;
    HttpWebTransport& operator=(const HttpWebTransport&) = delete;

    // An address HttpClient refuses (not http or https) ends as a transport failure with its error.
    Id Start(engine::web::WebTransportRequest request, std::shared_ptr<engine::web::WebBodySource> body,
             std::shared_ptr<engine::web::WebAnswerSink> answer, Done done) override;
    // The request's done callback is not called after this returns.
    void Cancel(Id id) override;

    struct Shared;

private:
    std::shared_ptr<const quarnel::zeph::HttpClient> client_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace tamrows::client
