/*
 * Checks how global documents are served from a folder of JSON files: which bucket comes back for
 * a document with a file and for one without, and how unreadable content is refused. Each test
 * writes its files into a temporary folder of its own, builds a reader over it and asks for
 * documents by id. Answers are decoded back into config objects, so the conversion from JSON is
 * covered along with the lookup.
 */
#include "client/localhost/content_global_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "shared/configs/live/global/global_documents.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client {
namespace {

class ContentGlobalDataTest : public ::testing::Test {
protected:
    // The static's initialiser runs once per process however many tests use the fixture; the comma
    // expression makes both calls and then yields true.
    void SetUp() override {
        // The item stacks' serializer comes with the shared logic's registration.
        static const bool registered = (RegisterSharedLogic(), korv::ReflectionInitialization::Initialize(), true);
        (void)registered;
        // The random number keeps tests and parallel runs out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("tamrows-global-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader looks for it.
    void Write(const char* name, const std::string& text) { std::ofstream(folder / name) << text; }

    std::filesystem::path folder;
};

// A document with its file is answered from it (generation 1); one without, as the stub answers.
TEST_F(ContentGlobalDataTest, AnswersTheDocumentsOfItsFilesAndEmptyOnesForTheRest) {
    Write("news.json", R"({ "list" : [{ "id" : { "$oid" : "65a000000000000000000001" }, "ttl" : 2000000000,
                          "gift" : [{ "type" : 1, "amount" : 5 }], "autoHide" : true }] })");
    ContentGlobalData reader(folder);
    // The buckets are expected in the order of the ids asked for: the news first, then the
    // document without a file.
    const auto buckets =
        reader.Read({configs::NewsData::GetGuid(), configs::MetaData::GetGuid()}, korv::CancellationToken()).GetResult();
    ASSERT_EQ(buckets.size(), 2U);
    EXPECT_EQ(buckets[0].Id, configs::NewsData::GetGuid());
    EXPECT_EQ(buckets[0].Generation, 1U);
    const std::shared_ptr<configs::NewsData> news = configs::NewsData::CreateFromSource(&buckets[0]);
    ASSERT_EQ(news->list.size(), 1U);
    EXPECT_EQ(news->list[0]->id.ToString(), "65a000000000000000000001");
    // The file's type 1 with amount 5 has to read as five of the cash currency.
    EXPECT_EQ(news->list[0]->gift, std::vector<configs::ItemStack>{configs::ItemStack::Cash(5)});
    EXPECT_TRUE(news->list[0]->autoHide);
    EXPECT_EQ(buckets[1].Id, configs::MetaData::GetGuid());
    // A document without a file still gets a data object, only with no bytes in it.
    ASSERT_NE(buckets[1].Data, nullptr);
    EXPECT_TRUE(buckets[1].Data->Data.empty());
    // Subscribing has to deliver the same bytes as reading.
    EXPECT_EQ(reader.Subscribe({configs::NewsData::GetGuid()}, {}, korv::CancellationToken()).GetResult()[0].Data->Data,
              buckets[0].Data->Data);
}

TEST_F(ContentGlobalDataTest, AFileThatIsNoDocumentIsRefusedByName) {
    // The text breaks off after a key, so it is not valid JSON.
    Write("compensations.json", R"({ "list" : [{ "id" : )");
    ContentGlobalData reader(folder);
    try {
        // Asks for the news only, yet the refusal names the compensations' file: a broken file
        // stops the read even when its document was not requested.
        reader.Read({configs::NewsData::GetGuid()}, korv::CancellationToken()).GetResult();
        ADD_FAILURE() << "a broken file was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("compensations.json cannot be read"), std::string::npos) << error.what();
    }
}

// A missing file is logged by name (what reads its document later finds it empty); a folder in
// its place is refused by name.
TEST_F(ContentGlobalDataTest, AMissingFileIsLoggedAndAFolderRefusedByName) {
    const auto logger = std::make_shared<korv::MemoryLogger>();
    // Set before the read so that its log lines are caught, and cleared at the end so that later
    // tests do not log into this one's logger.
    korv::Logger::SetCurrent(logger);
    std::filesystem::create_directories(folder / "promo_codes.json");
    ContentGlobalData reader(folder);
    try {
        reader.Read({configs::NewsData::GetGuid()}, korv::CancellationToken()).GetResult();
        ADD_FAILURE() << "a folder was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("promo_codes.json cannot be read: it is not a file"), std::string::npos)
            << error.what();
    }
    // The missing file is logged although the same read ends in a refusal.
    EXPECT_TRUE(logger->Contains((folder / "news.json").string() + " does not exist"));
    korv::Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace tamrows::client
