#pragma once

#include <exception>

#include "client/kernel/frame_schedule.h"

namespace tamrows::client::detail {

// Logs a caught failure the way the engine logs exceptions (FrameSchedule::LogCurrentException).
inline void LogFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        FrameSchedule::LogCurrentException();
    }
}

}  // namespace tamrows::client::detail
