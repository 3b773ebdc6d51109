/*
 * Turns the program's arguments into a CommandLine and builds the usage text. ParseCommandLine
 * hands ReadOptions a grammar of three callbacks: one tells which options need a value, the other
 * two write straight into the result being built. A refusal comes back as text in the error field.
 * Usage works only from the options it is handed, so given the parsed ones it shows the values in
 * effect.
 */
#include "client/localhost/command_line.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "client/localhost/option_reader.h"
#include "client/network/contract/profile_files.h"

namespace tamrows::client {
namespace {

constexpr std::string_view kOptionsWithValue[] = {"--content", "--profiles", "--player", "--frames"};

// Compares the whole name, so flags such as --verbose and unknown options both answer false.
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
        // Whatever the branches above do not name is read as a frame count, so a new entry in
        // kOptionsWithValue needs its own branch here.
        std::int64_t frames = 0;
        // The limit is written only once the count is accepted; a refused value leaves the earlier
        // frameLimit in place.
        if (std::string refusal = ReadFrameCount(value, 0, frames); !refusal.empty()) return refusal;
        options.frameLimit = static_cast<std::int32_t>(frames);
    }
    return {};
}

std::string Absolute(const std::filesystem::path& path) {
    // With an error_code a failed lookup yields an empty path instead of throwing, and the path is
    // then shown as it was given. Otherwise the dots are folded without touching the disk: from
    // /work, "../data/./b" becomes /data/b.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? path : absolute.lexically_normal()).string();
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    OptionGrammar grammar;
    grammar.takesValue = TakesValue;
    grammar.flag = [&line](std::string_view argument) {
        if (argument == "--help" || argument == "-h") line.help = true;
        else if (argument == "--verbose") line.options.verbose = true;
        else return false;
        return true;
    };
    // Like the flag callback, this one holds a reference to the local result, so the grammar must
    // not outlive this call.
    grammar.apply = [&line](std::string_view option, std::string_view value) { return Apply(line.options, option, value); };
    line.error = ReadOptions(arguments, grammar);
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
