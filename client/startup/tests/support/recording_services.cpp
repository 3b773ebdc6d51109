#include "client/startup/tests/support/recording_services.h"

#include <algorithm>
#include <stdexcept>

#include "shared/localization/plain_lkey.h"

namespace tamrows::client::testing {

namespace {

// A key shows its default text (no locale is loaded in tests); other texts render.
std::string TextOf(const korv::localization::LStringPtr& text) {
    if (!text) return {};
    if (const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(text.get())) return key->placeholder();
    return text->ToString();
}

}  // namespace

bool RecordingServices::Called(const std::string& call) const { return Count(call) > 0; }

std::size_t RecordingServices::Count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

void RecordingServices::Record(const std::string& call) {
    calls.push_back(call);
    if (std::find(failOn.begin(), failOn.end(), call) != failOn.end()) throw std::runtime_error(call + " failed");
}

korv::Task<void> RecordingServices::Step(const std::string& call) {
    try {
        Record(call);
    } catch (...) {
        return korv::Task<void>::FromException(std::current_exception());
    }
    return korv::Task<void>::Completed();
}

std::shared_ptr<korv::ILogger> RecordingServices::CreateDebugLogger() { return debugLogger; }

korv::Task<void> RecordingServices::StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) {
    ++bundlerStarts;
    lastProvider = std::move(provider);
    return Step(lastProvider ? "Bundler provider" : "Bundler default");
}

korv::Subscription RecordingServices::SubscribeLog(std::function<void(const std::string&, const std::string&, LogType)> handler) {
    logHandler = std::move(handler);
    return korv::Subscription([this] { logHandler = nullptr; });
}

korv::Subscription RecordingServices::SubscribeLowMemory(std::function<void()> handler) {
    lowMemoryHandler = std::move(handler);
    return korv::Subscription([this] { lowMemoryHandler = nullptr; });
}

korv::Task<void> RecordingServices::ShowCriticalPopup(korv::localization::LStringPtr header,
                                                      korv::localization::LStringPtr description,
                                                      korv::localization::LStringPtr button) {
    dialogs.push_back({"critical", TextOf(header), TextOf(description), TextOf(button), ""});
    Record("CriticalPopup");
    if (!holdDialogs) return korv::Task<void>::Completed();
    heldPopups.emplace_back();
    return heldPopups.back().GetTask();
}

korv::Task<bool> RecordingServices::ShowMessageBox(StartupMessageBox box) {
    dialogs.push_back({box.blue ? "bluebox" : "box", TextOf(box.header), TextOf(box.text), TextOf(box.confirm), TextOf(box.cancel)});
    Record("MessageBox");
    if (!boxAnswers.empty()) {
        const bool answer = boxAnswers.front();
        boxAnswers.pop_front();
        return korv::Task<bool>::FromResult(answer);
    }
    if (!holdDialogs) return korv::Task<bool>::FromResult(true);
    heldBoxes.emplace_back();
    return heldBoxes.back().GetTask();
}

korv::Task<bool> RecordingServices::ShowTosScreen(bool canDecline) {
    Record(canDecline ? "Tos declinable" : "Tos");
    bool declined = false;
    if (!tosAnswers.empty()) {
        declined = tosAnswers.front();
        tosAnswers.pop_front();
    }
    return korv::Task<bool>::FromResult(declined);
}

korv::Task<void> RecordingServices::PrefetchFirstSessionPack() {
    Record("FirstSessionPack");
    if (!heldFirstSessionPack) return korv::Task<void>::Completed();
    return heldFirstSessionPack->GetTask();
}

korv::Task<void> RecordingServices::ShowCutscene(const std::string& cutscene) {
    Record("Cutscene " + cutscene);
    if (!heldCutscene) return korv::Task<void>::Completed();
    return heldCutscene->GetTask();
}

bool RecordingServices::CanAccessScene(const std::string& scene) {
    return std::find(inaccessibleScenes.begin(), inaccessibleScenes.end(), scene) == inaccessibleScenes.end();
}

}  // namespace tamrows::client::testing
