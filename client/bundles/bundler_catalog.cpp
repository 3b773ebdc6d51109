/*
 * Resolves asset names to GUIDs and passes the GUIDs to the Bundler facade, which does the
 * loading. ReadJson fills the `references` list, and Initialize then builds the name map from it.
 * The name lookups read only that map, so a catalogue fresh from FromJson knows no name until
 * Initialize has run. GuidsInFolder is the exception: it walks the list itself. The loading pack
 * holds bare GUIDs, needs no Initialize, and joins its prefetches into one task.
 */
#include "client/bundles/bundler_catalog.h"

#include "client/bundles/detail/json_reading.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler {

void BundlerCatalogBase::Initialize() {
    // Clearing first makes a repeated call a full rebuild, so names no longer in `references`
    // disappear from the lookups.
    guidsByName_.clear();
    for (const auto& reference : references) guidsByName_[reference.name] = reference.guid;
}

std::string BundlerCatalogBase::GetGuid(std::string_view name) const {
    auto found = guidsByName_.find(std::string(name));
    if (found == guidsByName_.end()) {
        throw korv::KeyNotFoundException("Object with name '" + std::string(name) + "' does not exist in catalog " +
                                         assetName);
    }
    return found->second;
}

bool BundlerCatalogBase::EntryExists(std::string_view name) const { return guidsByName_.contains(std::string(name)); }

std::vector<std::string> BundlerCatalogBase::GetAllNames() const { return GetAllNames(""); }

std::vector<std::string> BundlerCatalogBase::GetAllNames(std::string_view prefix) const {
    std::vector<std::string> names;
    // The order is that of the hash map, not of `references`, and a name listed twice appears
    // once. An empty prefix matches every name.
    for (const auto& [name, guid] : guidsByName_) {
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

korv::Task<std::shared_ptr<LoadedScene>> BundlerCatalogBase::LoadScene(std::string_view name, SceneLoadMode mode) const {
    return Bundler::LoadScene(GetGuid(name), mode);
}

std::int32_t BundlerCatalogBase::GetLoadingBytesRemaining(std::string_view name) const {
    return Bundler::GetLoadingBytesRemaining({GetGuid(name)});
}

std::vector<std::string> BundlerCatalogBase::GuidsInFolder(std::string folder) const {
    // The slash keeps siblings apart: "ui" becomes "ui/", which matches "ui/button" but not
    // "uikit/button". An empty folder becomes "/", so it matches only names that begin with a
    // slash.
    if (!folder.ends_with('/')) folder += '/';
    std::vector<std::string> guids;
    for (const auto& reference : references) {
        if (reference.name.starts_with(folder)) guids.push_back(reference.guid);
    }
    return guids;
}

void BundlerCatalogBase::ReadJson(std::string_view text) {
    const boost::json::object root = detail::ParseObject(text, "The catalogue");
    // Pairs are appended to what the list already holds. An item that fails to parse raises midway
    // and leaves the earlier pairs in place; ReadCatalogue avoids that by reading into a new
    // object that is dropped on an exception.
    for (const boost::json::value& item : detail::Array(root, "references")) {
        const boost::json::object& pair = detail::ObjectAt(item, "references");
        references.push_back({detail::String(pair, "name"), detail::String(pair, "guid")});
    }
}

namespace {

template <class T>
std::shared_ptr<T> ReadCatalogue(std::string_view text) {
    auto catalogue = std::make_shared<T>();
    catalogue->ReadJson(text);
    return catalogue;
}

}  // namespace

std::shared_ptr<BundlerCatalog> BundlerCatalog::FromJson(std::string_view text) { return ReadCatalogue<BundlerCatalog>(text); }

std::shared_ptr<BundlerSingletons> BundlerSingletons::FromJson(std::string_view text) {
    return ReadCatalogue<BundlerSingletons>(text);
}

std::shared_ptr<BundlerMinigamesCatalog> BundlerMinigamesCatalog::FromJson(std::string_view text) {
    return ReadCatalogue<BundlerMinigamesCatalog>(text);
}

korv::Task<> BundlerLoadingPack::Prefetch() const {
    // Shared by the completion callbacks, each of which holds a pointer to it, so it outlives this
    // call.
    struct State {
        std::size_t remaining = 0;
        std::exception_ptr error;
        korv::TaskCompletionSource<> source;
    };
    auto state = std::make_shared<State>();
    // The full count is set before the first prefetch starts. Counting up inside the loop could
    // reach zero early if a callback ran at once for a finished task.
    state->remaining = guids.size();
    // With no GUIDs no callback would ever run, and the source's task would never finish.
    if (guids.empty()) return korv::Task<>::Completed();
    for (const std::string& guid : guids) {
        auto task = Bundler::Prefetch(guid);
        task.OnCompleted([state, task] {
            // The first error to arrive is kept, but the others are still waited for. With three
            // GUIDs and the second failing, `remaining` goes 3, 2, 1, 0, and only then is the
            // error set.
            if (task.IsFaulted() && !state->error) state->error = task.Exception();
            if (--state->remaining == 0) {
                if (state->error) {
                    state->source.SetException(state->error);
                } else {
                    state->source.SetResult();
                }
            }
        });
    }
    return state->source.GetTask();
}

std::shared_ptr<BundlerLoadingPack> BundlerLoadingPack::FromJson(std::string_view text) {
    const boost::json::object root = detail::ParseObject(text, "The loading pack");
    auto pack = std::make_shared<BundlerLoadingPack>();
    pack->guids = detail::Strings(root, "guids");
    return pack;
}

}  // namespace quarnel::bundler
