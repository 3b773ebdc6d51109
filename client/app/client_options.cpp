/*
 * Turns the program's arguments into a ClientOptions value and checks the files that options name
 * before a run depends on them. ParseClientCommandLine hands three callbacks to ReadOptions, which
 * walks the arguments; values land in the options through Apply, and the rules that join several
 * options are checked once reading is over. Refusals travel as text, an empty string meaning
 * success, so a failure can be shown to the user as it stands. The two file helpers follow the
 * same convention and keep no state between calls.
 */
#include "client/app/client_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "client/localhost/option_reader.h"
#include "engine/platform/platform_options.h"

namespace tamrows::client {

namespace {

// A name listed here also needs its own branch in Apply: the last else there takes whatever
// numeric option is left as --dump-frame.
constexpr std::string_view kOptionsWithValue[] = {"--package", "--run-folder", "--frames", "--seed", "--dump-frame",
                                                   "--screen", "--start-time", "--screenshot",
                                                   "--input-script", "--records", "--launch-url", "--file-links"};

// Stores one value and returns an empty string, or returns the refusal. A field is written after
// its value has passed the checks, so a refused value leaves the options as they were.
std::string Apply(ClientOptions& options, std::string_view option, std::string_view value) {
    if (option == "--package") {
        options.packageFolder = value;
        return {};
    }
    if (option == "--run-folder") {
        options.runFolder = value;
        return {};
    }
    if (option == "--screenshot") {
        // An empty name is how the options say that no screenshot was asked for, so storing one
        // would drop the request silently. --records and --input-script refuse it for the same
        // reason.
        if (value.empty()) return "The option --screenshot needs a file name";
        options.screenshot = value;
        return {};
    }
    if (option == "--records") {
        if (value.empty()) return "The option --records needs a file name";
        options.recordsFile = value;
        return {};
    }
    if (option == "--launch-url") {
        options.launchUrl = value;
        return {};
    }
    if (option == "--file-links") {
        // The test looks at the scheme alone, in lower case; the rest of the address is taken as
        // given.
        if (!value.starts_with("http://") && !value.starts_with("https://"))
            return "The option --file-links needs an http or https address, not \"" + std::string(value) + "\"";
        options.fileLinkBase = std::string(value);
        return {};
    }
    if (option == "--input-script") {
        if (value.empty()) return "The option --input-script needs a file name";
        options.inputScript = value;
        return {};
    }
    if (option == "--frames") {
        // 0 is no limit for the engine's loop, which the help does not offer: a run always ends.
        std::int64_t frames = 0;
        // The 1 is the smallest count accepted, which also makes the cast to unsigned below
        // lossless.
        if (std::string refusal = ReadFrameCount(value, 1, frames); !refusal.empty()) return refusal;
        options.frames = static_cast<std::uint64_t>(frames);
        // Keeps a typed --frames 1200 apart from the default 1200: a window run stops at the first
        // and goes on until it is closed with the second.
        options.framesGiven = true;
        return {};
    }
    if (option == "--screen") {
        const auto size = engine::platform::ReadScreenSize(value);
        if (!size) return "The option --screen needs a size WxH of whole numbers from 1 to 65536, not \"" + std::string(value) + "\"";
        options.screenWidth = size->width;
        options.screenHeight = size->height;
        // Stops ParseClientCommandLine from replacing this size with the window's default.
        options.screenGiven = true;
        return {};
    }
    // What reaches this point is numeric: the seed, the start time or the frame to dump. The
    // number is read as a signed 64-bit value, so the largest one accepted is 2^63 - 1, for a seed
    // too.
    const std::optional<std::int64_t> number = WholeNumber(value);
    if (!number) return "The option " + std::string(option) + " needs a whole number, 0 or more, not \"" + std::string(value) + "\"";
    const auto whole = static_cast<std::uint64_t>(*number);
    if (option == "--seed") options.seed = whole;
    else if (option == "--start-time") options.startTime = *number;
    else options.dumpFrame = whole;
    return {};
}

}  // namespace

// The path comes from a macro set for the build, so it does not follow the executable when that is
// moved.
std::string ClientOptions::DefaultPackageFolder() { return TAMROWS_CLIENT_PACKAGE_DIR; }

// Each later check runs only while line.error is empty, so the first refusal is the one reported.
ClientCommandLine ParseClientCommandLine(std::span<const std::string_view> arguments) {
    ClientCommandLine line;
    // The callbacks below hold this reference into `line`, so the grammar must not be used after
    // this call returns.
    ClientOptions& options = line.options;
    OptionGrammar grammar;
    grammar.takesValue = [](std::string_view option) {
        for (const std::string_view known : kOptionsWithValue)
            if (option == known) return true;
        return false;
    };
    // Returning false tells the reader that the argument is no flag of this program.
    grammar.flag = [&options](std::string_view argument) {
        if (argument == "--headless") options.headless = true;
        else if (argument == "--window") options.window = true;
        else if (argument == "--local") options.local = true;
        else if (argument == "--verbose") options.verbose = true;
        else if (argument == "--help" || argument == "-h") options.help = true;
        else return false;
        return true;
    };
    grammar.apply = [&options](std::string_view option, std::string_view value) { return Apply(options, option, value); };
    line.error = ReadOptions(arguments, grammar);
    // The two flags are equal when both are missing and when both are given, so one comparison
    // catches both mistakes; the message then tells them apart. A request for help needs neither.
    if (line.error.empty() && !options.help && options.headless == options.window)
        line.error = options.window ? "Give one of --headless and --window, not both" : "Give --headless or --window";
    if (line.error.empty() && !options.screenshot.empty() && !options.window)
        line.error = "The option --screenshot needs --window";
    // The struct starts with the headless size, 1920x1080. The window's size is chosen after all
    // arguments are read because --screen and --window may come in either order.
    if (options.window && !options.screenGiven) {
        options.screenWidth = 1280;
        options.screenHeight = 720;
    }
    return line;
}

namespace {

std::string Named(std::string_view option, const std::string& path) {
    return "The option " + std::string(option) + " names " + path;
}

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace

// Goes through stat, open and read, and words the refusal for the step that failed. An empty file
// gives empty bytes and an empty refusal, so callers must test `refusal`, not `bytes`.
OptionFile ReadOptionFile(std::string_view option, const std::string& path) {
    OptionFile file;
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) {
        // Copied first, since building the message may allocate and change errno.
        const int error = errno;
        file.refusal = Named(option, path) + (error == ENOENT ? ", which does not exist"
                                                                : ", which cannot be read (" + SystemReason(error) + ")");
        return file;
    }
    // Opening a folder for reading can succeed and fail only at the first read, so it is refused
    // here with a clearer reason.
    if (S_ISDIR(facts.st_mode)) {
        file.refusal = Named(option, path) + ", which is a folder, not a file";
        return file;
    }
    // O_CLOEXEC keeps the descriptor out of programs this process may start.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        file.refusal = Named(option, path) + ", which cannot be read (" + SystemReason(errno) + ")";
        return file;
    }
    char buffer[1 << 16];
    while (true) {
        // A read may return less than the buffer holds, so the loop goes on until 0. A file of
        // 100000 bytes can arrive as 65536, then 34464, then 0.
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        // A signal came before any byte was read; trying again loses nothing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            file.refusal = Named(option, path) + ", which cannot be read (" + SystemReason(errno) + ")";
            // Drops what was read so far, so that a refusal never comes with half a file. The
            // break, rather than a return, lets the descriptor be closed.
            file.bytes.clear();
            break;
        }
        if (got == 0) break;
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return file;
}

