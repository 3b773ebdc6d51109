/*
 * Carries encoded messages between two linked ends and runs a server session for a client connect.
 * Send encodes and calls Deliver on the other end, which completes the wait stored in taskSource
 * or queues the buffer for a later Receive. Waits are moved out of taskSource under the end's lock
 * and completed through Resume after it is released, because the resumed code may lock the same
 * end again at once. Server waits go through the session's SerialWorker, and runnerEnded tells a
 * reconnect when the old session's thread is done.
 */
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

// Rethrows the error because an exception_ptr gives no direct access to its text. LocalServer logs
// session failures itself, so what reaches this from LocalServerLoop is, for example, a failed
// context preparation.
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
    if (otherOwned) ResumeDisconnected(otherOwned->Disconnect());
}

// The returned shared pointer keeps the other end alive while the caller uses it. It is null on
// the server end once the client end is gone, so callers test it.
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
                // Only the task is taken under the lock; awaiting with the lock held would block
                // the old session, which needs it to close its end.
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
    Taken connectWait;
    const korv::TaskCompletionSource<void> ended;
    {
        std::lock_guard guard(lock);
        connected_ = true;
        worker = session;
        connectWait = {std::move(taskSource), session};
        // Set before the thread starts, so ServerIdle already reports a busy server between
        // Connect and the runner's first wait for a message.
        if (serverRunner) runnerEnded = ended;
    }
    Resume(std::move(connectWait), nullptr, nullptr);
    if (!serverRunner) return;
    std::thread([self = shared_from_this(), session, runner = serverRunner, ended] {
        std::optional<korv::Task<void>> run;
        // The closure below may refer to run because Run executes it on this same thread and
        // returns only once the queue is empty.
        session->Post([&] {
            try {
                run.emplace(runner(self));
            } catch (...) {
                // A runner that throws before it returns a task becomes a failed task, so the
                // worker is still stopped and the error is still logged below.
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
    {
        std::lock_guard guard(lock);
        if (holdSends_) {
            heldSends_.push_back(std::move(buffer));
            co_return;
        }
    }
    if (auto other = Other()) other->Deliver(std::move(buffer));
    co_return;
}

void LocalTransport::HoldSends(bool hold) {
    {
        std::lock_guard guard(lock);
        holdSends_ = hold;
    }
    if (!hold) ReleaseSends();
}

// Hands over what is held so far and leaves holdSends_ as it is, so while the hold is on, later
// messages wait for the next release. The swap lets Deliver run without this end's lock.
void LocalTransport::ReleaseSends() {
    std::vector<Buffer> held;
    {
        std::lock_guard guard(lock);
        held.swap(heldSends_);
    }
    if (held.empty()) return;
    if (auto other = Other()) {
        for (Buffer& buffer : held) other->Deliver(std::move(buffer));
    }
}

bool LocalTransport::ServerIdle() const {
    const auto other = Other();
    if (!other) return true;
    std::lock_guard guard(other->lock);
    return other->IdleLocked();
}

// Deliver empties taskSource before it posts the completion, so a message on its way to the worker
// already counts as work. Receive sets taskSource again while the worker is still running, and
// worker->Idle() covers that moment. The worker runs work without holding its own mutex, so taking
// that mutex under this end's lock creates no lock cycle.
bool LocalTransport::IdleLocked() const {
    if (!runnerEnded || runnerEnded->GetTask().IsCompleted()) return true;
    // Started: idle only while it waits for a message it does not have yet.
    return taskSource != nullptr && readQueue.empty() && worker != nullptr && worker->Idle();
}

void LocalTransport::Deliver(Buffer buffer) {
    Taken taken;
    {
        std::lock_guard guard(lock);
        if (!taskSource) {
            readQueue.push_back(std::move(buffer));
            return;
        }
        taken = {std::move(taskSource), server ? worker : nullptr};
    }
    Resume(std::move(taken), std::move(buffer), nullptr);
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
    // Both ends are closed before either wait resumes: a client wait resumes on this thread, and
    // what it runs next (a reconnect, which may start the next session at once) must find the
    // pair closed already, not have its new session closed by the rest of this call.
    Taken mine = Disconnect();
    Taken theirs;
    if (auto other = Other()) theirs = other->Disconnect();
    ResumeDisconnected(std::move(mine));
    ResumeDisconnected(std::move(theirs));
    co_return;
}

// The wait and its worker are taken in one locked step, so a connect that installs a new worker
// cannot redirect an old wait. A repeated call finds no wait, and Resume ignores the empty result.
LocalTransport::Taken LocalTransport::Disconnect() {
    std::lock_guard guard(lock);
    connected_ = false;
    readQueue.clear();
    heldSends_.clear();
    return {std::move(taskSource), server ? worker : nullptr};
}

void LocalTransport::Resume(Taken taken, Buffer buffer, std::exception_ptr error) {
    if (!taken.wait) return;
    // The captures must stay copyable, because Post stores the closure in a std::function.
    auto complete = [wait = std::move(taken.wait), buffer = std::move(buffer), error = std::move(error)] {
        if (error) {
            wait->source.SetException(error);
        } else {
            wait->source.SetResult(buffer);
        }
    };
    if (taken.worker) {
        taken.worker->Post(std::move(complete));
    } else {
        complete();
    }
}

void LocalTransport::ResumeDisconnected(Taken taken) {
    Resume(std::move(taken), nullptr, std::make_exception_ptr(korv::UnexpectedDisconnectException()));
}

}  // namespace quarnel::zeph
