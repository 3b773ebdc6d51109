#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "client/network/http/http_client.h"
#include "client/network/websocket/uri.h"

namespace quarnel::zeph {

// The requests of a client that have not finished. Exchanges hold it (not the client), so it never
// keeps the context alive and outlives a client whose requests are still winding down.
struct HttpClient::InFlight {
    // What a client can do to a request it has started.
    class ExchangeBase {
    public:
        virtual ~ExchangeBase() = default;
        // Closes the connection and completes the request with AbortedError. Any thread.
        virtual void Cancel() = 0;
    };

    std::mutex mutex;
    std::vector<std::weak_ptr<ExchangeBase>> exchanges;

    void Add(const std::shared_ptr<ExchangeBase>& exchange) {
        std::lock_guard lock(mutex);
        exchanges.push_back(exchange);
    }
    void Remove(const ExchangeBase* exchange) {
        std::lock_guard lock(mutex);
        std::erase_if(exchanges, [exchange](const auto& entry) {
            auto live = entry.lock();
            return !live || live.get() == exchange;
        });
    }
    void CancelAll() {
        std::vector<std::weak_ptr<ExchangeBase>> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(exchanges);
        }
        for (const auto& entry : taken) {
            if (auto live = entry.lock()) live->Cancel();
        }
    }
};

namespace detail {

// Starts a request over plain TCP (http_client_plain.cpp) or TLS (http_client_tls.cpp); its
// outcome completes `done` on the context's resume dispatcher.
void StartPlainExchange(std::shared_ptr<NetworkContext> context, std::shared_ptr<HttpClient::InFlight> inFlight, Uri uri,
                        HttpRequest request, korv::TaskCompletionSource<HttpResponse> done);
void StartTlsExchange(std::shared_ptr<NetworkContext> context, std::shared_ptr<HttpClient::InFlight> inFlight, Uri uri,
                      HttpRequest request, korv::TaskCompletionSource<HttpResponse> done);

}  // namespace detail
}  // namespace quarnel::zeph
