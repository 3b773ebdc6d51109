/*
 * Keeps the notification icons as files on disk and hands out their paths once the whole set is
 * there. The constructor compares the icon files in the folder with the catalogue's names: a file
 * still listed is kept, a listed icon without a file is loaded and written, a file no longer
 * listed is queued for deletion. Loads and clean-up are coroutines that work on one shared State,
 * which they keep alive themselves, so the cache object may go first; its destructor only marks
 * the State as no longer alive and ends a waiting clean-up. The last load to finish decides
 * readiness, and until then no path is given out.
 */
#include "client/account/notifications/push_icons_cache.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "client/bundles/catalog.h"
#include "client/bundles/raw_bytes_asset.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/io_exception.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

constexpr std::string_view kPushIconExtension = ".png";

// An exception_ptr gives no access to its message, so the error is thrown again here and caught by
// type; something not derived from std::exception still yields a text for the log.
std::string PushIconErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown error";
    }
}

// Replaces the file with the bytes; raises IOException naming the path when it cannot.
void WritePushIconFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw korv::IOException("Cannot open '" + path + "' for writing");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream buffers its output, so a full disk may show only when close flushes it. Checking
    // after close covers the write and the flush together.
    if (!out) throw korv::IOException("Cannot write '" + path + "'");
}

}  // namespace

// Owned jointly by the cache and its running coroutines, each of which holds a shared_ptr to it.
// It therefore has to stay valid without the cache, and nothing in it may point back to the cache
// object.
struct PushIconsCache::State {
    // One load started by the constructor: its icon and, once finished, its failure (none: success).
    struct Load {
        std::string iconName;
        bool finished = false;
        std::exception_ptr error;
    };

    Sources sources;
    std::string folder;
    // Icon name without prefix to file path. An entry says that the catalogue lists the icon, not
    // that its file exists yet; the ready flag covers that. The transparent comparison lets
    // GetPath search with a string_view.
    std::map<std::string, std::string, std::less<>> availableIconToPath;
    std::vector<Load> loads;
    // Loads not finished yet. It is set once before the first load starts and only counts down.
    std::size_t running = 0;
    bool ready = false;
    // The stale names still to delete, in name order.
    std::vector<std::string> stale;
    // Index of the next stale name to take; the clean-up is pending while it is below the size of
    // the list.
    std::size_t staleDone = 0;
    // False once the cache is gone: what still runs ends without touching its state.
    bool alive = true;
    // The clean-up while it waits for a tick; ended with the cache, so no wait outlives it.
    korv::Task<void> cleanUp;

    // Joins without checking the name: "energy" becomes folder + "/energy.png". The constructor
    // checks catalogue names before it registers or writes such a path.
    std::string StoredPath(std::string_view iconName) const {
        return folder + "/" + std::string(iconName) + std::string(kPushIconExtension);
    }

    void LoadsFinished() {
        // An empty list counts as success, so a folder that already holds every icon makes the
        // cache ready at once. A single failed load keeps it from being ready.
        ready = std::all_of(loads.begin(), loads.end(), [](const Load& load) { return load.error == nullptr; });
        korv::Logger::Current().Log(fmt::format("[PushIconsCache] All icons preloading completed successfully: {0}", ready));
        if (ready) return;
        for (const Load& load : loads) {
            if (load.error == nullptr) continue;
            korv::Logger::Current().LogError(
                fmt::format("[PushIconsCache] '{0}' caching failed: {1}", load.iconName, PushIconErrorText(load.error)));
        }
    }

    // One load with its write; a failure ends this load only and is kept for the completion.
    static korv::Task<void> LoadAndSave(std::shared_ptr<State> state, std::size_t index, std::string catalogueName,
                                        std::string path) {
        // The names and the State pointer are parameters by value, so they live in the coroutine
        // and stay valid after the constructor's loop has moved on.
        std::exception_ptr error;
        try {
            const std::vector<std::uint8_t> bytes = co_await state->sources.load(catalogueName);
            WritePushIconFile(path, bytes);
            korv::Logger::Current().Log("[PushIconsCache] Push icon '" + state->loads[index].iconName + "' saved to '" +
                                        path + "'");
        } catch (...) {
            error = std::current_exception();
        }
        // The file may have been written by now, but with the cache gone nobody needs the result,
        // so the bookkeeping is left alone.
        if (!state->alive) co_return;
        state->loads[index].finished = true;
        state->loads[index].error = error;
        // Success and failure both count down. With three loads the counter goes 2, 1, 0, and the
        // completion runs once, after the slowest.
        if (--state->running == 0) state->LoadsFinished();
    }
};

PushIconsCache::Sources PushIconsCache::ClientSources() {
    Sources sources;
    sources.dataFolder = Engine::Folders().dataFolder();
    sources.names = [] {
        std::vector<std::string> names;
        // Drops repeated names while the list keeps the catalogue's order.
        std::set<std::string, std::less<>> seen;
        const auto catalogue = quarnel::bundler::Catalog::catalog();
        if (catalogue == nullptr) throw korv::IOException("The bundles hold no \"Resources\" catalogue");
        for (const auto& reference : catalogue->references) {
            if (reference.name.starts_with(Prefix) && seen.insert(reference.name).second) names.push_back(reference.name);
        }
        return names;
    };
    sources.load = [](const std::string& catalogueName) -> korv::Task<std::vector<std::uint8_t>> {
        const auto asset = co_await quarnel::bundler::Catalog::LoadAsync<quarnel::bundler::RawBytesAsset>(catalogueName);
        // Turns a missing asset into an exception, so that LoadAndSave records it as a failed load
        // instead of writing a file.
        if (asset == nullptr) throw korv::IOException("The asset '" + catalogueName + "' holds no raw bytes");
        co_return asset->bytes;
    };
    return sources;
}

