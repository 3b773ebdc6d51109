#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamrows::client {

// What the command line of tamrows_client asks for.
struct ClientOptions {
    // "--headless": run without a window, on virtual time; "--window": run in a window (one of the
    // two is required).
    bool headless = false;
    bool window = false;
    // "--screenshot FILE": with --window, the last frame's picture written as PNG after the run.
    std::string screenshot;
    // "--local": connect to the in-process local server instead of the build's servers.
    bool local = false;
    // "--package DIR": the package folder (configs.bin, the bundles under b/, resources.zip).
    std::string packageFolder = DefaultPackageFolder();
    // "--run-folder DIR": the folder the data, cache and profile folders sit under.
    std::string runFolder = "run";
    // "--frames N": the frames the run takes before it quits.
    std::uint64_t frames = 1200;
    // Whether --frames was given (a window run without it goes on until the window closes).
    bool framesGiven = false;
    // "--seed N": the seed of the run's random values (the presentation's, and with --headless
    // --local every generated id and the local server's draws).
    std::uint64_t seed = 0;
    // "--dump-frame N": writes that frame's record as JSON to standard output.
    std::optional<std::uint64_t> dumpFrame;
    // "--file-links URL": with --local, the local server's file-link service names its links under
    // this http or https address (the support chat uploads its logs there); none: it has none.
    std::optional<std::string> fileLinkBase;
    // "--records FILE": writes every frame's record (engine::host::FrameRecord::ToJson) to FILE,
    // one line a frame; empty: none.
    std::string recordsFile;
    // "--start-time N": the device clock's Unix seconds at the first frame (the host's clock then
    // moves it on by the virtual frames); none: kHeadlessStartTime headless (a run repeats), the
    // system clock's when the run starts in a window.
    std::optional<std::int64_t> startTime;
    static constexpr std::int64_t kHeadlessStartTime = 1767225600;  // 2026-01-01 00:00:00 UTC
    // "--screen WxH": the display's size in pixels (headless: 1920 × 1080, a window: 1280 × 720 by
    // default).
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool screenGiven = false;
    // "--input-script FILE": the input script (see engine::host::ReadScriptSteps) whose steps are
    // fed to the platform, headless or in a window; empty: none.
    std::string inputScript;
    // Whether each frame waits a little in real time for work the local server posts (not an
    // option of the command line: benchmarks of frames at rest turn it off).
    bool idleWait = true;
    // Whether a window's frames wait for the display's refresh (not an option of the command line:
    // benchmarks of window frames turn it off, to measure the frame's own cost).
    bool vsync = true;
    // "--launch-url ADDRESS": the address the application is launched with (a deep link); empty:
    // none.
    std::string launchUrl;
    // "--verbose": debug entries are logged too.
    bool verbose = false;
    // "--help" or "-h": print the usage and run nothing.
    bool help = false;

    // The build's packed sample package.
    static std::string DefaultPackageFolder();
};

// The options read from the arguments after the program name, or why they are refused (each
// option with a value also as "--option=VALUE"; see ReadOptions). An unknown option, a missing
// value, a number that is not a whole number of 0 or more, a run with neither or both of --headless
// and --window, and --screenshot without --window are refused.
struct ClientCommandLine {
    ClientOptions options;
    std::string error;
};
ClientCommandLine ParseClientCommandLine(std::span<const std::string_view> arguments);

// The usage text.
std::string ClientUsage();

// A file an option names to be read: its bytes, or why it cannot be read ("The option
// --input-script names FILE, which is a folder" / "which does not exist" / "which cannot be read
// (<the system's reason>)"), one line.
struct OptionFile {
    std::string bytes;
    std::string refusal;
};
OptionFile ReadOptionFile(std::string_view option, const std::string& path);

// Why the file an option names cannot be written, found before anything is run: the path is a
// folder, or a file cannot be made in its folder (the folder is missing, no folder, or refuses
// it), with the system's reason, one line; empty when it can. Nothing is left behind.
std::string CheckOptionOutput(std::string_view option, const std::string& path);

}  // namespace tamrows::client
