/*
 * Checks the session log file, the dumps built from it and their zipped form by reading the
 * resulting files back from temporary folders. Init opens a session with a start record, and a
 * second Init stands for the next run, which makes the first log the previous session. Records
 * arrive through AddLog or the engine's log callback, and GenerateLogDumpFile puts the sections
 * chosen by its flags under headings.
 */
#include "client/kernel/log_collector.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

// Binary mode keeps the line ends as they were written, which the exact comparisons below need. A
// missing file gives an empty string.
std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The newline that ends the text adds no empty last line: "a\nb\n" gives two lines, so the count
// equals that of terminated lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class LogCollectorTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        Engine::SetFolders(folders);
        LogCollector::SetAdsLogSource([] { return std::string("ads line"); });
    }
    void TearDown() override {
        LogCollector::Shutdown();
        // The source is static state like the collector, so it is taken out before the next test.
        LogCollector::SetAdsLogSource(nullptr);
        KernelTest::TearDown();
    }
    std::shared_ptr<testing::TempFolders> folders = std::make_shared<testing::TempFolders>();
};

TEST_F(LogCollectorTest, RecordsAreTypeTimeAndTextLines) {
    LogCollector::Init();
    LogCollector::OnLogCallback("broken\nsecond line", "at Frame()", LogType::Exception);
    LogCollector::OnLogCallback("careful", "ignored trace", LogType::Warning);
    // A log type outside the known values must still produce a record; its letter becomes a
    // question mark.
    LogCollector::OnLogCallback("odd", "", static_cast<LogType>(9));
    const std::vector<std::string> lines = Lines(ReadWhole(LogCollector::GetFileName(false)));
    // One start line, two lines for the exception's message, one T record for its stack trace, one
    // warning and one odd record make six. The warning's trace is dropped.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("I\t[0-9]+\tLog collection started at .+")));
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("X\t[0-9]+\tbroken")));
    // The type and time stand just before the first line of a multi-line message; the following
    // line is written bare.
    EXPECT_EQ(lines[2], "second line");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("T\t[0-9]+\tat Frame\\(\\)")));
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("W\t[0-9]+\tcareful")));
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("\\?\t[0-9]+\todd")));
}

TEST_F(LogCollectorTest, TheSecondRunsDumpShowsTheFirstRunsLog) {
    LogCollector::Init();
    EXPECT_EQ(ReadWhole(LogCollector::GenerateLogDumpFile(LogCollector::All, false)).find("*** Previous session logs ***"),
              std::string::npos);
    LogCollector::AddLog('I', "first run");
    // Read before the second Init, so that it can be compared with what the next run presents as
    // the previous session.
    const std::string firstRun = ReadWhole(LogCollector::GetFileName(false));
    LogCollector::Init();
    LogCollector::AddLog('I', "second run");
    const std::string dump = ReadWhole(LogCollector::GenerateLogDumpFile(LogCollector::PrevSessionLogs | LogCollector::CurSessionLogs, false));
    // rfind with position 0 matches at the very start or not at all, so this tests a prefix: the
    // first run's log unchanged between the two headings.
    EXPECT_EQ(dump.rfind("*** Previous session logs ***\n" + firstRun + "*** Current session logs ***\n", 0), 0u);
    EXPECT_NE(dump.find("\tsecond run\n"), std::string::npos);
    EXPECT_EQ(ReadWhole(LogCollector::GenerateLogDumpFile(LogCollector::AdsLogs, false)), "*** Ads logs ***\nads line\n");
}

TEST_F(LogCollectorTest, TheArchiveHoldsOneEntryWithThePlainDump) {
    LogCollector::Init();
    LogCollector::AddLog('E', "failure");
    // The plain dump and the archive are made with no logging in between; a record added there
    // would make the contents differ.
    const std::string plain = ReadWhole(LogCollector::GenerateLogDumpFile(LogCollector::All, false));
    const std::string path = LogCollector::GenerateLogDumpFile(LogCollector::All, true);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "logs.log");
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    // The stat's size is that of the uncompressed entry, so a single read of this length has to
    // return the whole dump.
    std::string content(stat.size, '\0');
    zip_file_t* entry = zip_fopen_index(archive, 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(zip_fread(entry, content.data(), content.size()), static_cast<zip_int64_t>(content.size()));
    zip_fclose(entry);
    zip_close(archive);
    EXPECT_EQ(content, plain);
}

TEST_F(LogCollectorTest, ADumpTakenWhileThreadsLogHoldsWholeRecords) {
    LogCollector::Init();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i) LogCollector::AddLog('I', "thread " + std::to_string(t) + " record " + std::to_string(i) + " end");
        });
    }
    // Taken before the joins, so the writers may still be running and the number of records in the
    // dump is open.
    const std::string dump = ReadWhole(LogCollector::GenerateLogDumpFile(LogCollector::CurSessionLogs, false));
    // The joins come before the first ASSERT, which returns from the test on failure: destroying a
    // thread that is still joinable would end the process.
    for (auto& thread : threads) thread.join();
    const std::vector<std::string> lines = Lines(dump);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "*** Current session logs ***");
    const std::regex record("I\t[0-9]+\t(Log collection started at .+|thread [0-7] record [0-9]+ end)");
    // A record that was torn or mixed with another thread's text would fail to match the whole
    // pattern.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], record)) << lines[i];
    EXPECT_EQ(dump.back(), '\n');
    // With the writers finished nothing may be lost: the start record and 8 * 300 make 2401 lines.
    EXPECT_EQ(Lines(ReadWhole(LogCollector::GetFileName(false))).size(), 1u + 8 * 300);
}

TEST_F(LogCollectorTest, AFailedWriteIsCountedNotThrown) {
    // With the data folder gone before Init, the log file has no place to be created.
    std::filesystem::remove_all(folders->dataFolder());
    LogCollector::Init();
    EXPECT_NO_THROW(LogCollector::AddLog('I', "lost"));
    EXPECT_EQ(LogCollector::failedWrites(), 2);  // the start record and this one
}

}  // namespace
}  // namespace tamrows::client
