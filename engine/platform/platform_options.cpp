/*
 * Turns command-line arguments into a PlatformOptions that starts from the defaults. Parse builds
 * a table from option name to a setter bound to one field, then walks the arguments once and lets
 * the matching setter check and store the value. Numbers and screen sizes must fill their whole
 * text. Arguments that match no option are skipped, while a bad value for a known one throws.
 */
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
    // from_chars stops at the first character that does not fit, so the end check refuses "4x";
    // empty text and a value too large for int come back as an error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw std::invalid_argument("--" + std::string(name) + ": \"" + std::string(text) + "\" is not a number from " +
                                    std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

// Reads a whole number from 1 to 65536 that fills `text`.
std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65536) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ScreenSize> ReadScreenSize(std::string_view text) {
    // Splits at the first x: "1920x1080" gives 1920 and 1080, while "1x2x3" leaves "2x3" for the
    // height, which Side refuses.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<int> width = Side(text.substr(0, x)), height = Side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return ScreenSize{*width, *height};
}

PlatformOptions PlatformOptions::Parse(const std::vector<std::string>& args) {
    PlatformOptions o;
    using Setter = std::function<void(std::string_view name, std::string_view value)>;
    // The setters made here and below hold references into o, so they are usable only while this
    // call runs.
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
        {"region", text(o.region)},
        {"screen", Setter([&o](std::string_view n, std::string_view v) {
             const std::optional<ScreenSize> size = ReadScreenSize(v);
             if (!size) {
                 throw std::invalid_argument("--" + std::string(n) + ": \"" + std::string(v) +
                                             "\" is not a size WxH of numbers from 1 to 65536");
             }
             // Written only once both sides were read, so no half-read size reaches the options.
             o.screenWidth = size->width;
             o.screenHeight = size->height;
         })},
    };
    // Arguments apply in order, so the last of a repeated option wins.
    for (const std::string& arg : args) {
        std::string_view a = arg;
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (!a.starts_with("--")) continue;
        a.remove_prefix(2);
        // The first '=' ends the name and later ones belong to the value: "--device-name=a=b"
        // stores "a=b".
        const auto eq = a.find('=');
        // "--region" alone is skipped, but "--region=" stores an empty text.
        if (eq == std::string_view::npos) continue;
        const auto it = setters.find(a.substr(0, eq));
        if (it != setters.end()) it->second(it->first, a.substr(eq + 1));
    }
    return o;
}

}  // namespace engine::platform
