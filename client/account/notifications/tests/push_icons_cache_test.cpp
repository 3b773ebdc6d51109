#include "client/account/notifications/push_icons_cache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> IconBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The real file system, except that deleting a file whose name is in `failDeletes` raises.
class DeleteRefusingFiles final : public quarnel::bundler::IFileOperations {
public:
    bool FileExists(const std::string& path) const override { return real.FileExists(path); }
    bool DirectoryExists(const std::string& path) const override { return real.DirectoryExists(path); }
    std::string ReadAllText(const std::string& path) const override { return real.ReadAllText(path); }
    std::vector<std::uint8_t> ReadAllBytes(const std::string& path) const override { return real.ReadAllBytes(path); }
    std::vector<std::string> ListFiles(const std::string& folder) const override { return real.ListFiles(folder); }
    std::shared_ptr<std::istream> OpenRead(const std::string& path) const override { return real.OpenRead(path); }
    void CreateDirectories(const std::string& path) override { real.CreateDirectories(path); }
    void DeleteFile(const std::string& path) override {
        if (failDeletes.contains(fs::path(path).filename().string())) throw korv::IOException("Cannot delete " + path);
        real.DeleteFile(path);
    }
    void MoveFile(const std::string& from, const std::string& to) override { real.MoveFile(from, to); }
    void Copy(const std::string& from, const std::string& to) override { real.Copy(from, to); }

    std::set<std::string> failDeletes;
    quarnel::bundler::DirectoryFileOperations real;
};

// A data folder of its own, a catalogue whose icon loads the test finishes by hand, and the
// kernel's frame steps for the clean-up's ticks.
class PushIconsCacheTest : public KernelTest {
protected:
    PushIconsCacheTest() { fs::create_directories(iconFolder()); }
    ~PushIconsCacheTest() override { fs::remove_all(root); }

    fs::path iconFolder() const { return root / "PushIconsCache"; }
    std::unique_ptr<PushIconsCache> Make() {
        PushIconsCache::Sources sources;
        sources.dataFolder = root.string();
        sources.names = [this] { return catalogue; };
        sources.load = [this](const std::string& name) {
            loads.push_back(name);
            return pending[name].GetTask();
        };
        sources.files = files;
        return std::make_unique<PushIconsCache>(std::move(sources));
    }
    void Finish(const std::string& name, const std::string& bytes) { pending.at(name).SetResult(IconBytes(bytes)); }
    void Fail(const std::string& name, const std::string& error) {
        pending.at(name).SetException(std::make_exception_ptr(std::runtime_error(error)));
    }
    std::set<std::string> FolderFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(iconFolder())) names.insert(entry.path().filename().string());
        return names;
    }

    inline static int made = 0;
    fs::path root = fs::temp_directory_path() / ("push_icons_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::vector<std::string> catalogue;
    std::vector<std::string> loads;
    std::map<std::string, korv::TaskCompletionSource<std::vector<std::uint8_t>>> pending;
    std::shared_ptr<DeleteRefusingFiles> files = std::make_shared<DeleteRefusingFiles>();
};

// First run, three icons and an empty folder: three loads, and the paths only once all three are
// written, each file named after its icon with ".png" and holding the asset's bytes.
TEST_F(PushIconsCacheTest, AFirstRunLoadsEveryIconAndAnswersPathsOnceAllAreWritten) {
    catalogue = {"PushIcons/energy", "PushIcons/gift", "PushIcons/bonus", "Locale/English"};
    const auto cache = Make();
    EXPECT_EQ(loads, (std::vector<std::string>{"PushIcons/energy", "PushIcons/gift", "PushIcons/bonus"}));
    EXPECT_EQ(cache->LocalCacheFolder(), iconFolder().string());
    Finish("PushIcons/energy", "E");
    Finish("PushIcons/bonus", "B");
    EXPECT_FALSE(cache->IsReady());
    EXPECT_EQ(cache->GetPath("energy"), std::nullopt) << "no path while a load is still running";
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"energy.png", "bonus.png"}));
    Finish("PushIcons/gift", "G");
    ASSERT_TRUE(cache->IsReady());
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"energy.png", "gift.png", "bonus.png"}));
    EXPECT_EQ(FileText(iconFolder() / "gift.png"), "G");
    EXPECT_EQ(cache->GetPath("gift"), (iconFolder() / "gift.png").string());
    EXPECT_EQ(cache->GetPath("other"), std::nullopt);
    EXPECT_EQ(cache->GetPath(""), std::nullopt);
    EXPECT_TRUE(logger->Contains("[PushIconsCache] All icons preloading completed successfully: true"));
    EXPECT_TRUE(logger->Contains("[PushIconsCache] Push icon 'gift' saved to '" + (iconFolder() / "gift.png").string() + "'"));
}

