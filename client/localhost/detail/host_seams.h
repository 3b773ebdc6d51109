#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/kernel/startup/startup_services.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client::detail {

// The host's frame clock: every Step is one frame of exactly 1/60 s, and engine, unscaled and real
// time are all that virtual time, so a run takes the same frames however fast the machine is.
class HostClock final : public IEngineClock {
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    float time() const override { return static_cast<float>(seconds()); }
    double unscaledTime() const override { return seconds(); }
    float deltaTime() const override { return frameCount() == 0 ? 0.0f : static_cast<float>(FrameSeconds); }
    std::int32_t frameCount() const override { return frames_.load(std::memory_order_relaxed); }
    float realtimeSinceStartup() const override { return static_cast<float>(seconds()); }
    std::int64_t totalAllocatedMemory() const override { return 0; }

    // Starts the next frame.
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
    std::string persistentDataPath() const override { return persistent_.string(); }
    std::string packagePath() const override { return package_.string(); }
    std::string temporaryCachePath() const override { return (persistent_ / "temp").string(); }
    std::optional<std::vector<std::uint8_t>> LoadResource(std::string_view name) const override;

    // The launch parameters of the host: its build version "local", no addresses, no bundle downloads.
    static std::string LaunchParameters();

private:
    std::filesystem::path persistent_;
    std::filesystem::path package_;
    std::string launchParameters_;
};

// What the host's logs counted, from the text of each entry. Any thread.
struct LogTally {
    std::atomic<std::int32_t> confirmations{0};
    std::atomic<std::int32_t> desyncs{0};

    // The first error logged that names a cause (not the "Error in ..." line before it).
    std::optional<std::string> FirstCause() const;
    void NoteError(std::string_view text);

private:
    mutable std::mutex lock;
    std::optional<std::string> firstCause;
};

// The framework logger under the support log: every entry to the inner logger and counted into
// the tally.
class TallyLogger final : public korv::ILogger {
public:
    TallyLogger(std::shared_ptr<korv::ILogger> inner, std::shared_ptr<LogTally> tally)
        : inner_(std::move(inner)), tally_(std::move(tally)) {}
    void Log(std::string_view text) override;
    void LogWarning(std::string_view text) override;
    void LogError(std::string_view text) override;
    void LogException(const std::exception& error) override;
    void LogDebug(std::string_view text) override { inner_->LogDebug(text); }

private:
    std::shared_ptr<korv::ILogger> inner_;
    std::shared_ptr<LogTally> tally_;
};

// The start-up services of the headless host: batch mode (the pre-load screens return at once),
// the tallying logger, the game's shared logic registered before the reflection
// pass, and the config provider filled from "configs.bin" once the regular bundle provider has
// initialised, where the configuration manifest would fill it. Everything else stays neutral.
class HostServices final : public StartupServices {
public:
    // `logger`: where the entries go after the support log and the tally.
    HostServices(std::filesystem::path configsFile, std::shared_ptr<korv::ILogger> logger, std::shared_ptr<LogTally> tally)
        : configsFile_(std::move(configsFile)), logger_(std::move(logger)), tally_(std::move(tally)) {}

    bool IsBatchMode() override { return true; }
    std::shared_ptr<korv::ILogger> CreateDebugLogger() override;
    void RegisterClientLibraries() override;
    korv::Task<void> StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) override;
    // Nobody answers a dialog in batch mode: each is logged and kept, and its task stays open (so
    // an error prompt never re-initialises by itself) until ReleaseDialogs.
    korv::Task<void> ShowCriticalPopup(korv::localization::LStringPtr header, korv::localization::LStringPtr description,
                                       korv::localization::LStringPtr button) override;
    korv::Task<bool> ShowMessageBox(StartupMessageBox box) override;

    // Why the configs could not be loaded ("[LocalHost] The configs file ..."), when they could not.
    std::optional<std::string> ConfigsFailure() const { return configsFailure_; }
    // The first dialog shown, as "header: text"; none before any.
    std::optional<std::string> FirstDialog() const { return dialogs_.empty() ? std::nullopt : std::optional(dialogs_.front()); }
    // Fails the open dialog tasks, so what awaits them ends without acting (the run is over).
    void ReleaseDialogs();

private:
    void LoadConfigs();
    void Record(const korv::localization::LStringPtr& header, const korv::localization::LStringPtr& text);

    std::filesystem::path configsFile_;
    std::shared_ptr<korv::ILogger> logger_;
    std::shared_ptr<LogTally> tally_;
    std::optional<std::string> configsFailure_;
    std::vector<std::string> dialogs_;
    korv::TaskCompletionSource<void> heldPopups_;
    korv::TaskCompletionSource<bool> heldBoxes_;
};

}  // namespace tamrows::client::detail
