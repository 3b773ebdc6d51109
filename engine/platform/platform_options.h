#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// A screen size in pixels.
struct ScreenSize {
    int width = 0, height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The size "WxH" (each side a whole number from 1 to 65536), or none for any other text.
std::optional<ScreenSize> ReadScreenSize(std::string_view text);

// The platform's settings from the command line. Every option is "--name=value"; unknown
// arguments are left for others.
struct PlatformOptions {
    // "--headless": no window; folders under one run folder, device facts from these options.
    bool headless = false;
    // "--run-folder=": the folder the headless folders sit under (default "run").
    std::string runFolder = "run";
    // "--data-folder=", "--cache-folder=", "--package-folder=": override one folder each.
    std::optional<std::string> dataFolder, cacheFolder, packageFolder;
    // "--launch-url=": the address the application starts with.
    std::string launchUrl;
    // Headless device facts: "--device-name=", "--device-model=", "--os=", "--os-version=",
    // "--cpu=", "--cpu-count=", "--cpu-mhz=", "--memory-mb=", "--reachability=" (0, 1 or 2).
    std::string deviceName = "headless";
    std::string deviceModel = "headless";
    std::string operatingSystem = "Linux";
    std::string operatingSystemVersion = "0";
    std::string processorType = "virtual";
    int processorCount = 1;
    int processorFrequency = 0;
    int systemMemorySize = 1024;
    int reachability = 2;
    // "--region=": the headless device's region (two letters, as a locale names it).
    std::string region = "US";
    // "--screen=WxH": the headless display's size in pixels (each 1 to 65536).
    int screenWidth = 1920;
    int screenHeight = 1080;

    // Reads the options from `args` (argv without the program name). Throws std::invalid_argument
    // naming the option when a number is not one, reachability is out of range or the screen size
    // is not WxH.
    static PlatformOptions Parse(const std::vector<std::string>& args);
};

}  // namespace engine::platform
