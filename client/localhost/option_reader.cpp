/*
 * Walks a command line once from left to right, asking the caller's grammar about each argument:
 * first whether it is a flag, then whether it is an option and what its value does. Refusals
 * travel as text, with empty meaning accepted, and the first one ends the walk, while whatever
 * earlier arguments applied stays applied. The number readers turn a value's text into a checked
 * count.
 */
#include "client/localhost/option_reader.h"

#include <charconv>
#include <string>

namespace tamrows::client {

std::string ReadOptions(std::span<const std::string_view> arguments, const OptionGrammar& grammar) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (grammar.flag(argument)) continue;
        const std::size_t equals = argument.find('=');
        // Without an '=' `equals` is npos and the whole argument is the option; "--player=a=b"
        // splits at the first '=' into "--player" and "a=b".
        const std::string_view option = argument.substr(0, equals);
        std::string error;
        if (!grammar.takesValue(option)) {
            error = "Unknown option \"" + std::string(argument) + "\"";
        } else if (equals != std::string_view::npos ? equals + 1 == argument.size()
                                                     : i + 1 < arguments.size() && arguments[i + 1].empty()) {
            // An empty folder would put files at the filesystem root or in the current folder.
            error = "The option " + std::string(option) + " needs a value, not an empty text";
        } else if (equals != std::string_view::npos) {
            error = grammar.apply(option, argument.substr(equals + 1));
        } else if (i + 1 >= arguments.size()) {
            error = "The option " + std::string(option) + " needs a value";
        } else if (arguments[i + 1].starts_with("-")) {
            error = "The option " + std::string(option) + " needs a value, but \"" + std::string(arguments[i + 1]) +
                    "\" looks like an option (write " + std::string(option) + "=" + std::string(arguments[i + 1]) +
                    " to use it as the value)";
        } else {
            // The increment consumes the value, so the loop does not read it again as an option.
            error = grammar.apply(option, arguments[++i]);
        }
        if (!error.empty()) return error;
    }
    return {};
}

std::string ReadFrameCount(std::string_view value, std::int64_t lowest, std::int64_t& frames) {
    const std::optional<std::int64_t> number = WholeNumber(value);
    if (!number || *number < lowest || *number > kMaxFrames) {
        return "The option --frames needs a whole number of frames from " + std::to_string(lowest) + " to " +
               std::to_string(kMaxFrames) + ", not \"" + std::string(value) + "\"";
    }
    // Written only on success: a refused value leaves the caller's count as it was.
    frames = *number;
    return {};
}

std::optional<std::int64_t> WholeNumber(std::string_view value) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with `end` at the
    // 'x', so the end check refuses it. Empty text and overflow come back as `error`.
    if (error != std::errc() || end != value.data() + value.size() || number < 0) return std::nullopt;
    return number;
}

}  // namespace tamrows::client
