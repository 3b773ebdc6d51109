#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/strand.hpp>

#include "client/network/websocket/network_context.h"

namespace quarnel::zeph {

struct NetworkContext::Impl {
    boost::asio::io_context io{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
    boost::asio::ssl::context tls{boost::asio::ssl::context::tls_client};
    std::shared_ptr<ITimerService> timers;
    Dispatcher resumeOn;
    std::thread thread;
    // Set when the context was destroyed from a completion on its own loop: the network thread
    // then deletes these internals itself once the loop has returned.
    std::atomic<bool> orphaned{false};
};

namespace detail {

using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;

inline Strand MakeStrand(NetworkContext& context) {
    return boost::asio::make_strand(context.Internals().io);
}

// The loop's own executor. Only the network thread runs the loop, so handlers given to it run one
// at a time in order (an implicit strand) without the explicit strand's extra queue hop per
// completion. Dispatching to it from the network thread runs the function at once.
using LoopExecutor = boost::asio::io_context::executor_type;

inline LoopExecutor LoopExecutorOf(NetworkContext& context) { return context.Internals().io.get_executor(); }

}  // namespace detail
}  // namespace quarnel::zeph
