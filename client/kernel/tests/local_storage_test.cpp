/*
 * Runs the key-value local storage against a real file in temporary folders and checks what
 * reaches that file and what comes back. The storage is static, so Unload stands for the end of a
 * process: the next access after it has to read the file again. Data gets to disk through an
 * explicit Save or through the scheduler's faked pause, and the tests then look at it as raw
 * bytes, as BSON element names or as values read back after an Unload.
 */
#include "client/kernel/local_storage.h"

#include <boost/describe.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/kernel_stores.h"
#include "client/kernel/local_storage_set.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/framework/core/game_clock.h"

namespace tamrows::client::storage_test {
struct SeenRecord {
    std::int32_t count = 0;
    std::string last;
};
// Reflection sees just the members listed here; a field added to the struct but not to this list
// stays invisible to code that walks the description.
BOOST_DESCRIBE_STRUCT(SeenRecord, (), (count, last))
}  // namespace tamrows::client::storage_test

// An explicit specialization has to be declared before the first use that would instantiate it, so
// this stays above the storage types that hold SeenRecord.
template <>
struct korv::SerializationTraits<tamrows::client::storage_test::SeenRecord> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace tamrows::client {
namespace {

using Bytes = std::vector<std::uint8_t>;
using storage_test::SeenRecord;

// Owner and name are joined with a dot into the entry's key, here "ShopScreen.Seen". Tests below
// spell that key out, so changing either string breaks them.
struct SeenStorage : LocalStorageData<SeenStorage, SeenRecord> {
    static constexpr std::string_view owner = "ShopScreen";
    static constexpr std::string_view name = "Seen";
};

struct KnownSet : LocalStorageData<KnownSet, LocalStorageSet<std::int32_t>> {
    static constexpr std::string_view owner = "ShopSystem";
    static constexpr std::string_view name = "KnownShopSet";
};

class LocalStorageTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        Engine::SetFolders(folders);
        // Drops what an earlier test left in the static storage, after the folders are set, so
        // that the first access loads from this test's folders.
        LocalStorage::Unload();
    }
    void TearDown() override {
        LocalStorage::Unload();
        KernelTest::TearDown();
    }
    // A missing file gives an empty vector, since a stream that failed to open yields no bytes.
    Bytes ReadStored() const {
        std::ifstream file(LocalStorage::Path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void WriteStored(const Bytes& bytes) const {
        std::ofstream file(LocalStorage::Path(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The element names of the stored document, in order.
    std::vector<std::string> StoredKeys() const {
        // bson_init_static borrows the buffer instead of copying it, so bytes has to outlive the
        // document and its iterator; the keys are copied into strings before either goes away.
        bson_t document;
        const Bytes bytes = ReadStored();
        EXPECT_TRUE(bson_init_static(&document, bytes.data(), bytes.size()));
        std::vector<std::string> keys;
        bson_iter_t it;
        if (bson_iter_init(&it, &document)) {
            while (bson_iter_next(&it)) keys.emplace_back(bson_iter_key(&it));
        }
        return keys;
    }
    std::shared_ptr<testing::TempFolders> folders = std::make_shared<testing::TempFolders>();
};

TEST_F(LocalStorageTest, TheFirstRunWritesExactlyTheEntriesAccessed) {
    SeenStorage::Get().count = 3;
    KnownSet::Get().Add(7);
    LastScreenOpenTimer::Set("Shop", korv::Timestamp(500));
    // No Save is called in this test: the pause itself has to write the file.
    schedule().FakePause(true);
    // The order is that of first access, not of the alphabet, which would put LastScreenOpenTimer
    // first.
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"ShopScreen.Seen", "ShopSystem.KnownShopSet", "LastScreenOpenTimer.Storage"}));
    EXPECT_TRUE(logger->Contains("LocalStorage Save took "));

    // From here on the values can come from nowhere but the file.
    LocalStorage::Unload();
    EXPECT_EQ(SeenStorage::Get().count, 3);
    EXPECT_TRUE(KnownSet::Get().Contains(7));
    EXPECT_EQ(LastScreenOpenTimer::Get("Shop"), korv::Timestamp(500));
    EXPECT_EQ(&SeenStorage::Get(), &SeenStorage::Get()) << "one object for every access";
}

TEST_F(LocalStorageTest, EntriesNeverAccessedSurviveASaveByteForByte) {
    // An older build's entries: a record, a set (an array) and a plain number.
    SeenStorage::Get() = SeenRecord{4, "hat"};
    KnownSet::Get().UpdateSet(std::vector<std::int32_t>{1, 2, 3});
    LocalStorage::Get<std::int32_t>("Old.Counter") = 12;
    LocalStorage::Save();
    const Bytes before = ReadStored();

    LocalStorage::Unload();
    // The second run touches a single new entry, so the three old ones are carried over without
    // any access that tells the storage their C++ types.
    LastProgress::Set(korv::ItemId{5}, 40);
    LocalStorage::Save();
    const Bytes after = ReadStored();
    // A BSON document starts with a four-byte total length and ends with one zero byte. The added
    // entry changes the length and pushes the zero byte back, so the comparison skips four bytes
    // in front and one at the end. The size check also keeps std::equal from reading past the end
    // of the shorter buffer.
    ASSERT_GT(after.size(), before.size());
    // The old document's elements come first, unchanged; the new entry follows.
    EXPECT_TRUE(std::equal(before.begin() + 4, before.end() - 1, after.begin() + 4));
}

// A save writes the loaded file back as it was only while nothing may have changed it since.
TEST_F(LocalStorageTest, ASaveAfterTheLoadKeepsTheChangesMadeSince) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // The count expected after a reload. 4 is the value written before the change, so it also
        // marks the one case that changes nothing.
        std::int32_t countAfter;
    };
    const std::vector<Case> cases = {
        {"nothing accessed", [] {}, 4},
        {"a value changed through its reference", [] { SeenStorage::Get().count = 9; }, 9},
        {"a value changed after an earlier save", [] {
             // The reference is held across a Save and written to afterwards, so a finished save
             // is no proof that the entry will stay as it was saved.
             SeenRecord& seen = SeenStorage::Get();
             LocalStorage::Save();
             seen.count = 11;
         }, 11},
        {"the storage cleared", [] { LocalStorage::Clear(); }, 0},
        {"the storage unloaded and loaded again, then changed", [] {
             LocalStorage::Unload();
             LocalStorage::LoadData();
             SeenStorage::Get().count = 5;
         }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::Unload();
        std::filesystem::remove(LocalStorage::Path());
        SeenStorage::Get() = SeenRecord{4, "hat"};
        LocalStorage::Get<std::int32_t>("Old.Counter") = 12;
        LocalStorage::Save();
        const Bytes written = ReadStored();
        LocalStorage::Unload();
        // Loading explicitly makes sure the file has been read even in the case that accesses
        // nothing.
        LocalStorage::LoadData();
        c.change();
        LocalStorage::Save();
        if (c.countAfter == 4) {
            EXPECT_EQ(ReadStored(), written);
        }
        // Without this Unload the check would see the value still in memory and pass even if the
        // save had lost it.
        LocalStorage::Unload();
        EXPECT_EQ(SeenStorage::Get().count, c.countAfter);
    }
}

TEST_F(LocalStorageTest, AnUnreadableFileGivesAnEmptyStorageRewrittenAtThePause) {
    WriteStored(Bytes{0x13, 0x37, 0x00, 0xff, 0x42});
    EXPECT_EQ(SeenStorage::Get().count, 0);
    EXPECT_FALSE(logger->Entries().empty());
    EXPECT_EQ(logger->Entries().front().level, korv::MemoryLogger::Level::Error);
    EXPECT_TRUE(logger->Contains("[LocalStorage] The file " + LocalStorage::Path() + " cannot be read"));
    // The access above created the entry anew, so the pause replaces the five broken bytes with a
    // document that holds just that entry.
    schedule().FakePause(true);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"ShopScreen.Seen"});
}