std::string CheckOptionOutput(std::string_view option, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The overload with an error code does not throw. A path that does not exist yet gives false
    // and goes on, which is the usual case for an output file.
    if (fs::is_directory(path, error)) return Named(option, path) + ", which is a folder, not a file";
    // A bare name such as shot.png has no parent, so the probe is made in "."; out/shot.png puts
    // it in out.
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    // A file made in the folder and removed at once: the one answer the system gives for certain
    // (a read-only disk, permissions, a missing folder, a file where the folder should be).
    std::string probe = (fs::path(folder) / ".tamrows-write-check-XXXXXX").string();
    // mkstemp writes the real name over the six X's, so the string must be writable, and the
    // unlink below needs the changed text. It creates a new file and never opens an existing one.
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) {
        const int reason = errno;
        return Named(option, path) + ", but no file can be made in its folder " + folder + " (" + SystemReason(reason) + ")";
    }
    ::close(descriptor);
    ::unlink(probe.c_str());
    return {};
}

// The defaults are written out in the text, except for the package folder, so a default changed in
// ClientOptions has to be changed here as well.
std::string ClientUsage() {
    return "usage: tamrows_client (--headless | --window [--screenshot FILE]) [--local] [--package DIR]\n"
           "                      [--run-folder DIR] [--frames N] [--seed N] [--dump-frame N] [--screen WxH]\n"
           "                      [--start-time N] [--input-script FILE] [--records FILE] [--launch-url ADDRESS]\n"
           "                      [--file-links URL]\n"
           "                      [--verbose]\n"
           "  --headless        run without a window, on virtual time\n"
           "  --window          run in a window (until it closes, or for --frames N frames)\n"
           "  --screenshot FILE with --window: write the last frame's picture as PNG after the run\n"
           "  --local           play against the in-process local server\n"
           "  --file-links URL  with --local: the local server's file links (the support logs' upload) name\n"
           "                    addresses under URL (default: none, and the logs go as text)\n"
           "  --package DIR     the package: configs.bin, b/ and resources.zip (default: the build's sample,\n"
           "                    " + ClientOptions::DefaultPackageFolder() + ")\n"
           "  --run-folder DIR  where the data (log.log, log_prev.log, localStorage), cache and profiles go\n"
           "                    (default: run)\n"
           "  --frames N        the frames (of 1/60 s) the run takes before it quits, 1 or more (default: 1200)\n"
           "  --seed N          the seed of the run's random values (default: 0)\n"
           "  --dump-frame N    write frame N's record (clocks, scene trees, log lines, requests) as JSON\n"
           "  --records FILE    write every frame's record to FILE, one JSON line a frame\n"
           "  --screen WxH      the display's size in pixels (default: 1920x1080 headless, 1280x720 in a window)\n"
           "  --start-time N    the device clock's Unix seconds at the first frame, moved on by the frames\n"
           "                    (default: 1767225600 headless, the system clock's at the start in a window)\n"
           "  --input-script FILE  feed the script's steps to the input: {\"steps\": [{\"frame\": N, \"tap\": \"Root/Child\"},\n"
           "                    {\"frame\": N, \"tapAt\": [x, y]}, {\"frame\": N, \"key\": \"Escape\"}]}\n"
           "                    (a \"tap\" with \"ifShown\": true is passed over while nothing is shown there)\n"
           "  --launch-url ADDRESS  the address the client is launched with (a deep link, such as\n"
           "                    tmw://start?gift=localgift)\n"
           "  --verbose         also log debug entries\n"
           "An option's value may also follow an '=' (--frames=600); a value that begins with '-' must.\n";
}

}  // namespace tamrows::client
