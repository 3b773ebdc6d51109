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

    // The requests a "Possible desync while async executing <request> ..." line names, in order,
    // leaving out the daily bonus's (DailyBonus.*): the start's daily-bonus requests run locally
    // right after a test's own switch of the player's store outside any request, which they then
    // carry in their patch.
    std::vector<std::string> DesyncsBesideTheDailyBonus() const {
        const std::string marker = "Possible desync while async executing ";
        const std::lock_guard guard(lock_);
        std::vector<std::string> found;
        for (const std::string& line : lines_) {
            const std::size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            const std::size_t from = at + marker.size();
            const std::string name = line.substr(from, line.find(' ', from) - from);
            if (name != "ResetRewards" && name != "CollectDailyReward" && name != "CollectWeeklyReward") found.push_back(name);
        }
        return found;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    engine::core::Subscription listen_;
};

}  // namespace tamrows::client::testing
