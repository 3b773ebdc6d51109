#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"

namespace tamrows::client::detail {

// The host's frame clock: every Step is one frame of exactly 1/60 s, and engine, unscaled and real
// time are all that virtual time, so a run takes the same frames however fast the machine is.
class HostClock final : public IEngineClock {
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    float time() const override { return static_cast<float>(seconds()); }
    double unscaledTime() const override { return seconds(); }
    float frameDuration() const override { return frameCount() == 0 ? 0.0f : static_cast<float>(FrameSeconds); }
    std::int32_t frameCount() const override { return frames_.load(std::memory_order_relaxed); }
    float sinceStartup() const override { return static_cast<float>(seconds()); }
    std::int64_t allocatedMemory() const override { return 0; }

    // Starts the next frame. Main thread; the other readers (the local server's worker, through the
    // device clock) may read at any time.
    void Step() { frames_.fetch_add(1, std::memory_order_relaxed); }
    double seconds() const { return frames_.load(std::memory_order_relaxed) * FrameSeconds; }

private:
    std::atomic<std::int32_t> frames_{0};
};

// The run's data folders: the player's persistent folder, the content folder as the package and
// "temp" inside the persistent folder; the one built-in resource is "LaunchParameters".
class HostFolders final : public IDataFolders {
public:
    HostFolders(std::filesystem::path persistent, std::filesystem::path package, std::string launchParameters);
    std::string dataFolder() const override { return persistent_.string(); }
    std::string packagePath() const override { return package_.string(); }
    std::string cacheFolder() const override { return (persistent_ / "temp").string(); }
    std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view name) const override;

    // The launch parameters of the host: its build version "local", no addresses, no bundle downloads.
    static std::string LaunchParameters();

private:
    std::filesystem::path persistent_;
    std::filesystem::path package_;
    std::string launchParameters_;
};

}  // namespace tamrows::client::detail