PushIconsCache::PushIconsCache() : PushIconsCache(ClientSources()) {}

PushIconsCache::PushIconsCache(Sources sources) : state_(std::make_shared<State>()) {
    State& state = *state_;
    state.sources = std::move(sources);
    if (!state.sources.files) state.sources.files = std::make_shared<quarnel::bundler::DirectoryFileOperations>();
    state.folder = state.sources.dataFolder + "/" + std::string(FolderName);
    quarnel::bundler::IFileOperations& files = *state.sources.files;

    // Starts as every icon found on disk; the catalogue loop below strikes out the names still
    // listed, and what remains is deleted.
    std::set<std::string, std::less<>> stale;
    try {
        if (!files.DirectoryExists(state.folder)) files.CreateDirectories(state.folder);
        for (const std::string& file : files.ListFiles(state.folder)) {
            // The size check leaves out a file called just ".png", which would give an empty icon
            // name. Files with another extension are ignored and so never deleted.
            if (file.size() > kPushIconExtension.size() && file.ends_with(kPushIconExtension)) {
                stale.insert(file.substr(0, file.size() - kPushIconExtension.size()));
            }
        }
    } catch (const std::exception& error) {
        // Without the folder every write fails, so the cache never becomes ready in this run.
        korv::Logger::Current().LogError(std::string("[PushIconsCache] Cannot read the icon folder: ") + error.what());
    }

    std::vector<std::string> names;
    try {
        names = state.sources.names();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PushIconsCache] Cannot list the catalogue's icons: ") + error.what());
    }
    std::vector<std::pair<std::size_t, std::string>> toLoad;
    for (const std::string& catalogueName : names) {
        if (!catalogueName.starts_with(Prefix)) continue;
        std::string iconName = catalogueName.substr(Prefix.size());
        try {
            // The name becomes a file name in the folder: one plain component, never a way out of it.
            quarnel::bundler::CheckPathComponent(iconName, "push icon name");
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning(std::string("[PushIconsCache] Skipping icon '") + catalogueName + "': " + error.what());
            continue;
        }
        state.availableIconToPath[iconName] = state.StoredPath(iconName);
        // With a.png and b.png on disk and a and c in the catalogue, a is struck out and kept, c
        // goes on to be loaded and b stays in the set. The erase succeeds once per name, so the
        // source should list each name once.
        if (stale.erase(iconName) > 0) continue;
        korv::Logger::Current().Log("[PushIconsCache] Loading push icon '" + iconName + "'");
        // Takes the index before the push below, so it is the slot that push fills.
        toLoad.emplace_back(state.loads.size(), catalogueName);
        state.loads.push_back({std::move(iconName), false, nullptr});
    }
    state.stale.assign(stale.begin(), stale.end());

    // Counted before the first starts: a load that finishes at once must not complete the set.
    state.running = toLoad.size();
    // Without a load no coroutine would ever report completion, so it is done here.
    if (toLoad.empty()) state.LoadsFinished();
    for (auto& [index, catalogueName] : toLoad) {
        const std::string path = state.availableIconToPath[state.loads[index].iconName];
        (void)State::LoadAndSave(state_, index, std::move(catalogueName), path);
    }
    if (!state.stale.empty()) state.cleanUp = CleanUp(state_);
}

PushIconsCache::~PushIconsCache() {
    // Set before the clean-up is ended, so that any coroutine resumed later sees it. Loads under
    // way are not cancelled; they stop at their own check of this flag.
    state_->alive = false;
    if (state_->cleanUp.IsValid()) (void)state_->cleanUp.DestroyIfSuspended();
}

korv::Task<void> PushIconsCache::CleanUp(std::shared_ptr<State> state) {
    while (state->alive && state->staleDone < state->stale.size()) {
        // The index moves on before the deletion is tried, so a file that fails is not tried again
        // in this run.
        const std::string path = state->StoredPath(state->stale[state->staleDone++]);
        korv::Logger::Current().Log("[PushIconsCache] Deleting stale push icon '" + path + "'");
        try {
            if (state->sources.files->FileExists(path)) state->sources.files->DeleteFile(path);
        } catch (const std::exception& error) {
            // One file that cannot go stays until the next run; the others are still deleted.
            korv::Logger::Current().LogWarning(fmt::format("[PushIconsCache] Exception during cleanup: {0}", error.what()));
        }
        // No wait follows the last file: three stale files take two waits. The loop condition
        // checks after each wait that the cache still exists.
        if (state->staleDone < state->stale.size()) co_await Await::GetAwaiter(0.0f);
    }
}

std::optional<std::string> PushIconsCache::GetPath(std::string_view iconName) const {
    // One failed load withholds all paths, also those of icons already on disk.
    if (!state_->ready || iconName.empty()) return std::nullopt;
    const auto found = state_->availableIconToPath.find(iconName);
    if (found == state_->availableIconToPath.end()) return std::nullopt;
    return found->second;
}

// Answers for any name, whether or not the catalogue lists it or the file exists; GetPath is the
// one that checks.
std::string PushIconsCache::GetStoredPath(std::string_view iconName) const { return state_->StoredPath(iconName); }

bool PushIconsCache::IsReady() const { return state_->ready; }

const std::string& PushIconsCache::LocalCacheFolder() const { return state_->folder; }

bool PushIconsCache::CleanUpPending() const { return state_->staleDone < state_->stale.size(); }

}  // namespace tamrows::client
