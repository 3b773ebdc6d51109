#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamrows::client {

// How a program's command line reads: flags without a value, and options whose value follows an
// '=' or comes as the next argument, which then may not begin with '-' ("--player --help" is
// refused rather than taken as a player named "--help"; the "=" form takes any value).
struct OptionGrammar {
    // Whether the option takes a value.
    std::function<bool(std::string_view option)> takesValue;
    // Applies a flag; false when `argument` is no flag of the program.
    std::function<bool(std::string_view argument)> flag;
    // Applies an option's value; the reason it is refused, or empty.
    std::function<std::string(std::string_view option, std::string_view value)> apply;
};

// Reads `arguments` (after the program name) in order; the first refusal's text ("Unknown option
// ...", "The option ... needs a value", "... not an empty text", or what `apply` refused), or empty
// when all were accepted.
std::string ReadOptions(std::span<const std::string_view> arguments, const OptionGrammar& grammar);

// The most frames a run of either program may take: the frame counters are 32-bit.
inline constexpr std::int64_t kMaxFrames = 2'147'483'647;

// Reads the value of --frames, a frame count from `lowest` to kMaxFrames, into `frames`; the
// refusal's text naming the range, or empty.
std::string ReadFrameCount(std::string_view value, std::int64_t lowest, std::int64_t& frames);

// `value` as a whole number of 0 or more, or none.
std::optional<std::int64_t> WholeNumber(std::string_view value);

}  // namespace tamrows::client