// A listed icon already on disk is used as it is; files of icons no longer listed go, one per
// scheduler tick; other files and subfolders are left alone.
TEST_F(PushIconsCacheTest, ListedFilesStayUnloadedAndStaleOnesGoOnePerTick) {
    WriteFile(iconFolder() / "kept.png", "old bytes");
    WriteFile(iconFolder() / "gone1.png", "x");
    WriteFile(iconFolder() / "gone2.png", "x");
    WriteFile(iconFolder() / "notes.txt", "x");
    fs::create_directories(iconFolder() / "sub");
    WriteFile(iconFolder() / "sub" / "deep.png", "x");
    catalogue = {"PushIcons/kept", "PushIcons/fresh"};
    const auto cache = Make();
    EXPECT_EQ(loads, (std::vector<std::string>{"PushIcons/fresh"}));
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"kept.png", "gone2.png", "notes.txt", "sub"})) << "the first at once";
    EXPECT_TRUE(cache->CleanUpPending());
    Frame();
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"kept.png", "notes.txt", "sub"}));
    EXPECT_FALSE(cache->CleanUpPending());
    EXPECT_TRUE(fs::exists(iconFolder() / "sub" / "deep.png"));
    Finish("PushIcons/fresh", "F");
    EXPECT_TRUE(cache->IsReady());
    EXPECT_EQ(FileText(iconFolder() / "kept.png"), "old bytes") << "never refreshed";
    EXPECT_EQ(cache->GetPath("kept"), (iconFolder() / "kept.png").string());
}

// A failed load, a file that cannot be written or a stale file that cannot be deleted: each is
// logged and ends its own task; the others go on.
TEST_F(PushIconsCacheTest, AFailureEndsOnlyItsOwnTask) {
    struct Case {
        const char* name;
        bool failLoad;
        bool blockWrite;
        bool refuseDelete;
        bool ready;
        const char* logged;
    };
    const Case cases[] = {
        {"a failed load", true, false, false, false, "[PushIconsCache] 'b' caching failed: no such asset"},
        {"a file that cannot be written", false, true, false, false, "[PushIconsCache] 'b' caching failed: Cannot open"},
        {"a stale file that cannot be deleted", false, false, true, true, "[PushIconsCache] Exception during cleanup: Cannot delete"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove_all(iconFolder());
        fs::create_directories(iconFolder());
        logger->Clear();
        loads.clear();
        pending.clear();
        files->failDeletes.clear();
        WriteFile(iconFolder() / "stale1.png", "x");
        WriteFile(iconFolder() / "stale2.png", "x");
        if (row.refuseDelete) files->failDeletes = {"stale1.png"};
        // A folder where the icon's file should go makes the write fail.
        if (row.blockWrite) fs::create_directories(iconFolder() / "b.png");
        catalogue = {"PushIcons/a", "PushIcons/b", "PushIcons/c"};
        const auto cache = Make();
        Finish("PushIcons/a", "A");
        if (row.failLoad) {
            Fail("PushIcons/b", "no such asset");
        } else {
            Finish("PushIcons/b", "B");
        }
        Finish("PushIcons/c", "C");
        Frame();
        Frame();
        EXPECT_EQ(cache->IsReady(), row.ready);
        EXPECT_EQ(cache->GetPath("a").has_value(), row.ready) << "a failed run withholds every path";
        EXPECT_EQ(FileText(iconFolder() / "c.png"), "C") << "the other loads still write";
        EXPECT_TRUE(logger->Contains(row.logged));
        EXPECT_EQ(fs::exists(iconFolder() / "stale1.png"), row.refuseDelete);
        EXPECT_FALSE(fs::exists(iconFolder() / "stale2.png")) << "the clean-up goes on past a refused file";
        if (!row.ready) {
            EXPECT_TRUE(logger->Contains("[PushIconsCache] All icons preloading completed successfully: false"));
        }
    }
}

// No icons in the catalogue: ready at once, every lookup null; a name that would leave the folder
// is no icon.
TEST_F(PushIconsCacheTest, WithoutIconsTheCacheIsReadyAtOnce) {
    catalogue = {"PushIcons/..", "Locale/English"};
    const auto cache = Make();
    EXPECT_TRUE(cache->IsReady());
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(cache->GetPath(".."), std::nullopt);
    EXPECT_EQ(cache->GetStoredPath("energy"), (iconFolder() / "energy.png").string());
    EXPECT_TRUE(logger->Contains("[PushIconsCache] All icons preloading completed successfully: true"));
}

// A cache dropped while its loads and clean-up run: the late answers and the next ticks touch
// nothing of it.
TEST_F(PushIconsCacheTest, LoadsFinishingAfterTheCacheIsGoneAreHarmless) {
    WriteFile(iconFolder() / "old1.png", "x");
    WriteFile(iconFolder() / "old2.png", "x");
    catalogue = {"PushIcons/late"};
    auto cache = Make();
    cache.reset();
    Finish("PushIcons/late", "L");
    Frame();
    EXPECT_TRUE(fs::exists(iconFolder() / "old2.png")) << "the clean-up ended with the cache";
    EXPECT_FALSE(logger->Contains("All icons preloading completed"));
}

}  // namespace
}  // namespace tamrows::client::testing
