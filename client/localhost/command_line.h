#pragma once

#include <span>
#include <string>
#include <string_view>

#include "client/localhost/local_host.h"

namespace tamrows::client {

// What the command line of tamrows_local asks for.
struct CommandLine {
    // The options in effect: the defaults with every option given applied, in order.
    LocalHostOptions options;
    // True when --help or -h was given: print Usage(options) and run nothing.
    bool help = false;
    // Why the command line is refused; empty when it is accepted.
    std::string error;
};

// Parses the arguments after the program name: "--content DIR", "--profiles DIR", "--player ID",
// "--frames N" (each also as "--option=VALUE"), "--verbose", "--help" or "-h". A value given as the
// next argument may not begin with '-': "--player --help" is refused rather than taken as a player
// named "--help" (the "=" form takes any value). An unknown option, a missing value and a frame
// count that is not a whole number of 0 or more are refused too.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text, showing the folders and the player that `inEffect` holds (absolute folders), so a
// wrapper script's --help shows the folders it really passes.
std::string Usage(const LocalHostOptions& inEffect);

}  // namespace tamrows::client
