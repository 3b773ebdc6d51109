/*
 * Sends engine web requests through an HTTP client and reports each result to the request's done
 * callback. Start wraps the engine's body and answer streams, records the transfer under a new id
 * and launches Carry, which turns the response or an exception into an engine answer for
 * Shared::Finish. Finish, Cancel and the destructor all take entries out of the same map under one
 * lock, and whichever removes an entry first settles how that request ends. Each pending request
 * shares ownership of that state, so a late result still finds a valid mutex after the transport
 * is gone.
 */
#include "client/engine_bridge/http_web_transport.h"

#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "shared/framework/core/task.h"

namespace tamrows::client {

namespace web = engine::web;
namespace zeph = quarnel::zeph;

// The requests on their way; callbacks check it under its lock, so none runs after it is closed.
struct HttpWebTransport::Shared {
    // Guards the closed flag, the id counter and the map, which are touched from both the main
    // thread and the one that finishes a request.
    std::mutex mutex;
    bool closed = false;
    Id next = 1;
    std::map<Id, std::shared_ptr<zeph::HttpTransfer>> running;

    // Calls `done` unless the request was cancelled or the transport is gone.
    void Finish(Id id, const Done& done, web::WebTransportAnswer answer) {
        // The lock is held while done runs, so a Cancel or destructor on another thread waits for
        // the callback to return. The mutex is not recursive, so done must not call Start or
        // Cancel on this transport itself.
        std::lock_guard lock(mutex);
        if (closed || running.erase(id) == 0) return;
        done(std::move(answer));
    }
};

namespace {

// The engine's body source as the client reads it.
class BodyFromEngine final : public zeph::HttpBodySource {
public:
    // Shared ownership keeps the engine's source alive for as long as the client may still read
    // from it.
    explicit BodyFromEngine(std::shared_ptr<web::WebBodySource> body) : body_(std::move(body)) {}
    std::uint64_t Size() const override { return body_->Size(); }
    std::size_t Read(char* into, std::size_t size, std::string& error) override { return body_->Read(into, size, error); }

private:
    std::shared_ptr<web::WebBodySource> body_;
};

// The engine's answer sink as the client writes it.
class AnswerToEngine final : public zeph::HttpAnswerSink {
public:
    explicit AnswerToEngine(std::shared_ptr<web::WebAnswerSink> answer) : answer_(std::move(answer)) {}
    bool Write(std::string_view bytes, std::string& error) override { return answer_->Write(bytes, error); }

private:
    std::shared_ptr<web::WebAnswerSink> answer_;
};

// A failed body is tested first because a status may already have arrived: status 200 with a
// broken body is a Body failure. Status 0 means no HTTP answer came. Any other status, 404
// included, is a normal answer, and only then are reason and headers passed on.
web::WebTransportAnswer ToAnswer(zeph::HttpResponse response) {
    web::WebTransportAnswer answer;
    answer.status = response.Status;
    answer.error = std::move(response.Error);
    if (response.BodyFailed) {
        answer.failure = web::WebTransportAnswer::Failure::Body;
    } else if (response.Status == 0) {
        answer.failure = web::WebTransportAnswer::Failure::Transport;
    } else {
        answer.reason = std::move(response.Reason);
        answer.headers = std::move(response.Headers);
    }
    return answer;
}

// The parameters are taken by value because the coroutine outlives the call in Start; references
// would dangle after the first suspension.
korv::Task<> Carry(std::shared_ptr<const zeph::HttpClient> client, zeph::HttpRequest request,
                   std::function<void(web::WebTransportAnswer)> finish) {
    web::WebTransportAnswer answer;
    try {
        answer = ToAnswer(co_await client->Send(std::move(request)));
    } catch (const std::exception& error) {
        answer = {};
        answer.failure = web::WebTransportAnswer::Failure::Transport;
        answer.error = error.what();
    }
    // Called outside the try block, so an exception thrown by the callback cannot lead to a second
    // answer.
    finish(std::move(answer));
}

}  // namespace

HttpWebTransport::HttpWebTransport(std::shared_ptr<const zeph::HttpClient> client)
    : client_(std::move(client)), shared_(std::make_shared<Shared>()) {}

HttpWebTransport::~HttpWebTransport() {
    std::map<Id, std::shared_ptr<zeph::HttpTransfer>> running;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        running.swap(shared_->running);
    }
    // Cancelled after the lock is released, so that a completion set off by it can take the mutex
    // in Finish.
    for (auto& [id, transfer] : running) transfer->Cancel();
}

web::WebTransport::Id HttpWebTransport::Start(web::WebTransportRequest request, std::shared_ptr<web::WebBodySource> body,
                                              std::shared_ptr<web::WebAnswerSink> answer, Done done) {
    zeph::HttpRequest http;
    http.Method = std::move(request.method);
    http.Url = std::move(request.url);
    http.Headers = std::move(request.headers);
    // A null body means a request without one. The answer sink is not tested, so it must not be
    // null.
    if (body) http.BodySource = std::make_shared<BodyFromEngine>(std::move(body));
    http.AnswerSink = std::make_shared<AnswerToEngine>(std::move(answer));
    http.Transfer = std::make_shared<zeph::HttpTransfer>();
    http.Timeout = std::chrono::milliseconds(0);
    Id id;
    {
        // Recorded before Carry starts: a request that ended at once would otherwise not be found
        // by Finish, and its done callback would be lost. The lock is released first for the same
        // case.
        std::lock_guard lock(shared_->mutex);
        id = shared_->next++;
        shared_->running.emplace(id, http.Transfer);
    }
    // The coroutine's frame lives until the request has ended; its task is not needed.
    static_cast<void>(Carry(client_, std::move(http), [shared = shared_, id, done = std::move(done)](web::WebTransportAnswer result) {
        shared->Finish(id, done, std::move(result));
    }));
    return id;
}

void HttpWebTransport::Cancel(Id id) {
    std::shared_ptr<zeph::HttpTransfer> transfer;
    {
        std::lock_guard lock(shared_->mutex);
        auto found = shared_->running.find(id);
        // An id that is unknown, already finished or already cancelled is ignored.
        if (found == shared_->running.end()) return;
        transfer = std::move(found->second);
        shared_->running.erase(found);
    }
    transfer->Cancel();
}

}  // namespace tamrows::client
