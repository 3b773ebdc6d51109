/*
 * Turns each framework log call into one prefixed line on standard error, through a single helper
 * that lets one thread write at a time.
 */
#include "client/localhost/stderr_logger.h"

#include <iostream>
#include <mutex>

namespace tamrows::client {

namespace {

// The server's worker and the host's thread both log.
void Write(std::string_view level, std::string_view text) {
    // Shared by all loggers of the process; without it, the pieces of two threads' lines could
    // mix.
    static std::mutex lock;
    const std::lock_guard guard(lock);
    std::cerr << level << korv::EscapeLineBreaks(text) << '\n';
}

}  // namespace

void StderrLogger::Log(std::string_view text) { Write("[Log] ", text); }
void StderrLogger::LogWarning(std::string_view text) { Write("[Warning] ", text); }
void StderrLogger::LogError(std::string_view text) { Write("[Error] ", text); }
void StderrLogger::LogDebug(std::string_view text) {
    if (verbose_) Write("[Debug] ", text);
}
void StderrLogger::LogException(const std::exception& error) {
    std::string text = error.what();
    // Write escapes this line break too, so the message and its trace stay on one line.
    if (const auto* carrier = dynamic_cast<const korv::IStackTraceCarrier*>(&error)) text += "\n" + carrier->StackTrace();
    Write("[Error] ", text);
}

}  // namespace tamrows::client
