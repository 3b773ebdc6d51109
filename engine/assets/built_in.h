#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle.h"

namespace engine::assets {

// The resources built into the package: the archive "resources.zip" in the package folder (the
// bundle format, with names of several components joined by '/'), opened on first use. Its
// "project.json" lists the build's scenes; index 0 is the boot scene. A missing or unreadable
// archive is logged once ("[Assets] ...") and holds nothing. Main thread, except ReadScene.
class BuiltIn {
public:
    // The archive file's name inside the package folder.
    static constexpr std::string_view kArchiveName = "resources.zip";
    // The entry that lists the build's scenes: {"scenes": [path, ...]}.
    static constexpr std::string_view kProjectName = "project.json";

    BuiltIn(AssetStore& store, std::filesystem::path packageFolder);

    // The resource `name` ("LaunchParameters", "LoadingScreens/LoadingScreenParameters") as a T,
    // kept by the store like a bundle's assets; none when there is no such resource (or it is of
    // another type). Throws BundleError for a name with an empty, "." or ".." component, a
    // backslash or NUL, and for a damaged entry or a failing decoder.
    template <class T>
    AssetHandle<T> Load(std::string_view name) {
        CheckEntryName(name, EntryNames::Nested, std::string(kArchiveName));
        const auto archive = Archive();
        return archive ? archive->Load<T>(name) : AssetHandle<T>();
    }

    // The build's scene paths in build order (empty without a project list).
    const std::vector<std::string>& BuildScenes();
    // Whether the archive holds the scene `path`.
    bool HasScene(std::string_view path);
    // The opened archive, or null when there is none.
    std::shared_ptr<Bundle> Archive();
    // Why there is no archive, naming its file ("<path> does not exist", the archive's error);
    // none while it opened or was not tried.
    const std::optional<std::string>& Problem() const { return problem_; }

private:
    AssetStore& store_;
    std::filesystem::path path_;
    bool tried_ = false;
    std::shared_ptr<Bundle> archive_;
    std::vector<std::string> scenes_;
    std::optional<std::string> problem_;
};

}  // namespace engine::assets
