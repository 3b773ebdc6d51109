#include "engine/platform/platform_options.h"

#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

namespace engine::platform {
namespace {

int Number(std::string_view name, std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw std::invalid_argument("--" + std::string(name) + ": \"" + std::string(text) + "\" is not a number from " +
                                    std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

// "WxH", each side a number from 1 to 65536.
void ScreenSize(std::string_view name, std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    const auto fail = [&] {
        throw std::invalid_argument("--" + std::string(name) + ": \"" + std::string(text) +
                                    "\" is not a size WxH of numbers from 1 to 65536");
    };
    if (x == std::string_view::npos) fail();
    try {
        const int w = Number(name, text.substr(0, x), 1, 65536);
        const int h = Number(name, text.substr(x + 1), 1, 65536);
        width = w;
        height = h;
    } catch (const std::invalid_argument&) {
        fail();
    }
}

}  // namespace

PlatformOptions PlatformOptions::Parse(const std::vector<std::string>& args) {
    PlatformOptions o;
    using Setter = std::function<void(std::string_view name, std::string_view value)>;
    const auto text = [](std::string& field) { return Setter([&field](auto, auto v) { field = v; }); };
    const auto optional = [](std::optional<std::string>& field) {
        return Setter([&field](auto, auto v) { field = std::string(v); });
    };
    const auto number = [](int& field, int min, int max) {
        return Setter([&field, min, max](auto n, auto v) { field = Number(n, v, min, max); });
    };
    const std::map<std::string_view, Setter> setters = {
        {"run-folder", text(o.runFolder)},
        {"data-folder", optional(o.dataFolder)},
        {"cache-folder", optional(o.cacheFolder)},
        {"package-folder", optional(o.packageFolder)},
        {"launch-url", text(o.launchUrl)},
        {"device-name", text(o.deviceName)},
        {"device-model", text(o.deviceModel)},
        {"os", text(o.operatingSystem)},
        {"os-version", text(o.operatingSystemVersion)},
        {"cpu", text(o.processorType)},
        {"cpu-count", number(o.processorCount, 1, 1 << 16)},
        {"cpu-mhz", number(o.processorFrequency, 0, 1 << 20)},
        {"memory-mb", number(o.systemMemorySize, 0, 1 << 30)},
        {"reachability", number(o.reachability, 0, 2)},
        {"screen", Setter([&o](auto n, auto v) { ScreenSize(n, v, o.screenWidth, o.screenHeight); })},
    };
    for (const std::string& arg : args) {
        std::string_view a = arg;
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (!a.starts_with("--")) continue;
        a.remove_prefix(2);
        const auto eq = a.find('=');
        if (eq == std::string_view::npos) continue;
        const auto it = setters.find(a.substr(0, eq));
        if (it != setters.end()) it->second(it->first, a.substr(eq + 1));
    }
    return o;
}

}  // namespace engine::platform
