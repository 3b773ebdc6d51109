#include "client/network/websocket/network_context.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "client/network/websocket/detail/network_io.h"
#include "shared/framework/core/logger.h"

namespace quarnel::zeph {
namespace {

// The loops whose last owner let go on the loop's own thread: such a thread is detached and frees
// the internals (the TLS context among them) after its loop ends. At process exit the waiter holds
// the exit back until those threads are done, so they do not free the TLS context while the TLS
// library is being torn down. It is first used after the TLS library is initialised, so it is
// destroyed before the library's own exit cleanup runs.
class DetachedLoops {
public:
    DetachedLoops() = default;
    DetachedLoops(const DetachedLoops&) = delete;
    DetachedLoops& operator=(const DetachedLoops&) = delete;

    ~DetachedLoops() {
        std::unique_lock lock(mutex_);
        // Bounded: a loop that never ends must not hang the exit.
        done_.wait_for(lock, std::chrono::seconds(5), [this] { return running_ == 0; });
    }

    void Started() {
        const std::lock_guard lock(mutex_);
        ++running_;
    }

    void Finished() {
        const std::lock_guard lock(mutex_);
        --running_;
        done_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int running_ = 0;
};

DetachedLoops& Detached() {
    static DetachedLoops loops;
    return loops;
}

// How long the network thread keeps polling after its last handler before it blocks.
constexpr std::chrono::microseconds kPollAfterWork{50};

// Runs the loop until it is stopped. After each handler the thread keeps polling for a short while
// before it blocks: a reply or the next request that arrives meanwhile (a request/response
// exchange answers within tens of microseconds on a near server) is taken without the wake-up of a
// blocked wait, which costs several microseconds each. An idle connection blocks as before.
void RunLoop(boost::asio::io_context& io) {
    using Clock = std::chrono::steady_clock;
    while (io.run_one() != 0) {
        auto until = Clock::now() + kPollAfterWork;
        while (!io.stopped()) {
            if (io.poll() != 0) {
                until = Clock::now() + kPollAfterWork;
            } else if (Clock::now() >= until) {
                break;
            }
        }
    }
}

// Timers on the I/O loop's own clock.
class AsioTimerService final : public ITimerService {
public:
    explicit AsioTimerService(boost::asio::io_context& io) : io_(io) {}

    std::shared_ptr<ITimer> Start(std::chrono::milliseconds delay, std::function<void()> onElapsed) override {
        auto timer = std::make_shared<Timer>(io_);
        timer->timer.expires_after(delay);
        timer->timer.async_wait([timer, onElapsed = std::move(onElapsed)](const boost::system::error_code& error) {
            if (!error && !timer->cancelled.load()) onElapsed();
        });
        return timer;
    }

    std::chrono::milliseconds Now() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            boost::asio::steady_timer::clock_type::now().time_since_epoch());
    }

private:
    struct Timer final : ITimer, std::enable_shared_from_this<Timer> {
        explicit Timer(boost::asio::io_context& io) : timer(io) {}
        void Cancel() override {
            cancelled.store(true);
            // The timer object belongs to the loop's thread; cancel it there.
            boost::asio::post(timer.get_executor(), [self = shared_from_this()] { self->timer.cancel(); });
        }
        boost::asio::steady_timer timer;
        std::atomic<bool> cancelled{false};
    };

    boost::asio::io_context& io_;
};

// Adds every certificate of the PEM bundle as a trusted authority; a bundle without one is refused.
void AddTrustedCertificates(boost::asio::ssl::context& tls, const std::string& pem) {
    static constexpr std::string_view Begin = "-----BEGIN CERTIFICATE-----";
    static constexpr std::string_view End = "-----END CERTIFICATE-----";
    std::size_t added = 0;
    for (std::size_t at = pem.find(Begin); at != std::string::npos; at = pem.find(Begin, at + Begin.size())) {
        auto end = pem.find(End, at);
        if (end == std::string::npos) break;
        boost::system::error_code error;
        tls.add_certificate_authority(boost::asio::buffer(pem.data() + at, end + End.size() - at), error);
        if (!error) ++added;
    }
    if (added == 0) throw std::invalid_argument("[Network] The trusted certificate bundle holds no certificate");
}

}  // namespace

NetworkContext::NetworkContext(Options options, std::optional<std::string> trustedCertificatesPem) : impl_(std::make_unique<Impl>()) {
    if (trustedCertificatesPem) {
        AddTrustedCertificates(impl_->tls, *trustedCertificatesPem);
    } else {
        boost::system::error_code ignored;
        // Without system roots every secure connection fails verification, which is the safe outcome.
        impl_->tls.set_default_verify_paths(ignored);
    }
    impl_->tls.set_verify_mode(boost::asio::ssl::verify_peer);
    impl_->timers = options.Timers ? std::move(options.Timers) : std::make_shared<AsioTimerService>(impl_->io);
    impl_->resumeOn = std::move(options.ResumeOn);
    Detached();
    impl_->thread = std::thread([impl = impl_.get()] {
        for (;;) {
            try {
                RunLoop(impl->io);
                break;
            } catch (const std::exception& error) {
                korv::Logger::Current().LogError(std::string("[Network] Unhandled error on the network thread: ") +
                                                 error.what());
            }
        }
        // Nobody joins a thread whose context was destroyed on it, so the internals are freed here,
        // after the loop (whose completion let the last owner go) has ended.
        if (impl->orphaned.load()) {
            delete impl;
            Detached().Finished();
        }
    });
}

NetworkContext::~NetworkContext() {
    impl_->work.reset();
    impl_->io.stop();
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
        // The last owner let go from a completion on the loop itself: the loop ends after it and
        // the thread then deletes the internals (a thread cannot join itself).
        impl_->orphaned.store(true);
        Detached().Started();
        impl_->thread.detach();
        static_cast<void>(impl_.release());
    } else if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

std::shared_ptr<NetworkContext> NetworkContext::Default() {
    static const std::shared_ptr<NetworkContext> context = std::make_shared<NetworkContext>();
    return context;
}

ITimerService& NetworkContext::Timers() const noexcept { return *impl_->timers; }

void NetworkContext::Resume(std::function<void()> completion) const {
    if (impl_->resumeOn) {
        impl_->resumeOn(std::move(completion));
    } else {
        completion();
    }
}

}  // namespace quarnel::zeph