// A folder in the file's place is named as what is wrong, not read as a broken file.
TEST_F(LocalStorageTest, AFolderInPlaceOfTheFileIsNamed) {
    std::filesystem::create_directories(LocalStorage::Path());
    EXPECT_EQ(SeenStorage::Get().count, 0);
    EXPECT_TRUE(logger->Contains("The file " + LocalStorage::Path() + " cannot be read (it is a folder, not a file)"));
}

TEST_F(LocalStorageTest, AnEntryOfAnotherShapeIsReplacedByAFreshValue) {
    // Stores a string under the key that SeenStorage uses, so the next run finds a value that does
    // not fit SeenRecord.
    LocalStorage::Get<std::string>("ShopScreen.Seen") = "text";
    LocalStorage::Save();
    LocalStorage::Unload();
    // The factory's value shows that the misfit entry counts as absent: a count of 9 can come from
    // neither the stored text nor a default SeenRecord.
    SeenStorage::Get([] { return SeenRecord{9, "fresh"}; });
    EXPECT_EQ(SeenStorage::Get().count, 9);
    EXPECT_TRUE(logger->Contains("AnyObjectWrapper should be accessed as object of single type"));
}

TEST_F(LocalStorageTest, AFailedSaveLeavesTheOldFile) {
    SeenStorage::Get().count = 1;
    LocalStorage::Save();
    const Bytes saved = ReadStored();
    SeenStorage::Get().count = 2;
    std::filesystem::create_directory(LocalStorage::Path() + ".tmp");  // the temporary file cannot be made
    // A direct Save passes the failure to its caller, and the old bytes with count 1 must still be
    // in place, because the new ones go to the temporary path first.
    EXPECT_THROW(LocalStorage::Save(), std::runtime_error);
    EXPECT_EQ(ReadStored(), saved);
    schedule().FakePause(true);  // the pause logs the failure and goes on
    EXPECT_TRUE(logger->Contains("localStorage.tmp"));
}

