/*
 * Runs Folders, PlatformOptions and DeviceInfo against real folders in a temporary place.
 * Command-line words are parsed into options, the options choose the folder paths, and the device
 * id is kept in the persistent folder. The expectations therefore look at returned values and also
 * at what is on disk. The desktop test changes environment variables of the whole process and puts
 * them back when it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/device_info.h"
#include "engine/platform/folders.h"
#include "engine/platform/platform_options.h"
#include "engine/platform/tests/support/temp_folder.h"

namespace engine::platform {
namespace {

using test_support::ReadText;
using test_support::TempFolder;
namespace fs = std::filesystem;

PlatformOptions Options(const std::vector<std::string>& args) { return PlatformOptions::Parse(args); }

TEST(FoldersTest, HeadlessFoldersAreDistinctMadeOnFirstUseAndFollowTheOverrides) {
    TempFolder run;
    struct Case {
        std::vector<std::string> args;
        std::string persistent, temporary, package;
    };
    // The cases share one run folder, so no path may appear in two of them: a folder made by an
    // earlier case would break the checks that it does not exist yet. The second case shows that a
    // folder's own option wins over --run-folder, the third that --run-folder is not needed when
    // all three are given.
    const std::vector<Case> cases = {
        {{"--headless", "--run-folder=" + run.path}, run / "data", run / "cache", run / "package"},
        {{"--headless", "--run-folder=" + run.path, "--data-folder=" + run.path + "/d/p",
          "--cache-folder=" + run.path + "/c", "--package-folder=" + run.path + "/pk"},
         run / "d/p", run / "c", run / "pk"},
        {{"--data-folder=" + run.path + "/x", "--cache-folder=" + run.path + "/y", "--package-folder=" + run.path + "/z"},
         run / "x", run / "y", run / "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.persistent);
        Folders folders(Options(c.args), "game");
        // Constructing Folders makes nothing on disk; the calls to Persistent() and Temporary()
        // below do.
        EXPECT_FALSE(fs::exists(c.persistent));
        EXPECT_EQ(folders.Persistent(), c.persistent);
        EXPECT_EQ(folders.Temporary(), c.temporary);
        EXPECT_TRUE(fs::is_directory(c.persistent));
        EXPECT_TRUE(fs::is_directory(c.temporary));
        EXPECT_EQ(std::set<std::string>({c.persistent, c.temporary, c.package}).size(), 3u);
        // The package folder is input, not output: Package() does not make it but throws, naming
        // the path, until the folder exists.
        try {
            folders.Package();
            ADD_FAILURE() << "a missing package folder was accepted";
        } catch (const FolderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.package), std::string::npos) << e.what();
        }
        fs::create_directories(c.package + "/b");
        EXPECT_EQ(folders.Package(), c.package);
    }
}

// An empty folder option is refused before anything is made: "" + "/data" is the root's data folder.
TEST(FoldersTest, AnEmptyFolderOptionIsRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--headless", "--run-folder="}, {"--data-folder="}, {"--cache-folder="}, {"--package-folder="}}) {
        SCOPED_TRACE(args.back());
        try {
            Folders folders(Options(args), "game");
            ADD_FAILURE() << "accepted";
        } catch (const FolderError& e) {
            // The message must name the option at fault. Dropping the last character turns
            // "--run-folder=" into "--run-folder".
            EXPECT_NE(std::string(e.what()).find(args.back().substr(0, args.back().size() - 1)), std::string::npos) << e.what();
        }
    }
}

TEST(FoldersTest, DesktopFoldersAreTheUsersDataAndCacheFolders) {
    TempFolder home;
    // Restores one environment variable at the end.
    struct Env {
        // The old value is an optional so that a variable that was unset is unset again, not left
        // as an empty string.
        std::string name;
        std::optional<std::string> old;
        Env(std::string n, const std::string& value) : name(std::move(n)) {
            // The old text is copied before setenv runs, because the pointer from getenv may not
            // outlive a change to the variable.
            if (const char* v = std::getenv(name.c_str())) old = v;
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ~Env() { old ? (void)::setenv(name.c_str(), old->c_str(), 1) : (void)::unsetenv(name.c_str()); }
    };
    Env data("XDG_DATA_HOME", home / "share");
    // The XDG rules accept absolute paths only, so this value is passed over and the cache folder
    // comes from HOME, as <home>/.cache/game.
    Env cache("XDG_CACHE_HOME", "relative/is/ignored");
    Env user("HOME", home.path);
    Folders folders(Options({}), "game");
    EXPECT_EQ(folders.Persistent(), home / "share/game");
    EXPECT_EQ(folders.Temporary(), home / ".cache/game");
    EXPECT_TRUE(fs::is_directory(home / ".cache/game"));
}

TEST(PlatformOptionsTest, BadNumbersNameTheirOption) {
    const std::vector<std::string> bad = {"--cpu-count=0", "--cpu-mhz=fast", "--memory-mb=-1", "--reachability=3",
                                          "--cpu-count=2x", "--screen=1920", "--screen=0x1080", "--screen=1920x",
                                          "--screen=x1080", "--screen=1920x1080x1", "--screen=-5x7"};
    // Covers a zero count, a word, a negative, an out-of-range value, trailing characters and
    // incomplete or overlong sizes. Each must throw instead of falling back to a default, with the
    // part before '=' in the message.
    for (const std::string& arg : bad) {
        SCOPED_TRACE(arg);
        try {
            Options({arg});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(arg.substr(0, arg.find('='))), std::string::npos) << e.what();
        }
    }
}

TEST(PlatformOptionsTest, TheScreenSizeIsWidthByHeight) {
    EXPECT_EQ(Options({}).screenWidth, 1920);
    EXPECT_EQ(Options({}).screenHeight, 1080);
    const PlatformOptions portrait = Options({"--screen=1080x1920"});
    EXPECT_EQ(portrait.screenWidth, 1080);
    EXPECT_EQ(portrait.screenHeight, 1920);
}

TEST(DeviceInfoTest, TheIdIsKeptAcrossRestartsAndDiffersForAnotherFolder) {
    TempFolder run;
    // Builds a new Folders on each call, as a restart would, so an id can only be carried over
    // through the file in `folder`.
    const auto idIn = [&](const std::string& folder) {
        Folders folders(Options({"--headless", "--data-folder=" + folder}), "game");
        return DeviceInfo::UniqueIdentifier(folders);
    };
    const std::string first = idIn(run / "a");
    // An id is 32 lowercase hexadecimal digits, which is why "not an id" below counts as damaged.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(idIn(run / "a"), first);
    EXPECT_EQ(ReadText(run / "a/device_id"), first);
    EXPECT_NE(idIn(run / "b"), first);
    // A damaged id is made again.
    test_support::WriteText(run / "a/device_id", "not an id");
    const std::string remade = idIn(run / "a");
    EXPECT_NE(remade, first);
    // The remade id has to be stored as well, or each start would yield another one.
    EXPECT_EQ(idIn(run / "a"), remade);
}

TEST(DeviceInfoTest, HeadlessFactsAreTheOptionsAndDesktopFactsAreSensible) {
    TempFolder run;
    // Each value differs from what a default would likely give, so a fact that is not taken from
    // its option shows up.
    const PlatformOptions options = Options({"--headless", "--run-folder=" + run.path, "--device-name=rig",
                                             "--device-model=M1", "--os=Linux", "--os-version=6.1", "--cpu=vcpu",
                                             "--cpu-count=4", "--cpu-mhz=2400", "--memory-mb=8192",
                                             "--reachability=1", "--region=RU"});
    Folders folders(options, "game");
    const DeviceInfo h = DeviceInfo::Headless(options, folders);
    EXPECT_EQ(h.platform, DeviceInfo::PlatformKind::LinuxDesktop);
    EXPECT_EQ(h.deviceName, "rig");
    EXPECT_EQ(h.deviceType, 3);
    EXPECT_EQ(h.deviceModel, "M1");
    EXPECT_EQ(h.operatingSystem, "Linux");
    EXPECT_EQ(h.operatingSystemVersion, "6.1");
    EXPECT_EQ(h.processorType, "vcpu");
    EXPECT_EQ(h.processorCount, 4);
    EXPECT_EQ(h.processorFrequency, 2400);
    EXPECT_EQ(h.systemMemorySize, 8192);
    EXPECT_EQ(h.graphicsDeviceName, "");
    EXPECT_EQ(h.graphicsMemorySize, 0);
    EXPECT_EQ(h.networkReachability, 1);
    EXPECT_EQ(h.region, "RU");
    EXPECT_EQ(h.deviceUniqueIdentifier, DeviceInfo::UniqueIdentifier(folders));

    // Desktop facts come from the machine running the test, so only ranges can be checked. The id
    // is the exception: it comes from the same folders as the headless one.
    const DeviceInfo d = DeviceInfo::Desktop(folders);
    EXPECT_EQ(d.deviceType, 3);
    EXPECT_GE(d.processorCount, 1);
    EXPECT_GT(d.systemMemorySize, 0);
    EXPECT_FALSE(d.operatingSystem.empty());
    EXPECT_GE(d.networkReachability, 0);
    EXPECT_LE(d.networkReachability, 2);
    EXPECT_EQ(d.deviceUniqueIdentifier, h.deviceUniqueIdentifier);
}

}  // namespace
}  // namespace engine::platform
