// Runs that fail: what they name, and what they leave on disk.
#include "client/localhost/tests/support/local_host_fixture.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <bson/bson.h>

#include "client/network/contract/profile_files.h"
#include "shared/framework/core/profile_data.h"

namespace tamrows::client {
namespace {

using localhost_testing::Count;
using localhost_testing::LocalHostTest;
using localhost_testing::ReadAll;

TEST_F(LocalHostTest, FrameLimitFailsNamingTheStepAndKeepsTheProfile) {
    RunScript();
    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    const auto before = files.Load(options.playerId);
    options.frameLimit = 0;
    std::ostringstream out;
    try {
        LocalHost::Run(options, out);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "[LocalHost] The run did not finish within 0 frames; it waited on the start-up");
    }
    const auto after = files.Load(options.playerId);
    ASSERT_NE(after, nullptr);
    // The login may have been answered meanwhile; no scripted request was.
    for (const char* module : {"Inventory", "ProfileExtra"}) EXPECT_EQ(*(*after)[module], *(*before)[module]) << module;
}

// A failed step of the local server ends the run at once with its cause, not at the frame limit: a
// stored module the client could not read (refused when the file is loaded, naming file and
// module, and not saved again), and a global data file that cannot be read (named).
TEST_F(LocalHostTest, AFailedStepOfTheLocalServerEndsTheRunAtOnceNamingItsCause) {
    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    const auto path = files.GetPath(options.playerId);
    {
        std::filesystem::create_directories(options.profilesDirectory);
        bson_t document = BSON_INITIALIZER;
        bson_append_utf8(&document, "name", -1, "\xc3\x28", 2);
        korv::ProfileData stored;
        stored.Id = options.playerId;
        stored.Set("Inventory", korv::Bytes(bson_get_data(&document), bson_get_data(&document) + document.len));
        bson_destroy(&document);
        files.Save(stored);
    }
    // The failure of a run that must fail, which must not be the frame limit's.
    const auto failure = [this] {
        std::ostringstream out;
        try {
            LocalHost::Run(options, out);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).find("within"), std::string::npos) << error.what();
            return std::string(error.what());
        }
        ADD_FAILURE() << "the run succeeded";
        return std::string();
    };
    const auto before = ReadAll(path);
    std::string text = failure();
    EXPECT_NE(text.find("'" + path.string() + "'"), std::string::npos) << text;
    EXPECT_NE(text.find("its module Inventory cannot be read: Invalid BSON document: text is not valid UTF-8"), std::string::npos)
        << text;
    EXPECT_EQ(ReadAll(path), before) << "nothing is saved again";

    std::filesystem::remove_all(options.profilesDirectory);
    const std::filesystem::path content = folder / "content";
    std::filesystem::copy(TAMROWS_LOCAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const std::filesystem::path news = content / "global" / "news.json";
    std::filesystem::resize_file(news, std::filesystem::file_size(news) / 2);
    options.contentDirectory = content;
    text = failure();
    EXPECT_NE(text.find("The global data file " + news.string() + " cannot be read"), std::string::npos) << text;
}

TEST_F(LocalHostTest, UnsafePlayerIdIsRefusedBeforeAnyFileIsWritten) {
    for (const char* id : {"../outside", "", "a/b"}) {
        options.playerId = id;
        std::ostringstream out;
        EXPECT_THROW(LocalHost::Run(options, out), std::runtime_error) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.profile"));
    EXPECT_FALSE(std::filesystem::exists(options.profilesDirectory));
}

// The program itself: JSON alone on standard output, a clear message and a failing exit code.
TEST_F(LocalHostTest, ProgramPrintsOnlyJsonAndFailsClearlyWithoutContent) {
    const std::string base = std::string(TAMROWS_LOCAL_PATH) + " --player device-2 --profiles " +
                             (folder / "profiles").string();
    const auto outFile = folder / "out.txt", errFile = folder / "err.txt";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(std::system((base + " --content " + TAMROWS_LOCAL_CONTENT_DIR + " >" + outFile.string() + " 2>" +
                           errFile.string()).c_str()), 0);
    const auto out = ReadAll(outFile);
    const std::string text(out.begin(), out.end());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.find("[Log]"), std::string::npos);

    const int failed = std::system((base + " --content " + (folder / "none").string() + " >" + outFile.string() + " 2>" +
                                    errFile.string()).c_str());
    EXPECT_NE(failed, 0);
    const auto err = ReadAll(errFile);
    EXPECT_NE(std::string(err.begin(), err.end()).find("[LocalHost] No configs.bin in the content folder"), std::string::npos);
}


}  // namespace
}  // namespace tamrows::client
