#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/subscription.h"

namespace tamrows::client::testing {

// Every line the engine's log writes while it lives, from any thread; Contains asks whether one
// holds a text.
class LogLines {
public:
    LogLines()
        : listen_(engine::core::Log::Listen([this](engine::core::LogType, const std::string& text, const std::string&) {
              const std::lock_guard guard(lock_);
              lines_.push_back(text);
          })) {}

    bool Contains(const std::string& text) const {
        const std::lock_guard guard(lock_);
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    engine::core::Subscription listen_;
};

}  // namespace tamrows::client::testing
