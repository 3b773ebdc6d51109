#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The notification icons of the content catalogue as PNG files in the persistent data folder
// ("PushIconsCache"), for the device's notification service, which shows a large icon only from
// a file. The constructor registers every catalogue icon's path, starts loading the icons the
// folder lacks and deletes, one file per scheduler tick, the files of icons the catalogue no
// longer lists. The folder's content is the cache's state: no index file exists, a file found
// there is used as it is and never refreshed. Made by the notification system on every
// initialisation; loads, writes and deletions outlive nothing but this object. Main thread.
class PushIconsCache {
public:
    // The catalogue name prefix of notification icons; an icon's name is its catalogue name
    // without it.
    static constexpr std::string_view Prefix = "PushIcons/";
    // The folder's name inside the persistent data folder.
    static constexpr std::string_view FolderName = "PushIconsCache";

    // Where the cache takes its icons and keeps its files; tests fill it with their own.
    struct Sources {
        // The persistent data folder.
        std::string dataFolder;
        // The catalogue names under Prefix, in the catalogue's order.
        std::function<std::vector<std::string>()> names;
        // Loads one icon's asset bytes by its full catalogue name; the task finishes on the main
        // thread (a failed load fails it).
        std::function<korv::Task<std::vector<std::uint8_t>>(const std::string& catalogueName)> load;
        // The folder's file operations (listing, folder creation, deletion); null: the real file
        // system. Writes go to the real file system.
        std::shared_ptr<quarnel::bundler::IFileOperations> files;
    };

    // The sources of a running client: the engine's persistent data folder, the "Resources"
    // catalogue and the bundler's raw-bytes assets.
    static Sources ClientSources();

    // Builds the cache over the client's sources.
    PushIconsCache();
    // Builds the cache over the given sources (the algorithm in the class comment); the loads and
    // the clean-up go on after it returns.
    explicit PushIconsCache(Sources sources);
    // Anything still running touches nothing of this object afterwards.
    ~PushIconsCache();
    PushIconsCache(const PushIconsCache&) = delete;
    PushIconsCache& operator=(const PushIconsCache&) = delete;

    // Null while IsReady is false; otherwise the registered file path of the icon, null when the
    // catalogue has no icon of that name (an empty name gives null too).
    std::optional<std::string> GetPath(std::string_view iconName) const;
    // The file path an icon is kept under: LocalCacheFolder joined with the name plus ".png".
    std::string GetStoredPath(std::string_view iconName) const;
    // False until every load the constructor started has finished; then true exactly when every
    // one of them succeeded (a failed run stays false for this object's life).
    bool IsReady() const;
    // The persistent data folder joined with "PushIconsCache".
    const std::string& LocalCacheFolder() const;
    // Whether the clean-up of stale files still has files to delete.
    bool CleanUpPending() const;

private:
    struct State;
    // The clean-up: deletes one stale file, then waits for the next scheduler tick (Await of 0
    // seconds) before the next one; ends when the stale list is done or the cache is gone.
    static korv::Task<void> CleanUp(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

}  // namespace tamrows::client
