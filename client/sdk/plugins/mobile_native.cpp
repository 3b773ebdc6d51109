/*
 * Builds one helper per process, fitted to the host's platform, and runs the dialog round trip
 * through it. Dialog stores the completion in the shared state and starts one of the show methods;
 * the press comes back later as a native message to the scene object made by Init, which hands its
 * text to OnButton, and that takes the completion out and calls it. The state holds one completion
 * at a time, so a new dialog displaces the one still waiting. Device facts come from the installed
 * host, with a fallback when there is none; the show methods here only log.
 */
#include "client/sdk/plugins/mobile_native.h"

#include <charconv>

#include "client/sdk/plugins/sdk_host.h"
#include "engine/host/host.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

// The pending completion sits beside the helper rather than in it, so Reset drops both in one
// assignment.
struct MobileNativeState {
    std::unique_ptr<MobileNative> helper;
    std::function<void(MobileNative::ButtonCode)> callback;
};

// Built at the first call, so it does not depend on the initialization order of globals in other
// translation units.
MobileNativeState& NativeHelperState() {
    static MobileNativeState state;
    return state;
}

// For the log lines only: a missing text and an empty one read the same there.
std::string DialogTextOrEmpty(const std::optional<std::string>& text) { return text ? *text : std::string(); }

// The decimal button code, or none for any other text.
std::optional<MobileNative::ButtonCode> ButtonCodeOf(const std::string& text) {
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars takes a leading minus, so "-0" would parse to 0 and pass the range test; the sign
    // check turns it away. Comparing last with end refuses trailing characters, as in "1x", and
    // the empty test stands before front(), which needs at least one character.
    if (text.empty() || error != std::errc() || last != end || text.front() == '-') return std::nullopt;
    // "12" parses whole but lies outside the enum's 0 to 2, so it gives none; "2" becomes Neutral.
    if (value < 0 || value > 2) return std::nullopt;
    return static_cast<MobileNative::ButtonCode>(value);
}

}  // namespace

void MobileNative::Init() {
    MobileNativeState& state = NativeHelperState();
    // Dialog calls Init every time, so a repeated call must not replace the helper: that would
    // lose its advertising id and forced popup and add another scene object.
    if (state.helper) return;
    engine::host::Host* host = SdkHost::Current().host;
    std::unique_ptr<MobileNative> helper;
    if (host != nullptr && host->Bridge().Platform() == engine::platform::DeviceInfo::PlatformKind::Android) {
        helper = std::make_unique<MobileNativeAndroid>();
    } else {
        helper = std::make_unique<MobileNative>();
    }
    korv::Logger::Current().Log("Using MobileNative " + helper->ClassName());
    if (host != nullptr) {
        engine::core::SceneObject& object = host->Table().Create("MobileNative");
        object.notSaved = true;
        object.KeepAcrossSceneLoads();
        object.Add<MobileNativeObject>();
    }
    // Stored before InitInstance because the advertising-id answer looks the helper up through
    // instance(); an answer arriving during the call would otherwise find null and be lost.
    state.helper = std::move(helper);
    state.helper->InitInstance();
}

MobileNative* MobileNative::instance() { return NativeHelperState().helper.get(); }

void MobileNative::Reset() { NativeHelperState() = MobileNativeState(); }

std::optional<std::string> MobileNative::GetCountry() {
    const engine::host::Host* host = SdkHost::Current().host;
    // An empty region counts as unknown, so callers get none rather than an empty text.
    if (host == nullptr || host->Device().region.empty()) return std::nullopt;
    return host->Device().region;
}

void MobileNative::InitInstance() {
    engine::host::Host* host = SdkHost::Current().host;
    if (host == nullptr) return;
    // The lambda captures nothing and asks for the helper when the answer comes, so an answer
    // after Reset touches no destroyed object.
    host->Bridge().RequestAdvertisingId([](engine::platform::AdvertisingId answer) {
        korv::Logger::Current().Log("Advertising ID received: " + answer.identifier + " te:" +
                                    (answer.trackingEnabled ? "True" : "False") + " error:" + answer.error);
        if (MobileNative* helper = instance()) helper->advertisingId = answer.identifier;
    });
}

void MobileNative::ShowDialogNeutral(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                     const std::optional<std::string>& accept, const std::optional<std::string>& neutral,
                                     const std::optional<std::string>& decline) {
    korv::Logger::Current().Log("showDialogNeutral  title " + DialogTextOrEmpty(title) + "; message " + DialogTextOrEmpty(message) +
                                "; accept " + DialogTextOrEmpty(accept) + "; neutral " + DialogTextOrEmpty(neutral) + "; decline " +
                                DialogTextOrEmpty(decline));
}

void MobileNative::ShowDialogConfirm(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                     const std::optional<std::string>& yes, const std::optional<std::string>& no) {
    korv::Logger::Current().Log("showDialogConfirm  title " + DialogTextOrEmpty(title) + "; message " + DialogTextOrEmpty(message) +
                                "; yes " + DialogTextOrEmpty(yes) + "; no " + DialogTextOrEmpty(no) + ";");
}

