/*
 * Checks how AppExitInfoProvider turns the platform's exit records and its own ANR mark file into
 * a stored history of reasons and counts. The provider is used through static calls, so a process
 * start is imitated by calling SetPlatform again with the same records and preferences, followed
 * by GetInfo. What carries over between such starts is what the provider wrote to the preferences
 * and to the mark file.
 */
#include "client/kernel/app_exit_info_provider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

class FakeRecords final : public IExitRecordSource {
public:
    bool IsAndroid() const override { return true; }
    std::int32_t ApiLevel() const override { return apiLevel; }
    std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const override {
        // Stands for a platform query that fails, which the provider has to survive without losing
        // its write-back.
        if (fail) throw std::runtime_error("records unavailable");
        return records;
    }
    std::int64_t CurrentTimeMillis() const override { return 10'000; }
    std::int32_t apiLevel = 30;
    bool fail = false;
    std::vector<PlatformExitRecord> records;
};

class AppExitInfoProviderTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The folders are set after the base set-up and before a test calls Start.
        Engine::SetFolders(folders);
    }
    void TearDown() override {
        // The platform is held statically, so it is cleared here to keep this test's records and
        // preferences from reaching the next one.
        AppExitInfoProvider::SetPlatform(nullptr, nullptr);
        KernelTest::TearDown();
    }
    // A new process start on the same device.
    void Start() { AppExitInfoProvider::SetPlatform(records, preferences); }
    std::shared_ptr<testing::TempFolders> folders = std::make_shared<testing::TempFolders>();
    std::shared_ptr<FakeRecords> records = std::make_shared<FakeRecords>();
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
};

// The stored time is 1000, so the record at 900 is skipped and the ones at 2000, 3000 and 2500
// count. Reason 6 goes from 2 to 3, while reasons 4 and 3 are appended with 1 each in the order
// they are met. The new stored time is the largest one, 3000, although the last record in the list
// is from 2500.
TEST_F(AppExitInfoProviderTest, RecordsNewerThanTheStoredTimeAreCountedOnce) {
    preferences->values[AppExitInfoProvider::LastProcessedTimestampKey] = "1000";
    preferences->values[AppExitInfoProvider::AllTimeHistoryKey] = R"({"Entries":[{"Reason":6,"Count":2}]})";
    records->records = {{4, 0, 0, 0, 900}, {6, 0, 0, 0, 2000}, {4, 0, 0, 0, 3000}, {3, 0, 0, 0, 2500}};
    Start();
    int initialized = 0;
    // Registered before GetInfo, and expected to run exactly once.
    AppExitInfoProvider::DoOnInitialized([&] { ++initialized; });
    AppExitInfoProvider::GetInfo();
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(AppExitInfoProvider::AllAllExitInfos().size(), 4u);
    EXPECT_EQ(AppExitInfoProvider::NewExitInfos().size(), 3u);
    EXPECT_EQ(preferences->values[AppExitInfoProvider::LastProcessedTimestampKey], "3000");
    EXPECT_EQ(preferences->values[AppExitInfoProvider::AllTimeHistoryKey],
              R"({"Entries":[{"Reason":6,"Count":3},{"Reason":4,"Count":1},{"Reason":3,"Count":1}]})");

    Start();  // the next start sees the same records: nothing new
    AppExitInfoProvider::GetInfo();
    EXPECT_TRUE(AppExitInfoProvider::NewExitInfos().empty());
    EXPECT_EQ(preferences->values[AppExitInfoProvider::LastProcessedTimestampKey], "3000");
}

// Two detections in one run each send an event and flush, but together they leave one mark, which
// the next start adds to the history as a single RuntimeAnr. The platform has no records here, so
// the count can come from the mark alone.
TEST_F(AppExitInfoProviderTest, AnAnrMarkCountsOnceAtTheNextStart) {
    int events = 0, flushes = 0;
    Start();
    AppExitInfoProvider::SetAnrTelemetry([&](bool, const std::string&) { ++events; }, [&] { ++flushes; });
    AppExitInfoProvider::OnAnrDetected(false, "main blocked");
    AppExitInfoProvider::OnAnrDetected(true, "main blocked again");
    EXPECT_TRUE(logger->Contains("[AppExitInfo] SaveRuntimeAnrMark: True"));
    EXPECT_TRUE(logger->Contains("[AppExitInfo] SaveRuntimeAnrMark: False"));
    EXPECT_EQ(events, 2);
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(std::filesystem::file_size(AppExitInfoProvider::PersistentAnrMarkFile()), 8u);

    Start();
    AppExitInfoProvider::GetInfo();
    EXPECT_EQ(AppExitInfoProvider::GetHistory(), (std::vector<std::pair<AppExitReason, std::int32_t>>{{AppExitReason::RuntimeAnr, 1}}));
    // The mark is removed once it has been counted. If it stayed, the third start below would
    // count it again and report 2.
    EXPECT_FALSE(std::filesystem::exists(AppExitInfoProvider::PersistentAnrMarkFile()));
    Start();
    AppExitInfoProvider::GetInfo();
    EXPECT_EQ(AppExitInfoProvider::GetHistory().front().second, 1);
}

// Whatever goes wrong, both keys are written. Unreadable history is logged and treated as empty,
// so the one record still counts. An API level below 30 or a failed query counts nothing and
// writes an empty list with time 0; of these two, just the failed query leaves the provider
// uninitialized.
TEST_F(AppExitInfoProviderTest, BrokenOrOldPlatformsStillWriteBack) {
    struct Case {
        const char* history;
        std::int32_t apiLevel;
        bool failRecords;
        bool initialized;
        const char* logged;
    };
    const Case cases[] = {
        {"{}", 30, false, true, nullptr},
        {"not json", 30, false, true, "[AppExitInfo] LoadHistory exception: "},
        {R"({"Entries":[{"Reason":"six"}]})", 30, false, true, "[AppExitInfo] LoadHistory exception: "},
        {"{}", 29, false, true, nullptr},
        {"{}", 30, true, false, "[AppExitInfo] Exception: records unavailable"},
    };
    for (const Case& c : cases) {
        logger->Clear();
        // Also removes the stored time of the previous case. With 50 still stored, the record from
        // 50 would no longer be new.
        preferences->values.clear();
        preferences->values[AppExitInfoProvider::AllTimeHistoryKey] = c.history;
        records->apiLevel = c.apiLevel;
        records->fail = c.failRecords;
        records->records = {{4, 0, 0, 0, 50}};
        Start();
        AppExitInfoProvider::GetInfo();
        EXPECT_EQ(AppExitInfoProvider::Initialized(), c.initialized) << c.history;
        EXPECT_EQ(AppExitInfoProvider::IsSupported(), c.apiLevel >= 30) << c.history;
        // A null text means that the case makes no claim about the log.
        if (c.logged) {
            EXPECT_TRUE(logger->Contains(c.logged)) << c.history;
        }
        const bool counted = c.apiLevel >= 30 && !c.failRecords;
        EXPECT_EQ(preferences->values[AppExitInfoProvider::AllTimeHistoryKey],
                  counted ? R"({"Entries":[{"Reason":4,"Count":1}]})" : R"({"Entries":[]})")
            << c.history;
        EXPECT_EQ(preferences->values[AppExitInfoProvider::LastProcessedTimestampKey], counted ? "50" : "0") << c.history;
    }
}

}  // namespace
}  // namespace tamrows::client
