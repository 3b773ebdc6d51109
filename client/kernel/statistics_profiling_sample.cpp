/*
 * Measures a loading phase in two steps: Start records the clock and the loaded-bytes counter, and
 * Complete reads both again to get the change. The counter is one process-wide function shared by
 * all samples.
 */
#include "client/kernel/statistics_profiling_sample.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

namespace {
std::function<std::uint64_t()>& LoadedBytes() {
    static std::function<std::uint64_t()> counter;
    return counter;
}
std::uint64_t ReadLoadedBytes() {
    const auto& counter = LoadedBytes();
    return counter ? counter() : 0;
}
}  // namespace

std::string StatisticProfilingSampleInfo::ToJson() const {
    // Doubled braces are fmt's escape for literal ones; loadType goes through boost::json so that
    // quotes inside it are escaped.
    return fmt::format("{{\"loadType\":{},\"bytesLoaded\":{},\"wasPaused\":{}}}",
                       boost::json::serialize(boost::json::string(loadType)), bytesLoaded, wasPaused ? "true" : "false");
}

StatisticsProfilingSample StatisticsProfilingSample::Start(std::string loadType) {
    return StatisticsProfilingSample{Engine::Clock().sinceStartup(), ReadLoadedBytes(), std::move(loadType)};
}

std::pair<StatisticProfilingSampleInfo, float> StatisticsProfilingSample::Complete() const {
    const std::uint64_t current = ReadLoadedBytes();
    StatisticProfilingSampleInfo info;
    info.loadType = loadType;
    // Started at 500, a current 800 gives 300, while a current 200 gives 200.
    info.bytesLoaded = static_cast<double>(current < bytesLoaded ? current : current - bytesLoaded);
    const FrameSchedule* schedule = FrameSchedule::Existing();
    // Stays false when no schedule exists.
    info.wasPaused = schedule && schedule->lastPause() >= time;
    return {std::move(info), Engine::Clock().sinceStartup() - time};
}

void StatisticsProfilingSample::SetLoadedBytesCounter(std::function<std::uint64_t()> counter) {
    LoadedBytes() = std::move(counter);
}

}  // namespace tamrows::client
