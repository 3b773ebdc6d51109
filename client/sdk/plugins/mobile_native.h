#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/kernel/native_calls.h"
#include "engine/core/scene_object.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/platform_host.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The client's one door to operating-system facts and native dialogs. One helper per process,
// made by Init and reached through instance(); the base class answers from the engine host
// (SdkHost) or with fixed fallbacks, MobileNativeAndroid from the platform's native calls
// (Engine::NativeCalls), MobileNativeUWP is the Windows-store variant. Main thread only.
class MobileNative {
public:
    enum class ButtonCode : std::int32_t { Yes = 0, No = 1, Neutral = 2 };

    virtual ~MobileNative() = default;
    virtual std::string ClassName() const { return "MobileNative"; }

    // Once per process: logs "Using MobileNative <class>" for the variant the device bridge's
    // platform asks for (Android: MobileNativeAndroid, else the base), creates the scene object
    // "MobileNative" (kept across scene loads, when a host is installed) that takes the native
    // side's button reports, keeps the helper as instance() and calls its InitInstance. Idempotent.
    static void Init();
    // The helper, or null before Init.
    static MobileNative* instance();
    // Forgets the helper, its pending dialog and its forced popup (tests).
    static void Reset();

    virtual std::optional<std::string> GetCountry();
    virtual float GetSdkVersion() { return 0; }
    // Starts the advertising-id request of the device bridge; its answer is logged and kept.
    virtual void InitInstance();
    virtual void ShowDialogNeutral(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                   const std::optional<std::string>& accept, const std::optional<std::string>& neutral,
                                   const std::optional<std::string>& decline);
    virtual void ShowDialogConfirm(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                   const std::optional<std::string>& yes, const std::optional<std::string>& no);
    virtual void ShowInfoPopup(const std::optional<std::string>& title, const std::optional<std::string>& message,
                               const std::optional<std::string>& ok);
    virtual void DismissCurrentAlert();
    virtual std::int64_t GetFreeMemory() { return 0; }
    virtual std::optional<std::string> GetIdentifierForVendor() { return std::nullopt; }
    virtual std::string GetOperatingSystem();
    virtual std::string GetOperatingSystemVersion() { return "0.0"; }
    virtual std::optional<std::string> GetIdentifierForAdvertising() { return advertisingId; }
    virtual engine::platform::ScreenRect SafeArea();
    virtual void QuitApplication();
    virtual std::string GetDeviceModel();
    virtual std::string GetDeviceManufacturer() { return "Unknown"; }
    // Opens the address in the host's browser (which refuses all but http, https and mailto);
    // false when it was refused, the opener failed or no host is installed.
    virtual bool OpenURL(const std::string& url);
    virtual std::pair<std::optional<std::string>, std::optional<std::string>> GetBoardInfo() { return {}; }

    // Shows a native dialog and completes with the pressed button: with `neutral` the
    // three-button form (accept yes, decline no), else with `no` the confirmation, else an
    // information popup; with no button text at all the popup is forced: it is shown again at
    // every button report and never completes. A dialog replaces a pending one, which then never
    // completes. Calls Init first.
    korv::Task<ButtonCode> Dialog(std::optional<std::string> title, std::optional<std::string> message,
                                  std::optional<std::string> yes, std::optional<std::string> no,
                                  std::optional<std::string> neutral);
    void Dialog(std::optional<std::string> title, std::optional<std::string> message, std::optional<std::string> yes,
                std::optional<std::string> no, std::optional<std::string> neutral, std::function<void(ButtonCode)> done);
    // The native side's button report, the code as decimal text: a forced popup is shown again;
    // else the pending dialog completes with the code and is cleared. A text that is no decimal
    // code (digits only, worth 0, 1 or 2) logs a warning and keeps the pending dialog.
    void OnButton(const std::string& index);
    // Dismisses the native alert; the pending dialog and a forced popup stay.
    void Dismiss() { DismissCurrentAlert(); }

    std::optional<std::string> advertisingId;
    std::optional<std::string> forcedInfoPopupHeader;
    std::optional<std::string> forcedInfoPopupText;
};

// The helper over the platform's native calls and the app's native pop-ups class. A native answer
// of the wrong kind is a failure: the fact readers throw std::runtime_error naming it (as a
// failing native call does), the board information reads ("Exception", "Exception").
class MobileNativeAndroid : public MobileNative {
public:
    static constexpr std::string_view PopUpsClass = "com.quarnel.nativemessage.AndroidNativePopUpsManager";

    std::string ClassName() const override { return "MobileNativeAndroid"; }
    std::optional<std::string> GetCountry() override;
    float GetSdkVersion() override;
    // The base request, then the synchronous read of the advertising id (a failure is logged).
    void InitInstance() override;
    void ShowDialogNeutral(const std::optional<std::string>& title, const std::optional<std::string>& message,
                           const std::optional<std::string>& accept, const std::optional<std::string>& neutral,
                           const std::optional<std::string>& decline) override;
    void ShowDialogConfirm(const std::optional<std::string>& title, const std::optional<std::string>& message,
                           const std::optional<std::string>& yes, const std::optional<std::string>& no) override;
    void ShowInfoPopup(const std::optional<std::string>& title, const std::optional<std::string>& message,
                       const std::optional<std::string>& ok) override;
    void DismissCurrentAlert() override;
    std::int64_t GetFreeMemory() override;
    std::optional<std::string> GetIdentifierForVendor() override;
    std::string GetOperatingSystem() override { return "Android"; }
    std::string GetOperatingSystemVersion() override;
    // Sends the app to the background (moveTaskToBack); the process keeps running.
    void QuitApplication() override;
    std::string GetDeviceModel() override;
    std::string GetDeviceManufacturer() override;
    // API level 31 and above: the chip fields; below: "ro.hardware" and "ro.board.platform".
    std::pair<std::optional<std::string>, std::optional<std::string>> GetBoardInfo() override;
    // android.os.SystemProperties.get(key, "unknown").
    std::string GetSystemProperty(const std::string& key);

private:
    // The pop-ups class's static call; nothing when the platform has no such class.
    NativeValue PopUps(std::string_view method, NativeArguments arguments);
};

// The Windows-store helper: fixed answers, no native dialogs.
class MobileNativeUWP : public MobileNative {
public:
    std::string ClassName() const override { return "MobileNativeUWP"; }
    // The base answer; when it throws, the failure is logged and the answer is "Unknown".
    std::optional<std::string> GetCountry() override;
    void ShowDialogNeutral(const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&) override {}
    void ShowDialogConfirm(const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&) override {}
    void ShowInfoPopup(const std::optional<std::string>&, const std::optional<std::string>&,
                       const std::optional<std::string>&) override {}
    std::string GetOperatingSystem() override { return "Windows"; }
};

// The component of the "MobileNative" object: the native side's "OnButton" messages go to the
// helper; any other message is logged as a warning.
class MobileNativeObject final : public engine::core::Component, public engine::platform::NativeMessageReceiver {
public:
    void OnNativeMessage(const std::string& method, const std::string& argument) override;
};

// Whether an Android package of that name is installed: the current activity's package manager
// finds it (getPackageInfo(name, 0)); any failure, a missing activity too, is false.
struct AppChecker {
    static bool IsAppInstalled(const std::string& schemeOrBundle);
};

}  // namespace tamrows::client
