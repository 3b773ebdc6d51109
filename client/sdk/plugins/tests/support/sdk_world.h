#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/wrappers/firebase_impl.h"
#include "client/sdk/plugins/wrappers/helpshift_impl.h"
#include "client/sdk/plugins/wrappers/usercentrics_impl.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/sharing.h"

namespace tamrows::client::testing {

// A headless engine world as the SDK plug-ins' host, with a scripted device bridge (Android by
// default), its web requests over `transport` when one is given (else the host's scripted one), and
// the plug-ins' process state cleared on both ends: the registry, the native helper,
// the installed SDKs and the support chat's listener, the gesture's touches, the consent's tracking request and the settings.
class SdkWorld {
public:
    explicit SdkWorld(engine::web::WebTransport* transport = nullptr) : engine({}, {}, true, transport) {
        Clear();
        auto scripted = std::make_unique<engine::platform::ScriptedDeviceBridge>(host().Loop().queue, host().Table());
        bridge = scripted.get();
        host().SetBridge(std::move(scripted));
        SdkHost::Current().host = &host();
    }
    ~SdkWorld() {
        Clear();
        UsercentricsImpl::ShowATT() = trackingRequest_;
    }

    engine::host::Host& host() { return engine.host(); }
    // Runs frames of `seconds` each.
    void Frames(int frames, float seconds = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) engine.Frame(seconds);
    }
    bool Logged(const std::string& text) const { return engine.logger->Contains(text); }
    // The log entries containing `text`.
    std::size_t LoggedCount(const std::string& text) const {
        const auto entries = engine.logger->Entries();
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.text.find(text) != std::string::npos;
        }));
    }
    // The addresses the host's browser was asked to open.
    std::vector<std::string> Opened() { return dynamic_cast<engine::platform::HeadlessBrowser&>(host().Browser()).Opened(); }

    EngineWorld engine;
    engine::platform::ScriptedDeviceBridge* bridge = nullptr;

private:
    std::function<korv::Task<void>()> trackingRequest_ = UsercentricsImpl::ShowATT();

    static void Clear() {
        OptionalPluginBase::ResetRegistry();
        MobileNative::Reset();
        FirebaseImpl::InstallSdk(nullptr);
        UsercentricsImpl::InstallSdk(nullptr);
        HelpshiftImpl::InstallSdk(nullptr);
        HelpshiftListener::Global()->target = nullptr;
        FirebaseImpl::TouchSource() = [] { return FirebaseImpl::ScreenTouches(); };
        SdkHost::Current() = SdkHost();
    }
};

}  // namespace tamrows::client::testing