void MobileNative::ShowInfoPopup(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                 const std::optional<std::string>& ok) {
    korv::Logger::Current().Log("showInfoPopup  title " + DialogTextOrEmpty(title) + "; message " + DialogTextOrEmpty(message) + "; ok " +
                                DialogTextOrEmpty(ok) + ";");
}

void MobileNative::DismissCurrentAlert() { korv::Logger::Current().Log("dismissCurrentAlert"); }

std::string MobileNative::GetOperatingSystem() {
    const engine::host::Host* host = SdkHost::Current().host;
    if (host == nullptr) return {};
    const engine::platform::DeviceInfo& device = host->Device();
    // The space is added only with a version: "Linux" and "6.1" give "Linux 6.1", while "Linux"
    // alone stays as it is.
    return device.operatingSystemVersion.empty() ? device.operatingSystem
                                                 : device.operatingSystem + " " + device.operatingSystemVersion;
}

engine::platform::ScreenRect MobileNative::SafeArea() {
    const engine::host::Host* host = SdkHost::Current().host;
    return host != nullptr ? host->Display().safeArea : engine::platform::ScreenRect{};
}

void MobileNative::QuitApplication() {
    if (engine::host::Host* host = SdkHost::Current().host) host->Loop().app.Quit();
}

std::string MobileNative::GetDeviceModel() {
    const engine::host::Host* host = SdkHost::Current().host;
    return host != nullptr ? host->Device().deviceModel : std::string();
}

bool MobileNative::OpenURL(const std::string& url) {
    engine::host::Host* host = SdkHost::Current().host;
    return host != nullptr && host->Browser().Open(url);
}

korv::Task<MobileNative::ButtonCode> MobileNative::Dialog(std::optional<std::string> title, std::optional<std::string> message,
                                                          std::optional<std::string> yes, std::optional<std::string> no,
                                                          std::optional<std::string> neutral) {
    korv::TaskCompletionSource<ButtonCode> answered;
    // The completion keeps its own copy of the source, so it can be answered after this call has
    // returned.
    Dialog(std::move(title), std::move(message), std::move(yes), std::move(no), std::move(neutral),
           [answered](ButtonCode code) { answered.SetResult(code); });
    return answered.GetTask();
}

void MobileNative::Dialog(std::optional<std::string> title, std::optional<std::string> message, std::optional<std::string> yes,
                          std::optional<std::string> no, std::optional<std::string> neutral,
                          std::function<void(ButtonCode)> done) {
    Init();
    // Set before the dialog is shown, so a report that arrives during the show call finds its
    // completion. An older one is overwritten without being called.
    NativeHelperState().callback = std::move(done);
    if (neutral) {
        // The three-button form takes its texts as accept, neutral, decline, so the no text goes
        // last.
        ShowDialogNeutral(title, message, yes, neutral, no);
    } else if (no) {
        ShowDialogConfirm(title, message, yes, no);
    } else {
        if (!yes) {
            forcedInfoPopupHeader = title;
            forcedInfoPopupText = message;
            yes = std::string();
        }
        ShowInfoPopup(title, message, yes);
    }
}

void MobileNative::OnButton(const std::string& index) {
    // Tested before the text is parsed: while a header is kept, no report reaches the pending
    // completion, whatever its text.
    if (forcedInfoPopupHeader) {
        ShowInfoPopup(forcedInfoPopupHeader, forcedInfoPopupText, std::string());
        return;
    }
    const std::optional<ButtonCode> code = ButtonCodeOf(index);
    if (!code) {
        korv::Logger::Current().LogWarning("[MobileNative] A button report that is no button code: \"" +
                                           korv::EscapeLineBreaks(index) + "\"");
        return;
    }
    MobileNativeState& state = NativeHelperState();
    // A second report for a dialog already answered, such as a double press, finds no completion
    // and ends here silently.
    if (!state.callback) return;
    // Cleared before the call, so a dialog opened by the completion keeps its own.
    std::function<void(ButtonCode)> callback = std::exchange(state.callback, nullptr);
    callback(*code);
}

void MobileNativeObject::OnNativeMessage(const std::string& method, const std::string& argument) {
    MobileNative* helper = MobileNative::instance();
    // The scene object can outlive the helper, since Reset clears only the helper state; an
    // OnButton message then falls through to the warning.
    if (method == "OnButton" && helper != nullptr) {
        helper->OnButton(argument);
        return;
    }
    korv::Logger::Current().LogWarning("[MobileNative] No receiver for the native message " + korv::EscapeLineBreaks(method));
}

std::optional<std::string> MobileNativeUWP::GetCountry() {
    try {
        return MobileNative::GetCountry();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        return "Unknown";
    }
}

}  // namespace tamrows::client
