#include <gtest/gtest.h>

#include <fstream>

#include "client/network/contract/helpers.h"
#include "client/network/contract/profile_files.h"
#include "client/network/contract/tests/support/wire_samples.h"
#include "client/network/contract/wire_errors.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

class ProfileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("profile_files_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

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
    EXPECT_EQ(files.Load("player-42"), nullptr);
    files.Save(*profile);
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"player-42.profile"});

    const auto loaded = files.Load("player-42");
    ASSERT_NE(loaded, nullptr);
    testing::ExpectSameProfile(*profile, *loaded);

    std::ifstream file(folder_ / "player-42.profile", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto expected = Helpers::SerializeProfileData(*profile);
    EXPECT_EQ(content, std::string(expected.begin(), expected.end()));
}

TEST_F(ProfileFilesTest, SaveReplacesTheOldFileAndLeavesNoTemporaryFile) {
    const ProfileFiles files(folder_);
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
    EXPECT_THROW(files.GetPath(std::string(ProfileFiles::MAX_PLAYER_ID_LENGTH + 1, 'a')), korv::ArgumentException);
    EXPECT_EQ(files.GetPath("Ab-09_z"), folder_ / "Ab-09_z.profile");
    EXPECT_TRUE(Files().empty());
}

TEST_F(ProfileFilesTest, CorruptFileIsAClearError) {
    std::ofstream(folder_ / "p.profile", std::ios::binary) << "not a profile at all";
    EXPECT_THROW(ProfileFiles(folder_).Load("p"), WireFormatException);
}

}  // namespace
}  // namespace quarnel::zeph
