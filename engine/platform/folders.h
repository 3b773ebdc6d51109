#pragma once

#include <stdexcept>
#include <string>

#include "engine/platform/platform_options.h"

namespace engine::platform {

// A folder the platform needs that is missing or cannot be made; the message names it.
class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's three folders. Headless they sit under the run folder ("data", "cache",
// "package"); otherwise the persistent one is the user's data folder and the temporary one the
// user's cache folder ($XDG_DATA_HOME or ~/.local/share, $XDG_CACHE_HOME or ~/.cache, each
// followed by `appName`), and the package folder is "package" beside the program. Each option
// override replaces one. Main thread.
class Folders {
public:
    // The folders `options` gives, for the application named `appName`; nothing is made yet.
    // Throws FolderError for an empty folder option (the run folder when headless).
    Folders(const PlatformOptions& options, const std::string& appName);

    // The persistent data folder, made (with its parents) on first use. Throws FolderError.
    const std::string& Persistent();
    // The temporary cache folder, made on first use. Throws FolderError.
    const std::string& Temporary();
    // The package's data folder (its bundles under "b/"), which must already exist; throws
    // FolderError naming it when it does not.
    const std::string& Package() const;

private:
    std::string persistent_, temporary_, package_;
    bool persistentMade_ = false, temporaryMade_ = false;
};

}  // namespace engine::platform
