#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/startup/startup_services.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// What the host's logs counted, from the text of each entry. Any thread.
struct LogTally {
    std::atomic<std::int32_t> confirmations{0};
    std::atomic<std::int32_t> desyncs{0};
    // Confirmations the server's answer contradicted ("Confirmation response <id> DESYNC").
    std::atomic<std::int32_t> desyncedConfirmations{0};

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

// Loads the configs file into the shared logic, then runs the checks of the config references
// that content read before the configs were loaded (PendingConfigChecks). Throws "[LocalHost]
// The configs file <file> cannot be loaded: <why>" when the file does not load, and
// "[WorldFields] <file>: <object>.<Component>.<field>: names no loaded <Class> <id>" (the first
// refusal; the others are logged) when a reference names no loaded config.
void LoadLocalConfigs(const std::filesystem::path& file);

// The start-up services of a headless host: batch mode (the pre-load screens return at once),
// the tallying logger, the game's shared logic registered before the reflection
// pass, and the config provider filled from "configs.bin" once the regular bundle provider has
// initialised, where the configuration manifest would fill it. Everything else stays neutral; a
// host over an engine derives from it to put the engine's calls behind the platform operations.
class HostServices : public StartupServices {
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

    // Why the configs could not be loaded ("[LocalHost] The configs file ...", or a config
    // reference of content read before them that names nothing loaded), when they could not.
    std::optional<std::string> ConfigsFailure() const { return configsFailure_; }
    // The first dialog shown, as "header: text"; none before any.
    std::optional<std::string> FirstDialog() const { return dialogs_.empty() ? std::nullopt : std::optional(dialogs_.front()); }
    // Fails the open dialog tasks, so what awaits them ends without acting (the run is over).
    void ReleaseDialogs();
    // Called after each dialog is recorded (a program ends its run there: nobody will answer).
    void SetDialogHandler(std::function<void()> handler) { onDialog_ = std::move(handler); }

    // Loads the configs file as LoadLocalConfigs does (the regular bundle provider's start calls
    // it); a failure is kept as ConfigsFailure and thrown again.
    void LoadConfigs();

private:
    void Record(const korv::localization::LStringPtr& header, const korv::localization::LStringPtr& text);

    std::filesystem::path configsFile_;
    std::shared_ptr<korv::ILogger> logger_;
    std::shared_ptr<LogTally> tally_;
    std::optional<std::string> configsFailure_;
    std::vector<std::string> dialogs_;
    std::function<void()> onDialog_;
    korv::TaskCompletionSource<void> heldPopups_;
    korv::TaskCompletionSource<bool> heldBoxes_;
};

}  // namespace tamrows::client
