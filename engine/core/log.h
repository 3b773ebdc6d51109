#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/subscription.h"

namespace engine::core {

// The kind of a log message.
enum class LogType { Error, Assert, Warning, Info, Exception };

// The engine log: every message goes to each listener, called on the thread that logs it, with
// (type, text, stack). Safe to use from any thread; a listener may be called from several threads
// at once. A listener that throws is counted and skipped; the others still run.
class Log {
public:
    using Listener = std::function<void(LogType type, const std::string& text, const std::string& stack)>;

    // Adds `listener` while the returned subscription lives. Removing it waits for its calls on
    // other threads to return, so the listener's state may be freed right after; a listener may
    // remove itself while it runs.
    [[nodiscard]] static Subscription Listen(Listener listener);

    // Sends one message to every listener.
    static void Write(LogType type, std::string_view text, std::string_view stack = {});
    // Shorthands for Write with the named type.
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Info(std::string_view text) { Write(LogType::Info, text); }

    // How many listener calls have thrown since the program started.
    static std::uint64_t ListenerFailures();
};

// Runs `fn` at a boundary where a failure must not stop the others: an exception is logged as an
// Exception message "<context>: <what>" and swallowed. `context` is text, or a function giving it
// (called only on failure). Returns whether `fn` returned normally.
template <class F, class C>
bool RunLogged(F&& fn, C&& context) noexcept {
    auto write = [&](std::string_view what) {
        std::string text;
        if constexpr (std::is_invocable_v<C>) {
            text = context();
        } else {
            text = std::string(context);
        }
        Log::Write(LogType::Exception, text + ": " + std::string(what));
    };
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        write(e.what());
    } catch (...) {
        write("unknown exception");
    }
    return false;
}

}  // namespace engine::core
