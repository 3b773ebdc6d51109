// Feeds arbitrary button reports and native answers to the native mobile helper. The first bytes
// pick what each scripted native method answers (nothing, a text, a number or a flag, a number
// taken from the input); the rest is the text of a button report and of the text answers. The
// helper never crashes, answers a board pair of texts, never a negative free memory, and a pending
// dialog completes exactly when the report is the decimal text of a button code (0, 1 or 2).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/engine_bridge/native_adapters.h"
#include "client/kernel/engine_seams.h"
#include "client/sdk/plugins/mobile_native.h"
#include "engine/core/object_table.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/platform/device_bridge.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

namespace {

namespace bridge = engine::platform;
using tamrows::client::NativeArguments;

// The kernel's native calls over the scripted bridge's classes.
class ScriptedClassCalls final : public tamrows::client::INativeClass {
public:
    explicit ScriptedClassCalls(std::shared_ptr<bridge::NativeClass> native) : native_(std::move(native)) {}
    tamrows::client::NativeValue CallStatic(std::string_view method, const NativeArguments& arguments) override {
        std::vector<bridge::NativeValue> args;
        for (const auto& argument : arguments) args.push_back(tamrows::client::BridgeValueOf(argument));
        return tamrows::client::KernelValueOf(native_->CallStatic(method, std::move(args)));
    }
    tamrows::client::NativeValue GetStatic(std::string_view field) override { return CallStatic(field, {}); }

private:
    std::shared_ptr<bridge::NativeClass> native_;
};

class ScriptedBridgeCalls final : public tamrows::client::INativeCalls {
public:
    explicit ScriptedBridgeCalls(bridge::ScriptedDeviceBridge& scripted) : scripted_(scripted) {}
    std::shared_ptr<tamrows::client::INativeClass> FindClass(std::string_view name) override {
        std::shared_ptr<bridge::NativeClass> native = scripted_.Class(name);
        return native ? std::make_shared<ScriptedClassCalls>(std::move(native)) : nullptr;
    }

private:
    bridge::ScriptedDeviceBridge& scripted_;
};

// Reads the input front to back; past its end every read is zero or empty.
struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    double Number() {
        std::uint8_t bytes[sizeof(double)] = {};
        for (std::uint8_t& byte : bytes) byte = Byte();
        double number = 0;
        std::memcpy(&number, bytes, sizeof number);
        return number;
    }
    std::string Rest() { return std::string(reinterpret_cast<const char*>(data), size); }
};

bridge::NativeValue AnswerOf(std::uint8_t kind, double number, const std::string& text) {
    switch (kind % 5) {
        case 0: return {};
        case 1: return bridge::NativeValue(text);
        case 2: return bridge::NativeValue(number);
        case 3: return bridge::NativeValue((kind & 8) != 0);
        default: throw std::runtime_error("native failure");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        return true;
    }();
    (void)quiet;
    // Text-only inputs (the seeds) are the button report alone, every native method answering none.
    FuzzInput input{data, size};
    const bool scripted = size > 0 && data[0] < 0x20;
    std::uint8_t kinds[6] = {};
    double number = 0;
    if (scripted) {
        for (std::uint8_t& kind : kinds) kind = input.Byte();
        number = input.Number();
    }
    const std::string text = input.Rest();

    engine::loop::MainThreadQueue queue;
    engine::core::ObjectTable table;
    bridge::ScriptedDeviceBridge scripted_bridge(queue, table);
    const std::pair<const char*, const char*> methods[] = {
        {"android.os.Build$VERSION", "SDK_INT"}, {"android.os.Build", "SOC_MANUFACTURER"}, {"android.os.Build", "SOC_MODEL"},
        {"android.os.SystemProperties", "get"},  {tamrows::client::MobileNativeAndroid::PopUpsClass.data(), "getFreeMemory"},
        {"android.os.Build", "MODEL"}};
    for (std::size_t i = 0; i < std::size(methods); ++i) {
        scripted_bridge.ScriptMethod(methods[i].first, methods[i].second,
                                     [kind = kinds[i], number, text](const std::vector<bridge::NativeValue>&) {
                                         return AnswerOf(kind, number, text);
                                     });
    }
    for (const char* popUp : {"showDialogConfirm", "showInfoPopup"}) {
        scripted_bridge.ScriptMethod(tamrows::client::MobileNativeAndroid::PopUpsClass.data(), popUp,
                                     [](const std::vector<bridge::NativeValue>&) { return bridge::NativeValue(); });
    }
    tamrows::client::Engine::SetNativeCalls(std::make_shared<ScriptedBridgeCalls>(scripted_bridge));

    tamrows::client::MobileNativeAndroid helper;
    const auto board = helper.GetBoardInfo();
    if (!board.first || !board.second) std::abort();
    if (helper.GetFreeMemory() < 0) std::abort();
    try {
        (void)helper.GetSdkVersion();
        (void)helper.GetDeviceModel();
    } catch (const std::runtime_error&) {
        // a wrong answer is refused, as a failing call is
    }

    auto answer = helper.Dialog("title", "message", "yes", "no", std::nullopt);
    helper.OnButton(text);
    // A decimal code: digits only, worth 0, 1 or 2 (leading zeros allowed).
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::string significant = digits ? text.substr(std::min(text.find_first_not_of('0'), text.size())) : std::string();
    const bool code = digits && (significant.empty() || significant == "1" || significant == "2");
    if (answer.IsCompleted() != code) std::abort();
    if (code && static_cast<int>(answer.GetResult()) != (significant.empty() ? 0 : significant[0] - '0')) std::abort();
    tamrows::client::Engine::SetNativeCalls(nullptr);
    tamrows::client::MobileNative::Reset();
    return 0;
}
