/*
 * Exercises ProfileFiles on a real temporary folder: saving, loading, naming, refusing and
 * locking. Each test gets its own folder from the fixture and looks at the directory itself as
 * well as at the returned profiles, so stray files show up as failures. A missing profile loads as
 * null, while a damaged, oversized or non-regular one throws, which keeps a broken file from
 * passing for a new player. The lock tests depend on object lifetime, since a lock is held for as
 * long as its owner lives.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "client/network/contract/helpers.h"
#include "client/network/contract/profile_files.h"
#include "client/network/contract/tests/support/wire_samples.h"
#include "client/network/contract/wire_errors.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

// Gives each test a folder of its own and removes it with everything inside afterwards, also when
// an assertion has ended the test early.
class ProfileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps the tests of one
        // process apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("profile_files_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Returns bare file names in whatever order the directory yields them. A comparison that
    // expects more than one name has to sort first.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            files.push_back(entry.path().filename());
        }
        return files;
    }

    std::filesystem::path folder_;
};

TEST_F(ProfileFilesTest, SavedProfileLoadsBackAndIsOneBuffer) {
    const ProfileFiles files(folder_);
    const auto profile = testing::SampleProfile(3, 100);
    // Nothing has been saved yet, so this pins that an absent file gives null and not an
    // exception.
    EXPECT_EQ(files.Load("player-42"), nullptr);
    files.Save(*profile);
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"player-42.profile"});

    const auto loaded = files.Load("player-42");
    ASSERT_NE(loaded, nullptr);
    testing::ExpectSameProfile(*profile, *loaded);

    std::ifstream file(folder_ / "player-42.profile", std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function. The content must equal the serialized buffer exactly, with no header or trailer
    // around it.
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto expected = Helpers::SerializeProfileData(*profile);
    EXPECT_EQ(content, std::string(expected.begin(), expected.end()));
}

TEST_F(ProfileFilesTest, SaveReplacesTheOldFileAndLeavesNoTemporaryFile) {
    const ProfileFiles files(folder_);
    // The first profile is far larger than the second, three modules of 1000 bytes against one of
    // 10. Writing over the old file without cutting it would leave a tail behind.
    auto profile = testing::SampleProfile(3, 1000);
    files.Save(*profile);
    profile = testing::SampleProfile(1, 10);
    profile->Hash = "second";
    files.Save(*profile);
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"player-42.profile"});
    EXPECT_EQ(files.Load("player-42")->Hash, "second");
    EXPECT_EQ(files.Load("player-42")->Data.size(), 1u);
}

TEST_F(ProfileFilesTest, PlayerIdsThatCouldLeaveTheFolderAreRefused) {
    const ProfileFiles files(folder_);
    // The list covers the empty id, parent and absolute paths, both kinds of slash, dots, a space,
    // a control character, a non-ASCII letter and a drive prefix. Refusing dots altogether also
    // keeps an id from imitating the ".profile" suffixes.
    const char* refused[] = {"", "..", "../other", "a/b", "a\\b", "a.b", " a", "a\nb", "/etc/passwd", "\xc3\xa4",
                             "C:x"};
    for (const char* id : refused) {
        SCOPED_TRACE(id);
        EXPECT_THROW(files.GetPath(id), korv::ArgumentException);
        korv::ProfileData profile;
        profile.Id = id;
        EXPECT_THROW(files.Save(profile), korv::ArgumentException);
        EXPECT_THROW(files.Load(id), korv::ArgumentException);
    }
    // The id consists of a permitted letter, so only its length, one above the maximum, can cause
    // the refusal.
    EXPECT_THROW(files.GetPath(std::string(ProfileFiles::MAX_PLAYER_ID_LENGTH + 1, 'a')), korv::ArgumentException);
    EXPECT_EQ(files.GetPath("Ab-09_z"), folder_ / "Ab-09_z.profile");
    // No refused Save may have created anything, and GetPath only computes a path.
    EXPECT_TRUE(Files().empty());
}

TEST_F(ProfileFilesTest, CorruptFileIsAClearError) {
    std::ofstream(folder_ / "p.profile", std::ios::binary) << "not a profile at all";
    EXPECT_THROW(ProfileFiles(folder_).Load("p"), WireFormatException);
}

// Nothing but a regular file of at most the stored-document limit is read, and the refusal names
// the file and how to start afresh; the thing in the profile's place is left alone.
TEST_F(ProfileFilesTest, NonRegularAndOversizedFilesAreRefusedBeforeReading) {
    const auto path = folder_ / "p.profile";
    const struct {
        const char* name;
        // The lambdas capture nothing and therefore convert to plain function pointers. An ASSERT
        // inside one returns from that lambda only, not from the test.
        void (*make)(const std::filesystem::path&);
        const char* reason;
    } cases[] = {
        {"directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }, "it is a directory"},
        {"FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "it is a FIFO"},
        {"oversized", [](const std::filesystem::path& at) {
             std::ofstream(at, std::ios::binary) << "x";
             std::filesystem::resize_file(at, ProfileFiles::MAX_FILE_SIZE + 1);  // sparse: no disk used
         }, "larger than the limit of 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, because each case puts a different kind of thing at
        // the same path.
        std::filesystem::remove_all(path);
        c.make(path);
        // Reads the type without following links or opening anything. Opening a FIFO for reading
        // normally blocks until a writer appears, so Load has to decide from the file type too, or
        // this test would hang.
        const auto kind = std::filesystem::symlink_status(path).type();
        try {
            (void)ProfileFiles(folder_).Load("p");
            ADD_FAILURE() << "loaded";
        } catch (const ProfileFileException& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("'" + path.string() + "'"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_NE(text.find("To start the player afresh, move the file away or delete it."), std::string::npos) << text;
        }
        // An unchanged type shows that the refusal neither deleted nor replaced what was there.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
    }
    // A file of exactly the limit is read (and then refused only as not being a profile).
    std::filesystem::remove_all(path);
    std::ofstream(path, std::ios::binary) << "x";
    std::filesystem::resize_file(path, ProfileFiles::MAX_FILE_SIZE);
    try {
        (void)ProfileFiles(folder_).Load("p");
    } catch (const ProfileFileException& error) {
        EXPECT_EQ(std::string(error.what()).find("larger than"), std::string::npos) << error.what();
    }
}

// A killed writer leaves "<id>.profile.tmp<pid>-<n>"; a later process with the same process id (a
// container's process 1) must still save, and the player's lock sweeps the leftovers away.
TEST_F(ProfileFilesTest, StaleTemporaryFilesNeitherBlockSavingNorOutliveTheLock) {
    const ProfileFiles files(folder_);
    const std::string pid = std::to_string(::getpid());
    // A thousand taken names, from -0 to -999, make sure that Save runs into leftovers even if
    // earlier saves in this process have moved its counter on.
    for (int n = 0; n < 1000; ++n) std::ofstream(folder_ / ("player-42.profile.tmp" + pid + "-" + std::to_string(n)));
    // "player-42" is a prefix of "player-420", so a sweep that matched on the bare id would delete
    // another player's file.
    std::ofstream(folder_ / "player-420.profile.tmp1-0");
    std::ofstream(folder_ / "other.profile.tmp1-0");

    files.Save(*testing::SampleProfile(3, 100));
    ASSERT_NE(files.Load("player-42"), nullptr);
    {
        // The lock stays alive while the folder is listed, which is why its own ".lock" file is
        // among the expected names.
        const auto lock = files.Lock("player-42");
        std::vector<std::filesystem::path> left = Files();
        std::sort(left.begin(), left.end());
        // The dot sorts before the digit 0, so the names of player-42 come ahead of player-420.
        EXPECT_EQ(left, (std::vector<std::filesystem::path>{"other.profile.tmp1-0", "player-42.profile",
                                                            "player-42.profile.lock", "player-420.profile.tmp1-0"}));
    }
}

TEST_F(ProfileFilesTest, OneSessionLockPerPlayerAlsoWithinOneProcess) {
    const ProfileFiles files(folder_);
    auto first = files.Lock("p1");
    // Held alongside the first lock to show that different players do not exclude each other.
    const auto other = files.Lock("p2");
    try {
        (void)files.Lock("p1");
        ADD_FAILURE() << "locked twice";
    } catch (const ProfileInUseException& error) {
        EXPECT_EQ(std::string(error.what()), "The player 'p1' is in another session on the profile folder '" +
                                                 folder_.string() + "'; end that session first.");
    }
    // Released with its owner, or when moved from.
    auto moved = std::move(first);
    // A separate ProfileFiles object on the same folder is refused too, so the exclusion belongs
    // to the folder and player, not to the object. It also shows that moving the lock kept it
    // held.
    EXPECT_THROW((void)ProfileFiles(folder_).Lock("p1"), ProfileInUseException);
    { [[maybe_unused]] const auto end = std::move(moved); }
    // The inner block took the lock over and destroyed it, so the player is free again although
    // the moved-from variables still exist.
    EXPECT_NO_THROW((void)files.Lock("p1"));
}

}  // namespace
}  // namespace quarnel::zeph
