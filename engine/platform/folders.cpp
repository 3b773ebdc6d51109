/*
 * Settles three folder paths in the constructor and leaves making or checking them to the
 * accessors. The persistent and temporary folders are made on demand and then remembered as made,
 * while the package folder is checked on each call and never created. Failures surface as
 * FolderError.
 */
#include "engine/platform/folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

std::string UserFolder(const char* variable, const char* homeRelative, const std::string& appName) {
    const char* value = std::getenv(variable);
    // A relative value is ignored, as the XDG rules ask. With HOME=/home/u and XDG_DATA_HOME
    // unset, an application "Game" gets /home/u/.local/share/Game.
    if (value != nullptr && *value == '/') return std::string(value) + "/" + appName;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/" + homeRelative + "/" + appName;
}

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

void Make(const std::string& folder, bool& made, const char* what) {
    if (made) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        throw FolderError(std::string("cannot make the ") + what + " folder " + folder +
                          (ec ? ": " + ec.message() : std::string()));
    }
    // Set only after success, so a failed attempt is tried again at the next call; from then on
    // the disk is not looked at.
    made = true;
}

// An empty folder option would put the folders at the filesystem root ("" + "/data").
void RequireNamed(const std::string& folder, const char* option) {
    if (folder.empty()) throw FolderError(std::string("the option --") + option + " names no folder (it is empty)");
}

}  // namespace

Folders::Folders(const PlatformOptions& options, const std::string& appName) {
    if (options.headless) RequireNamed(options.runFolder, "run-folder");
    // An absent option passes; one that is given but empty throws.
    if (options.dataFolder) RequireNamed(*options.dataFolder, "data-folder");
    if (options.cacheFolder) RequireNamed(*options.cacheFolder, "cache-folder");
    if (options.packageFolder) RequireNamed(*options.packageFolder, "package-folder");
    if (options.headless) {
        persistent_ = options.runFolder + "/data";
        temporary_ = options.runFolder + "/cache";
        package_ = options.runFolder + "/package";
    } else {
        persistent_ = UserFolder("XDG_DATA_HOME", ".local/share", appName);
        temporary_ = UserFolder("XDG_CACHE_HOME", ".cache", appName);
        package_ = ProgramFolder() + "/package";
    }
    // Overrides come last, so they replace the path in either mode, and they are used as given,
    // without `appName`.
    if (options.dataFolder) persistent_ = *options.dataFolder;
    if (options.cacheFolder) temporary_ = *options.cacheFolder;
    if (options.packageFolder) package_ = *options.packageFolder;
}

const std::string& Folders::Persistent() {
    Make(persistent_, persistentMade_, "persistent data");
    return persistent_;
}

const std::string& Folders::Temporary() {
    Make(temporary_, temporaryMade_, "temporary cache");
    return temporary_;
}

const std::string& Folders::Package() const {
    std::error_code ec;
    // The error_code form makes a failed lookup count as false, so the caller gets a FolderError
    // and not a filesystem_error.
    if (!fs::is_directory(package_, ec)) {
        throw FolderError("the package folder " + package_ + (fs::exists(package_, ec) ? " is not a folder" : " does not exist"));
    }
    return package_;
}

}  // namespace engine::platform
