/*
 * Checks how the host's command line is parsed: which options are taken, which are refused and
 * with what exact text, and what the usage then shows. Refusals and defaults run through one table
 * of cases, while the usage test feeds the parsed options back into the usage text.
 */
#include "client/localhost/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tamrows::client {
namespace {

TEST(CommandLineTest, OptionsAndRefusals) {
    // The range rows sit just outside the limits: -1 is one below 0, and 2147483648 is one above
    // kMaxFrames. The -1 is written with '=' because as an argument of its own it would be refused
    // for looking like an option, before its number was read.
    const struct {
        std::vector<std::string_view> arguments;
        std::string error;  // empty: accepted
        std::string player;
        std::string profiles;
        bool help;
    } cases[] = {
        {{}, "", "local-player", "profiles", false},
        {{"--player", "p1", "--profiles", "dir"}, "", "p1", "dir", false},
        {{"--player=--help"}, "", "--help", "profiles", false},
        {{"--profiles=-odd", "-h"}, "", "local-player", "-odd", true},
        {{"--player", "--help"}, "The option --player needs a value, but \"--help\" looks like an option "
                                 "(write --player=--help to use it as the value)", "", "", false},
        {{"--profiles", "-x"}, "The option --profiles needs a value, but \"-x\" looks like an option "
                               "(write --profiles=-x to use it as the value)", "", "", false},
        {{"--content"}, "The option --content needs a value", "", "", false},
        {{"--players", "p"}, "Unknown option \"--players\"", "", "", false},
        {{"p1"}, "Unknown option \"p1\"", "", "", false},
        {{"--frames", "12x"}, "The option --frames needs a whole number of frames from 0 to 2147483647, not \"12x\"", "", "", false},
        {{"--frames=-1"}, "The option --frames needs a whole number of frames from 0 to 2147483647, not \"-1\"", "", "", false},
        {{"--frames=2147483648"}, "The option --frames needs a whole number of frames from 0 to 2147483647, not \"2147483648\"",
         "", "", false},
        // An empty folder would write the player's data folder into the current folder.
        {{"--profiles", ""}, "The option --profiles needs a value, not an empty text", "", "", false},
        {{"--content="}, "The option --content needs a value, not an empty text", "", "", false},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        // front() may not be called on an empty vector, so the row without arguments gets a label
        // of its own.
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : std::string(c.arguments.front()));
        EXPECT_EQ(line.error, c.error);
        // Rows with a refusal leave their other columns blank, so only their text is compared.
        if (!c.error.empty()) continue;
        EXPECT_EQ(line.options.playerId, c.player);
        EXPECT_EQ(line.options.profilesDirectory, c.profiles);
        EXPECT_EQ(line.help, c.help);
    }
    // Verbose and the accepted frame count have no column in the table and are checked on their
    // own.
    EXPECT_TRUE(ParseCommandLine(std::vector<std::string_view>{"--verbose"}).options.verbose);
    EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{"--frames", "120"}).options.frameLimit, 120);
}

// What a wrapper passes before --help is what the usage shows, so its folders are the real ones.
TEST(CommandLineTest, UsageShowsTheFoldersInEffect) {
    const std::vector<std::string_view> arguments = {"--content", "/srv/content", "--profiles", "/srv/profiles", "--help"};
    const CommandLine line = ParseCommandLine(arguments);
    // The usage is only worth reading if the arguments before --help were accepted, so the test
    // stops here otherwise.
    ASSERT_TRUE(line.help);
    const std::string usage = Usage(line.options);
    EXPECT_NE(usage.find("(now /srv/content)"), std::string::npos) << usage;
    EXPECT_NE(usage.find("(now /srv/profiles)"), std::string::npos) << usage;
    // No --player was given, so the usage has to name the default.
    EXPECT_NE(usage.find("(now local-player)"), std::string::npos) << usage;
}

}  // namespace
}  // namespace tamrows::client
