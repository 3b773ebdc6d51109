/*
 * Opens the package's built-in archive the first time it is asked for and takes the build's scene
 * list from its project entry. BuildScenes and HasScene both go through Archive, which does the
 * work once and keeps the bundle, the scene paths and any failure text for later calls. A failed
 * attempt is not repeated.
 */
#include "engine/assets/built_in.h"

#include <utility>

#include <boost/json.hpp>

#include "engine/core/log.h"

namespace engine::assets {

BuiltIn::BuiltIn(AssetStore& store, std::filesystem::path packageFolder)
    : store_(store), path_(std::move(packageFolder) / kArchiveName) {}

std::shared_ptr<Bundle> BuiltIn::Archive() {
    if (tried_) return archive_;
    tried_ = true;
    if (!std::filesystem::exists(path_)) {
        problem_ = path_.string() + " does not exist";
        core::Log::Warning("[Assets] no built-in archive " + path_.string());
        return nullptr;
    }
    try {
        archive_ = Bundle::OpenBuiltIn(store_, path_);
        // Without this entry the archive is still accepted, with an empty scene list; an entry
        // that is present but malformed fails the whole archive.
        if (const auto project = archive_->ReadAsset(kProjectName)) {
            boost::system::error_code error;
            const boost::json::value parsed = boost::json::parse(*project, error);
            const boost::json::value* list = !error && parsed.is_object() ? parsed.get_object().if_contains("scenes") : nullptr;
            if (list == nullptr || !list->is_array()) throw BundleError(std::string(kArchiveName) + ": project.json lists no scenes");
            for (const boost::json::value& item : list->get_array()) {
                if (!item.is_string() || !archive_->HasScene(item.get_string())) {
                    throw BundleError(std::string(kArchiveName) + ": project.json lists a scene the archive does not hold");
                }
                scenes_.emplace_back(item.get_string());
            }
        }
    } catch (const BundleError& e) {
        // Archive errors may carry only the file name, so the full path is put in front unless
        // already there: "resources.zip: no bundle.json" gains "/game/resources.zip: ".
        problem_ = std::string(e.what()).find(path_.string()) == std::string::npos ? path_.string() + ": " + e.what() : e.what();
        core::Log::Error(std::string("[Assets] ") + e.what());
        // A bad scene can turn up after good ones were stored, so both the bundle and the list are
        // undone.
        if (archive_) archive_->Unload(true);
        archive_.reset();
        scenes_.clear();
    }
    return archive_;
}

const std::vector<std::string>& BuiltIn::BuildScenes() {
    Archive();
    return scenes_;
}

bool BuiltIn::HasScene(std::string_view path) {
    const auto archive = Archive();
    return archive && archive->HasScene(path);
}

}  // namespace engine::assets
