#include "client/network/local/local_transport.h"

#include <thread>

#include "client/network/contract/helpers.h"
#include "client/network/local/detail/serial_worker.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {

// The one pending wait of an end: a receive waiting for a buffer, or a server-side connect
// waiting for the client (completed with no buffer).
struct LocalTransport::Wait {
    korv::TaskCompletionSource<Buffer> source;
};

namespace {

void LogRunnerFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        korv::Logger::Current().LogError(std::string("[LocalTransport] The server runner failed: ") + failure.what());
    } catch (...) {
        korv::Logger::Current().LogError("[LocalTransport] The server runner failed with an unknown error");
    }
}

}  // namespace

LocalTransport::LocalTransport(Private, bool server, std::string packageId) : server(server), packageId(std::move(packageId)) {}

std::shared_ptr<LocalTransport> LocalTransport::CreatePair(ServerRunner serverRunner) {
    const std::string id = korv::Guid::NewGuid().ToString();
    auto client = std::make_shared<LocalTransport>(Private{}, false, id);
    auto serverEnd = std::make_shared<LocalTransport>(Private{}, true, id);
    serverEnd->serverRunner = std::move(serverRunner);
    serverEnd->otherObserved = client;
    client->otherOwned = std::move(serverEnd);
    return client;
}

LocalTransport::~LocalTransport() {
    if (otherOwned) otherOwned->Disconnect();
}

std::shared_ptr<LocalTransport> LocalTransport::Other() const { return otherOwned ? otherOwned : otherObserved.lock(); }

bool LocalTransport::connected() const {
    std::lock_guard guard(lock);
    return connected_;
}

korv::Task<void> LocalTransport::Connect() {
    if (!server) {
        auto other = Other();
        if (other) {
            std::optional<korv::Task<void>> previous;
            {
                std::lock_guard guard(other->lock);
                if (other->runnerEnded) previous = other->runnerEnded->GetTask();
            }
            if (previous && !previous->IsCompleted()) co_await *previous;
        }
        // Marked first, so a runner that answers or closes at once finds the client end connected.
        {
            std::lock_guard guard(lock);
            connected_ = true;
        }
        if (other) other->ClientConnect();
        co_return;
    }
    std::shared_ptr<Wait> wait;
    {
        std::lock_guard guard(lock);
        if (connected_) co_return;
        wait = std::make_shared<Wait>();
        taskSource = wait;
    }
    co_await wait->source.GetTask();
}

void LocalTransport::ClientConnect() {
    auto session = std::make_shared<detail::SerialWorker>();
    std::shared_ptr<Wait> connectWait;
    const korv::TaskCompletionSource<void> ended;
    {
        std::lock_guard guard(lock);
        connected_ = true;
        worker = session;
        connectWait = std::move(taskSource);
        if (serverRunner) runnerEnded = ended;
    }
    if (connectWait) Resume(std::move(connectWait), nullptr, nullptr);
    if (!serverRunner) return;
    std::thread([self = shared_from_this(), session, runner = serverRunner, ended] {
        std::optional<korv::Task<void>> run;
        session->Post([&] {
            try {
                run.emplace(runner(self));
            } catch (...) {
                run.emplace(korv::Task<void>::FromException(std::current_exception()));
            }
            run->OnCompleted([session] { session->Stop(); });
        });
        session->Run();
        if (run && run->IsCompleted() && run->Exception()) LogRunnerFailure(run->Exception());
        // Last: a reconnect waiting for this resumes here and may start the next session.
        ended.SetResult();
    }).detach();
}

korv::Task<void> LocalTransport::Send(std::shared_ptr<korv::SharedMessage> message) {
    if (!message) throw korv::ArgumentNullException("message");
    auto buffer = std::make_shared<const std::vector<std::uint8_t>>(Helpers::SerializeSharedMessage(*message));
    if (auto other = Other()) other->Deliver(std::move(buffer));
    co_return;
}

void LocalTransport::Deliver(Buffer buffer) {
    std::shared_ptr<Wait> wait;
    {
        std::lock_guard guard(lock);
        if (taskSource) {
            wait = std::move(taskSource);
        } else {
            readQueue.push_back(std::move(buffer));
            return;
        }
    }
    Resume(std::move(wait), std::move(buffer), nullptr);
}

korv::Task<std::shared_ptr<korv::SharedMessage>> LocalTransport::Receive(korv::CancellationToken) {
    Buffer buffer;
    std::shared_ptr<Wait> wait;
    {
        std::lock_guard guard(lock);
        if (!connected_) throw korv::UnexpectedDisconnectException();
        if (!readQueue.empty()) {
            buffer = std::move(readQueue.front());
            readQueue.pop_front();
        } else {
            wait = std::make_shared<Wait>();
            taskSource = wait;
        }
    }
    if (!buffer) buffer = co_await wait->source.GetTask();
    // A connect wait completes with no buffer; only a receive is expected here.
    if (!buffer) throw korv::UnexpectedDisconnectException();
    co_return Helpers::DeserializeSharedMessage(std::span<const std::uint8_t>(*buffer));
}

korv::Task<void> LocalTransport::Close() {
    Disconnect();
    if (auto other = Other()) other->Disconnect();
    co_return;
}

void LocalTransport::Disconnect() {
    std::shared_ptr<Wait> wait;
    {
        std::lock_guard guard(lock);
        connected_ = false;
        readQueue.clear();
        wait = std::move(taskSource);
    }
    if (wait) Resume(std::move(wait), nullptr, std::make_exception_ptr(korv::UnexpectedDisconnectException()));
}

void LocalTransport::Resume(std::shared_ptr<Wait> wait, Buffer buffer, std::exception_ptr error) {
    auto complete = [wait = std::move(wait), buffer = std::move(buffer), error = std::move(error)] {
        if (error) {
            wait->source.SetException(error);
        } else {
            wait->source.SetResult(buffer);
        }
    };
    std::shared_ptr<detail::SerialWorker> session;
    if (server) {
        std::lock_guard guard(lock);
        session = worker;
    }
    if (session) {
        session->Post(std::move(complete));
    } else {
        complete();
    }
}

}  // namespace quarnel::zeph
