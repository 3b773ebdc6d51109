/*
 * Checks how command-line arguments turn into client options or into a refusal text. A table pairs
 * argument lists with the exact error expected, or with an empty error and the option values
 * expected, and one loop parses each row. Single parses after the loop cover options the table has
 * no column for, such as the launch address, screen size, start time, input script and file links.
 * Each check parses its own argument list from scratch, so no result depends on an earlier one.
 */
#include "client/app/client_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamrows::client {
namespace {

TEST(ClientOptionsTest, ArgumentsGiveOptionsOrARefusal) {
    // Rows fill these fields by position, so a field added in the middle shifts the values of the
    // rows below.
    struct Case {
        // Views into string literals, which live as long as the program. A row needs at least one
        // argument, because the loop calls back() on the list.
        std::vector<std::string_view> arguments;
        // Empty means the arguments are accepted. Otherwise the whole text is compared, so
        // rewording a refusal in the parser means changing it here too.
        std::string error;
        bool local;
        std::uint64_t frames;
        std::uint64_t seed;
        std::optional<std::uint64_t> dumpFrame;
        std::string runFolder;
    };
    // The first row fixes the defaults: 1200 frames, seed 0, no dump frame, folder "run". A value
    // may follow its option as the next argument or after "=". The form matters for "-1": as a
    // separate argument it is taken for an option, while "--seed=-1" gets as far as the number
    // check and is refused there.
    const std::vector<Case> cases = {
        {{"--headless"}, "", false, 1200, 0, std::nullopt, "run"},
        {{"--headless", "--local", "--frames", "60", "--seed=7", "--dump-frame", "3", "--run-folder", "/srv/run"},
         "", true, 60, 7, 3, "/srv/run"},
        {{"--local"}, "Give --headless or --window", true, 1200, 0, std::nullopt, "run"},
        {{"--headless", "--frames", "-1"},
         "The option --frames needs a value, but \"-1\" looks like an option (write --frames=-1 to use it as the value)",
         false, 1200, 0, std::nullopt, "run"},
        {{"--headless", "--seed=-1"}, "The option --seed needs a whole number, 0 or more, not \"-1\"", false, 1200, 0,
         std::nullopt, "run"},
        {{"--headless", "--dump-frame"}, "The option --dump-frame needs a value", false, 1200, 0, std::nullopt, "run"},
        // The engine takes 0 frames as no limit, which the help does not offer; the bound is the local host's.
        {{"--headless", "--frames", "0"}, "The option --frames needs a whole number of frames from 1 to 2147483647, not \"0\"",
         false, 1200, 0, std::nullopt, "run"},
        {{"--headless", "--frames=2147483648"},
         "The option --frames needs a whole number of frames from 1 to 2147483647, not \"2147483648\"", false, 1200, 0,
         std::nullopt, "run"},
        // An empty run folder would put the data folder at the filesystem root.
        {{"--headless", "--run-folder", ""}, "The option --run-folder needs a value, not an empty text", false, 1200, 0,
         std::nullopt, "run"},
        {{"--headless", "--package="}, "The option --package needs a value, not an empty text", false, 1200, 0, std::nullopt,
         "run"},
        {{"--headless", "--window"}, "Give one of --headless and --window, not both", false, 1200, 0, std::nullopt, "run"},
        {{"--headless", "--screenshot", "shot.png"}, "The option --screenshot needs --window", false, 1200, 0, std::nullopt,
         "run"},
        {{"--window", "--frames", "5", "--screenshot=shot.png"}, "", false, 5, 0, std::nullopt, "run"},
        {{"--headless", "--screen=1920"},
         "The option --screen needs a size WxH of whole numbers from 1 to 65536, not \"1920\"", false, 1200, 0,
         std::nullopt, "run"},
        {{"--headless", "--screen", "0x10"},
         "The option --screen needs a size WxH of whole numbers from 1 to 65536, not \"0x10\"", false, 1200, 0,
         std::nullopt, "run"},
    };
    for (const Case& c : cases) {
        const ClientCommandLine line = ParseClientCommandLine(c.arguments);
        // The last argument labels a failing row; the --run-folder row ends in an empty text, so
        // its label is blank.
        EXPECT_EQ(line.error, c.error) << c.arguments.back();
        // Refused rows stop here, so the option values they list are fillers that nothing
        // compares.
        if (!c.error.empty()) continue;
        EXPECT_EQ(line.options.local, c.local) << c.arguments.back();
        EXPECT_EQ(line.options.frames, c.frames) << c.arguments.back();
        EXPECT_EQ(line.options.seed, c.seed) << c.arguments.back();
        EXPECT_EQ(line.options.dumpFrame, c.dumpFrame) << c.arguments.back();
        EXPECT_EQ(line.options.runFolder, c.runFolder) << c.arguments.back();
    }
    // A launch address keeps its query whole, "=" included.
    const std::vector<std::string_view> linked = {"--headless", "--launch-url=tmw://start?gift=localgift&open=cart"};
    // The argument holds three "=". Cutting at the first keeps the whole address; cutting at the
    // last would leave just "cart".
    EXPECT_EQ(ParseClientCommandLine(linked).options.launchUrl, "tmw://start?gift=localgift&open=cart");
    const std::vector<std::string_view> portrait = {"--headless", "--screen", "1080x2400"};
    const ClientCommandLine line = ParseClientCommandLine(portrait);
    EXPECT_EQ(line.error, "");
    // Width comes first in WxH. The unequal sides would reveal a swap.
    EXPECT_EQ(line.options.screenWidth, 1080);
    EXPECT_EQ(line.options.screenHeight, 2400);
    // A window opens at 1280 × 720 unless a size is given; its frames are limited only when given.
    const std::vector<std::string_view> window = {"--window"};
    const ClientCommandLine windowLine = ParseClientCommandLine(window);
    EXPECT_EQ(windowLine.options.screenWidth, 1280);
    EXPECT_EQ(windowLine.options.screenHeight, 720);
    // The frame count alone can't tell a typed 1200 from the default, hence a separate flag.
    EXPECT_FALSE(windowLine.options.framesGiven);
    const std::vector<std::string_view> pinned = {"--headless", "--start-time=1767225600"};
    EXPECT_EQ(ParseClientCommandLine(pinned).options.startTime, 1767225600);
    // Unset is kept apart from 0, which would itself be a start time.
    EXPECT_EQ(ParseClientCommandLine(portrait).options.startTime, std::nullopt) << "the system clock's";
    const std::vector<std::string_view> scripted = {"--window", "--input-script", "steps.json"};
    EXPECT_EQ(ParseClientCommandLine(scripted).options.inputScript, "steps.json");
    const std::vector<std::string_view> links = {"--headless", "--local", "--file-links", "http://127.0.0.1:8080/logs"};
    EXPECT_EQ(ParseClientCommandLine(links).options.fileLinkBase, "http://127.0.0.1:8080/logs");
    EXPECT_EQ(ParseClientCommandLine(portrait).options.fileLinkBase, std::nullopt);
    const std::vector<std::string_view> fileLinks = {"--headless", "--file-links=/tmp/logs"};
    // "/tmp/logs" is not empty, so it is the address check that refuses it.
    EXPECT_EQ(ParseClientCommandLine(fileLinks).error, "The option --file-links needs an http or https address, not \"/tmp/logs\"");
    const std::vector<std::string_view> unscripted = {"--headless", "--input-script="};
    // "=" with nothing after it counts as an empty value, worded differently from an option whose
    // value is absent.
    EXPECT_EQ(ParseClientCommandLine(unscripted).error, "The option --input-script needs a value, not an empty text");
    const std::vector<std::string_view> help = {"--help"};
    // The table refuses --local alone for lacking --headless or --window; --help is exempt from
    // that demand.
    EXPECT_TRUE(ParseClientCommandLine(help).error.empty()) << "help needs no back end";
}

}  // namespace
}  // namespace tamrows::client