TEST_F(LocalStorageTest, LocalStorageSetKeepsOneCopyInOrder) {
    LocalStorageSet<std::int32_t> set;
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.HasNewItems(std::vector<std::int32_t>{}));
    EXPECT_TRUE(set.HasNewItems(std::vector<std::int32_t>{1}));
    set.Add(2);
    set.Add(1);
    set.Add(2);
    // Insertion order is kept and the second Add(2) changes nothing, so the result is 2, 1 and not
    // 1, 2.
    EXPECT_EQ(set.set, (std::vector<std::int32_t>{2, 1}));
    EXPECT_FALSE(set.HasNewItems(std::vector<std::int32_t>{1, 2}));
    // The selector maps 10 to 1 and 30 to 3. The set holds 2 and 1, so it is the 3 that counts as
    // new.
    EXPECT_TRUE(set.HasNewItems(std::vector<std::int32_t>{10, 30}, [](std::int32_t v) { return v / 10; }));
    set.Remove(2);
    EXPECT_EQ(set.set, (std::vector<std::int32_t>{1}));
}

// A set of config references knows an object by its item id: a reload that replaces the objects
// leaves what was seen seen.
TEST_F(LocalStorageTest, ASetOfConfigReferencesKnowsReloadedObjectsByTheirItemId) {
    struct Config {
        std::int32_t itemId = 0;
    };
    const auto make = [](std::int32_t id) { return std::make_shared<Config>(Config{id}); };
    LocalStorageSet<std::shared_ptr<Config>> set;
    const auto seen = make(7);
    set.Add(seen);
    // A null reference is an element of its own: it makes up the count of 2 together with the
    // object of id 7.
    set.Add(nullptr);
    const auto reloaded = make(7);
    EXPECT_TRUE(set.Contains(reloaded));
    EXPECT_FALSE(set.Contains(make(8)));
    EXPECT_TRUE(set.Contains(nullptr));
    set.Add(reloaded);
    EXPECT_EQ(set.Count(), 2) << "no second copy of a known object";
    // Removal matches by item id as well, so the reloaded object takes out the entry that was
    // added as seen.
    set.Remove(reloaded);
    EXPECT_FALSE(set.Contains(seen));
}

TEST_F(LocalStorageTest, ProgressOfAComponentAndOfItsItemAreKeptApart) {
    LastProgress::Set(korv::ItemId{7}, 10);
    LastProgress::Set(korv::ItemId{7}, korv::FileId{3}, 20);
    std::int32_t item = 0, component = 0, other = 0;
    EXPECT_TRUE(LastProgress::TryGet(korv::ItemId{7}, item));
    EXPECT_TRUE(LastProgress::TryGet(korv::ItemId{7}, korv::FileId{3}, component));
    EXPECT_FALSE(LastProgress::TryGet(korv::ItemId{7}, korv::FileId{4}, other));
    EXPECT_EQ(item, 10);
    EXPECT_EQ(component, 20);
    // The file id fills the upper 32 bits and the item id the lower ones: 3 and 7 give 12884901888
    // + 7 = 12884901895. Item 7 alone therefore cannot collide with its component.
    EXPECT_EQ(LastProgress::ComponentKey(korv::ItemId{7}, korv::FileId{3}), (std::int64_t{3} << 32) | 7);

    LastProgressElements::Set* set = nullptr;
    // TryGet does not create the missing set, while Get in the next statement does.
    EXPECT_FALSE(LastProgressElements::TryGet(korv::ItemId{7}, korv::FileId{3}, set));
    LastProgressElements::Get(korv::ItemId{7}, korv::FileId{3}).Add(korv::FileId{11});
    LocalStorage::Save();
    LocalStorage::Unload();
    // The set is fetched again after the Unload, which shows that it was read from the file under
    // the same combined key.
    ASSERT_TRUE(LastProgressElements::TryGet(korv::ItemId{7}, korv::FileId{3}, set));
    EXPECT_TRUE(set->Contains(korv::FileId{11}));
}

TEST_F(LocalStorageTest, IsCurrentDayComparesDaysNotTimes) {
    korv::GameClock::SetDeviceClock([] { return std::int64_t{86400 * 100 + 3600}; });  // day 100, 01:00 UTC
    struct Case {
        std::int32_t stored;
        bool currentDay;
    };
    // Against day 100 at 01:00, the stored 8639999 is the last second of day 99, 8640000 is the
    // first second of day 100, and 8720000 is 22:13:20 on day 100. The last lies ahead of the
    // clock and still counts as the current day.
    for (const Case& c : {Case{86400 * 100 - 1, false}, Case{86400 * 100, true}, Case{86400 * 100 + 80000, true}}) {
        LastScreenOpenTimer::Set("Bank", korv::Timestamp(c.stored));
        EXPECT_EQ(LastScreenOpenTimer::IsCurrentDay("Bank"), c.currentDay) << c.stored;
    }
    EXPECT_FALSE(LastScreenOpenTimer::IsCurrentDay("Never opened"));
    korv::GameClock::SetDeviceClock(nullptr);
}

}  // namespace
}  // namespace tamrows::client
