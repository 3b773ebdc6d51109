/*
 * Handles the device-dependent part of start-up: it picks the quality level, activates the
 * platform's game service, copies the server's debug text into the log and builds placeholder
 * news. InitQuality combines a forcing profile flag with IsLowQuality, which tries the configured
 * device list first and then the platform's thresholds. Fallback values cover an absent profile,
 * GUI context, display, native helper or global configs.
 */
#include "client/features/retention/chores/small_systems.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "client/gui/core/gui_context.h"
#include "client/kernel/user_device_info.h"
#include "client/kernel/utils.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/wrappers/play_services_helper.h"
#include "client/visuals/rendering/render_sorting.h"
#include "engine/platform/platform_host.h"
#include "engine/render/shader.h"
#include "engine/view/camera.h"
#include "engine/view/project_settings.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/sdebug.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The profile flag of the current profile; false without one.
bool SmallSystemsProfileFlag(ProfileFlag flag) {
    return korv::Profile::current() != nullptr && ProfileExtra::InstanceReadonly().HasFlag(flag);
}

// The operating system's version number as the native helper reports it (0 without a helper);
// none when the native side fails to answer, which is logged: the start-up pass goes on.
std::optional<float> SmallSystemsOsVersion() {
    MobileNative* native = MobileNative::instance();
    // Zero is still judged as a version: it lies below any positive threshold and so rates the
    // device low, while the empty result of a failed read skips that test.
    if (native == nullptr) return 0.0f;
    try {
        return native->GetSdkVersion();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("[SmallSystems] No system version from the native layer: ") + error.what());
        return std::nullopt;
    }
}

// The weak-device test of one platform's thresholds: too little memory, too old a system (not
// judged when the version cannot be read), or a screen no larger than the configured resolution
// in both directions.
bool SmallSystemsBelowThresholds(const DeviceFacts& facts, std::int32_t ramMb, std::int32_t sdk, configs::Vector2Int resolution,
                                 int width, int height) {
    // Memory is tested first, so the native layer is not asked when memory already decides. The
    // comparison is strict: a device with exactly ramMb passes.
    if (facts.systemMemorySize < ramMb) return true;
    const std::optional<float> version = SmallSystemsOsVersion();
    if (version && *version < static_cast<float>(sdk)) return true;
    // Both sides must fit. Against a limit of 1280 by 720, a 1280 by 720 screen is low and a 1300
    // by 700 one is not.
    return width <= resolution.x && height <= resolution.y;
}

}  // namespace

void SmallSystems::InitQuality() {
    // A set flag short-circuits the device test, including its screen-size log line.
    const bool low = SmallSystemsProfileFlag(ProfileFlag::ForceLowQuality) || IsLowQuality();
    GuiContext* context = GuiContext::Existing();
    if (engine::view::Quality* quality = context != nullptr ? context->quality() : nullptr) {
        // A build with a single level has no low one: it stays on the level it has.
        const int level = std::min(low ? 1 : 0, quality->Count() - 1);
        // Level 1 is the low one. With three levels a low device gets min(1, 2) = 1; with a single
        // level it gets min(1, 0) = 0. A level already in place is not set again.
        if (quality->Level() != level) quality->SetLevel(level);
    }
    // Set outside the block above, so shaders get the result even without a GUI context, and a
    // later run that finds the device not low clears the keyword.
    engine::render::Shader::SetGlobalKeyword(RenderSorting::LowQualityKeyword, low);
}

bool SmallSystems::IsLowQuality() {
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    // Without a display the size is 0 by 0, which fits within any non-negative threshold
    // resolution.
    const int width = display != nullptr ? display->width : 0;
    const int height = display != nullptr ? display->height : 0;
    korv::Logger::Current().Log("screen width " + std::to_string(width) + " height " + std::to_string(height));
    // The editor is never low by this test; only the profile flag can make it so.
    if (Utils::IsNormalEditor()) return false;
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    const DeviceFacts facts = UserDeviceInfo::Facts();
    // The list is matched by exact model name and applies to every platform, before any threshold.
    if (global != nullptr && facts.deviceModel &&
        std::find(global->lowDevices.begin(), global->lowDevices.end(), *facts.deviceModel) != global->lowDevices.end()) {
        return true;
    }
    if (global == nullptr) return false;
    switch (facts.platform) {
        case DevicePlatform::IPhone:
            return SmallSystemsBelowThresholds(facts, global->iosLowQualityRam, global->iosLowQualitySDK, global->iosLowQualityResolution,
                                               width, height);
        case DevicePlatform::Android:
            return SmallSystemsBelowThresholds(facts, global->androidLowQualityRam, global->androidLowQualitySDK,
                                               global->androidLowQualityResolution, width, height);
        case DevicePlatform::Other:
        // These platforms have no thresholds, so only the device list or the profile flag can rate
        // them low.
        case DevicePlatform::WindowsStore: break;
    }
    return false;
}

void SmallSystems::InitPlayServices() {
    const DevicePlatform platform = UserDeviceInfo::Facts().platform;
    if (platform == DevicePlatform::Android && SmallSystemsProfileFlag(ProfileFlag::GooglePlayGamesEnabled)) {
        PlayServicesHelper::ActivateGooglePlayGames(nullptr);
    } else if (platform == DevicePlatform::IPhone && SmallSystemsProfileFlag(ProfileFlag::GameCenterEnabled)) {
        GameCenter::Instance().ActivateGameCenter(nullptr);
    }
}

void SmallSystems::OnSDebugChanged() {
    if (korv::Profile::current() == nullptr) return;
    const std::optional<std::string>& log = SDebug::InstanceReadonly().debugLog;
    if (!log || log->empty()) return;
    korv::ILogger& logger = korv::Logger::Current();
    // A view into the profile's own text, not a copy: that text must not change while the loop
    // runs.
    std::string_view rest = *log;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The last line may lack a newline. Without this case, npos + 1 would wrap to 0 and the
        // loop would never end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        const std::string text = "[SERVER] " + std::string(line);
        // The test uses the bare line, because text already starts with the server prefix.
        // "[ERROR] x" is logged as the error "[SERVER] [ERROR] x".
        if (line.starts_with("[ERROR]")) {
            logger.LogError(text);
        } else {
            logger.Log(text);
        }
    }
}

configs::ClientNews SmallSystems::CreateFakeNews(FakeNewsType type) {
    std::array<std::uint8_t, 12> bytes{};
    // The type is the only varying byte, so the same type gets the same id on each call and types
    // with different low bytes get different ids.
    bytes[4] = static_cast<std::uint8_t>(type);
    const auto text = [type](korv::localization::LkeyCollection<FakeNewsType>& keys) {
        const korv::localization::Lkey<>* key = keys[type];
        // A type without a key, or a key without a text, gives an empty string.
        return key != nullptr ? key->Text().value_or(std::string()) : std::string();
    };
    return configs::ClientNews::MakeFakeNews(korv::ObjectId(bytes), text(NewsHeaders()), text(NewsBody()), "icon_News_Update");
}

}  // namespace tamrows::client
