// The messages a person sees when local play or the config tool fails: each says what went wrong
// and where, in the words it is printed with.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "client/network/contract/profile_files.h"

namespace tamrows::client {
namespace {

struct ProgramRun {
    // This is -1 when the command did not end by a normal exit. The cases expect 1, so an abnormal
    // end cannot pass for the expected failure.
    int exitCode;
    std::string err;
};

class ErrorTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("tamrows-errors-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder / "profiles");
    }
    // GoogleTest calls this after a failed expectation too, so a failing run still removes its
    // folder.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the command through the shell and hands back its exit code and error text. Standard
    // output is dropped, and err.txt is truncated by each run, so a case never sees an earlier
    // case's messages. The command goes in unquoted: a space in a path would split it into two
    // arguments.
    ProgramRun Execute(const std::string& command) const {
        const auto errFile = folder / "err.txt";
        // std::system returns a wait status, not the exit code, hence the macros on it below.
        const int status = std::system((command + " >/dev/null 2>" + errFile.string()).c_str());
        std::ifstream file(errFile);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(file), {})};
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before a program is started on it.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path folder;
};

TEST_F(ErrorTextsTest, FailuresSayWhatAndWhere) {
    const std::string host = std::string(TAMROWS_LOCAL_PATH) + " --content " + TAMROWS_LOCAL_CONTENT_DIR;
    const std::string profiles = (folder / "profiles").string();
    const std::string tool = CONFIGTOOL_PATH;
    // Declared outside the table so that the session lock taken in a case's setUp is still held
    // while that case's command runs.
    std::optional<quarnel::zeph::ProfileFiles::SessionLock> held;
    const struct {
        const char* name;
        // Run just before the case's command, not when the table is built. A case with nothing to
        // prepare still needs an empty lambda, as calling an empty std::function throws.
        std::function<void()> setUp;
        std::string command;
        int exitCode;
        std::vector<std::string> expected;
    } cases[] = {
        {"configs.bin that cannot be read",
         [&] {
             // The real bundle folder is copied beside the bad file so that the configs file is
             // what fails. Without it the run would stop at the missing b/hash, as in the "bare"
             // case, whose configs.bin is no more readable.
             Write(folder / "content" / "configs.bin", "not packed");
             std::filesystem::copy(std::filesystem::path(TAMROWS_LOCAL_CONTENT_DIR) / "b", folder / "content" / "b",
                                   std::filesystem::copy_options::recursive);
         },
         std::string(TAMROWS_LOCAL_PATH) + " --content " + (folder / "content").string() + " --profiles " + profiles, 1,
         {"[LocalHost] The configs file " + (folder / "content" / "configs.bin").string() + " cannot be loaded: "}},
        {"profile that cannot be loaded", [&] { Write(folder / "profiles" / "p1.profile", "torn"); },
         host + " --profiles " + profiles + " --player p1", 1,
         {"[LocalHost] The session ended before login was answered: The profile file '" + profiles +
              "/p1.profile' cannot be loaded: ",
          "To start the player afresh, move the file away or delete it.\n"}},
        {"player in another session", [&] { held = quarnel::zeph::ProfileFiles(folder / "profiles").Lock("p2"); },
         host + " --profiles " + profiles + " --player p2", 1,
         {"[LocalHost] The session ended before login was answered: The player 'p2' is in another session on the "
          "profile folder '" + profiles + "'; end that session first.\n"}},
        {"package without its bundle folder", [&] { Write(folder / "bare" / "configs.bin", "not read"); },
         std::string(TAMROWS_LOCAL_PATH) + " --content " + (folder / "bare").string() + " --profiles " + profiles, 1,
         {"[LocalHost] The start-up failed: Bundler: Unable to initialize BundlerProviderFallback as there is no "
          "manifestHash file in streaming assets (loading " + (folder / "bare" / "b" / "hash").string()}},
        {"player id against the rule", [] {}, host + " --profiles " + profiles + " --player a.b", 1,
         {"[LocalHost] The player id \"a.b\" cannot name a profile file: a player id is 1 to 200 characters, each an "
          "ASCII letter, a digit, '-' or '_'\n"}},
        {"config source with a wrongly typed field",
         [&] {
             // The text's layout fixes the expected position 3:37: on the third line, three spaces
             // and the assetName pair bring "cashCost" to column 25, and its value's opening quote
             // to column 37. In the broken source below, 2:11 is likewise the brace after the
             // trailing comma.
             Write(folder / "bad.json", "{\"roots\": [\n  {\"$type\": \"tamrows.configs.ItemData, Tamrows.Shared\", \"$id\": 0,\n"
                                        "   \"assetName\": \"Wood\", \"cashCost\": \"cheap\"}\n]}\n");
         },
         tool + " pack " + (folder / "bad.json").string() + " " + (folder / "out.bin").string(), 1,
         {"[ConfigTool] " + (folder / "bad.json").string() + ":3:37: object $id 0 (tamrows.configs.ItemData, "
          "Tamrows.Shared), field cashCost: expected a number, found \"cheap\"\n"}},
        {"config source that is not JSON", [&] { Write(folder / "broken.json", "{\"roots\": [\n  {\"a\": 1,}\n]}\n"); },
         tool + " pack " + (folder / "broken.json").string() + " " + (folder / "out.bin").string(), 1,
         {"[ConfigTool] " + (folder / "broken.json").string() + ":2:11: invalid JSON: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const ProgramRun run = Execute(c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Fragments are matched anywhere in the error text. One that ends in ": " leaves the
        // underlying cause open, while one that ends in a line break also pins where the message
        // stops.
        for (const std::string& fragment : c.expected) EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
        // Never the library's own source location, never the bare disconnect the client saw.
        EXPECT_EQ(run.err.find("boost"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("answered: Disconnected"), std::string::npos) << run.err;
    }
    // Both pack cases name this output, so one check after the loop shows that neither failed pack
    // left a file.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
    // Neither taking the lock nor the refused session may create a profile for the player.
    EXPECT_FALSE(std::filesystem::exists(folder / "profiles" / "p2.profile"));
}

}  // namespace
}  // namespace tamrows::client
