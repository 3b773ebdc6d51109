#include "client/localhost/command_line.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <optional>

#include "client/network/contract/profile_files.h"

namespace tamrows::client {
namespace {

constexpr std::string_view kOptionsWithValue[] = {"--content", "--profiles", "--player", "--frames"};

bool TakesValue(std::string_view option) {
    for (const std::string_view known : kOptionsWithValue)
        if (option == known) return true;
    return false;
}

// Applies the option's value; the reason it is refused, or empty.
std::string Apply(LocalHostOptions& options, std::string_view option, std::string_view value) {
    if (option == "--content") options.contentDirectory = value;
    else if (option == "--profiles") options.profilesDirectory = value;
    else if (option == "--player") options.playerId = value;
    else {
        std::int32_t frames = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
        if (error != std::errc() || end != value.data() + value.size() || frames < 0)
            return "The option --frames needs a whole number of frames, 0 or more, not \"" + std::string(value) + "\"";
        options.frameLimit = frames;
    }
    return {};
}

std::string Absolute(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? path : absolute.lexically_normal()).string();
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument == "--verbose") {
            line.options.verbose = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view option = argument.substr(0, equals);
        if (!TakesValue(option)) {
            line.error = "Unknown option \"" + std::string(argument) + "\"";
        } else if (equals != std::string_view::npos) {
            line.error = Apply(line.options, option, argument.substr(equals + 1));
        } else if (i + 1 >= arguments.size()) {
            line.error = "The option " + std::string(option) + " needs a value";
        } else if (arguments[i + 1].starts_with("-")) {
            line.error = "The option " + std::string(option) + " needs a value, but \"" + std::string(arguments[i + 1]) +
                         "\" looks like an option (write " + std::string(option) + "=" + std::string(arguments[i + 1]) +
                         " to use it as the value)";
        } else {
            line.error = Apply(line.options, option, arguments[++i]);
        }
    }
    return line;
}

std::string Usage(const LocalHostOptions& inEffect) {
    return "usage: tamrows_local [--content DIR] [--profiles DIR] [--player ID] [--frames N] [--verbose]\n"
           "  --content DIR   the package folder: configs.bin and the bundle folder b\n"
           "                  (now " + Absolute(inEffect.contentDirectory) + ")\n"
           "  --profiles DIR  the folder of the profile files and of each player's data folder\n"
           "                  (<player>.data: localStorage, log.log, log_prev.log), created when missing\n"
           "                  (now " + Absolute(inEffect.profilesDirectory) + ")\n"
           "  --player ID     the device id the player logs in with (" + quarnel::zeph::ProfileFiles::PlayerIdRule() + ")\n"
           "                  (now " + inEffect.playerId + ")\n"
           "  --frames N      the frames (of 1/60 s) the run may take (now " + std::to_string(inEffect.frameLimit) + ")\n"
           "  --verbose       also log debug entries to standard error\n"
           "An option's value may also follow an '=' (--player=ID); a value that begins with '-' must.\n";
}

}  // namespace tamrows::client
