#include "client/localhost/host_services.h"

#include <stdexcept>

#include "client/bundles/bundler_provider.h"
#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/localhost/content_global_data.h"
#include "client/world/config_ref.h"
#include "shared/framework/core/cancellation.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/localization/ilkey.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client {

void TallyLogger::Log(std::string_view text) {
    if (text.starts_with("Confirmation response ")) {
        if (text.ends_with(" DESYNC")) ++tally_->desyncedConfirmations;
        else ++tally_->confirmations;
    }
    inner_->Log(text);
}

void TallyLogger::LogWarning(std::string_view text) {
    if (text.starts_with("Possible desync while async executing ")) ++tally_->desyncs;
    inner_->LogWarning(text);
}

void TallyLogger::LogError(std::string_view text) {
    tally_->NoteError(text);
    inner_->LogError(text);
}

void TallyLogger::LogException(const std::exception& error) {
    tally_->NoteError(error.what());
    inner_->LogException(error);
}

std::optional<std::string> LogTally::FirstCause() const {
    const std::lock_guard guard(lock);
    return firstCause;
}

void LogTally::NoteError(std::string_view text) {
    if (text.starts_with("Error in ")) return;
    const std::lock_guard guard(lock);
    if (!firstCause) firstCause = std::string(text);
}

std::shared_ptr<korv::ILogger> HostServices::CreateDebugLogger() {
    return std::make_shared<TallyLogger>(logger_, tally_);
}

void HostServices::RegisterClientLibraries() {
    RegisterSharedLogic();
    RegisterTutorialConfigTypes();
    // The local server's sessions start with the connection, before the configs are loaded.
    TamrowsSharedLogic::Instance();
    RegisterContentGlobalData(configsFile_.parent_path());
}

korv::Task<void> HostServices::StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) {
    // The first call starts the default provider; the start-up's regular provider comes with the
    // connection, and its manifests are where the configs would come from.
    const bool regular = provider != nullptr;
    co_await StartupServices::StartBundler(std::move(provider));
    if (regular) LoadConfigs();
}

void LoadLocalConfigs(const std::filesystem::path& file) {
    try {
        korv::SharedLogicBase::Instance()->configs.LoadConfigsFromFile(file);
    } catch (const std::exception& error) {
        throw std::runtime_error("[LocalHost] The configs file " + file.string() + " cannot be loaded: " + error.what());
    }
    // Content read before the configs were there (the boot scene, say) could not look its config
    // references up then; each is looked up now, and one naming nothing ends the load as a
    // reference read afterwards would have ended its file's read.
    const std::vector<std::string> refused = PendingConfigChecks::Run();
    if (refused.empty()) return;
    std::string failure = "[WorldFields] " + refused.front();
    if (refused.size() > 1) failure += " (and " + std::to_string(refused.size() - 1) + " more references that name nothing loaded)";
    throw std::runtime_error(failure);
}

void HostServices::LoadConfigs() {
    try {
        LoadLocalConfigs(configsFile_);
    } catch (const std::exception& error) {
        configsFailure_ = error.what();
        throw;
    }
}

namespace {

// A dialog's text for the log: its key and, when the locale gives one, its text (headless, before
// the locale is loaded, a keyed text renders as "???").
std::string Describe(const korv::localization::LStringPtr& text) {
    if (!text) return "(none)";
    const korv::localization::ILkey* source = text->keySource();
    const std::optional<std::string> key = source ? source->key() : std::nullopt;
    std::string shown = text->ToString();
    if (shown == "???") shown.clear();
    if (key && !key->empty()) return shown.empty() ? *key : *key + " \"" + shown + "\"";
    // A key not yet named by the key pass still carries its English text.
    if (shown.empty() && source && !source->debugValue().empty()) return source->debugValue();
    return shown.empty() ? "(no text)" : shown;
}

}  // namespace

void HostServices::Record(const korv::localization::LStringPtr& header, const korv::localization::LStringPtr& text) {
    std::string line = Describe(header) + ": " + Describe(text);
    // The error the dialog reports: the first one logged, since the dialog itself names none.
    if (const std::optional<std::string> cause = tally_->FirstCause()) line += " (after the error: " + *cause + ")";
    korv::Logger::Current().LogWarning("[LocalHost] Dialog shown: " + line);
    dialogs_.push_back(std::move(line));
    if (onDialog_) onDialog_();
}

korv::Task<void> HostServices::ShowCriticalPopup(korv::localization::LStringPtr header,
                                                 korv::localization::LStringPtr description,
                                                 korv::localization::LStringPtr /*button*/) {
    Record(header, description);
    return heldPopups_.GetTask();
}

korv::Task<bool> HostServices::ShowMessageBox(StartupMessageBox box) {
    Record(box.header, box.text);
    return heldBoxes_.GetTask();
}

void HostServices::ReleaseDialogs() {
    const auto ended = std::make_exception_ptr(korv::OperationCanceledException());
    heldPopups_.SetException(ended);
    heldBoxes_.SetException(ended);
}

}  // namespace tamrows::client
