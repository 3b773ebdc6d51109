/*
 * Reads the project's sorting layers and translates between a layer's name, its id and its place
 * in draw order. Read fills a fresh object and returns it; Use makes such an object the one
 * Current gives out. names_ and ranks_ are indexed by id and always have the same length, with
 * "Default" at 0.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include <boost/json.hpp>

#include "engine/content/content_error.h"

namespace engine::render {

namespace {

SortingLayers& InUse() {
    static SortingLayers layers;
    return layers;
}

}  // namespace

SortingLayers::SortingLayers() : order_{"Default"}, names_{"Default"}, ranks_{0} {}

SortingLayers SortingLayers::Read(std::string_view projectJson, std::string_view file) {
    boost::system::error_code error;
    const boost::json::value root = boost::json::parse(projectJson, error);
    if (error || !root.is_object()) throw content::ContentError(std::string(file) + ": is not a JSON object");
    SortingLayers layers;
    const boost::json::value* list = root.as_object().if_contains("sortingLayers");
    if (list == nullptr) return layers;
    const std::string bad = std::string(file) + ": sortingLayers: must be a list of distinct non-empty texts";
    if (!list->is_array()) throw content::ContentError(bad);
    std::vector<std::string> order;
    for (const boost::json::value& name : list->as_array()) {
        if (!name.is_string() || name.as_string().empty()) throw content::ContentError(bad);
        const std::string text(name.as_string());
        if (std::find(order.begin(), order.end(), text) != order.end()) throw content::ContentError(bad);
        order.push_back(text);
    }
    if (std::find(order.begin(), order.end(), "Default") == order.end()) order.push_back("Default");
    layers.order_ = order;
    layers.names_ = {"Default"};
    layers.ranks_.assign(1, 0);
    // For the list Back, Default, Front, names_ becomes Default, Back, Front and ranks_ becomes 1,
    // 0, 2: Front has id 2 and rank 2, Back id 1 and rank 0.
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        if (order[rank] == "Default") {
            layers.ranks_[0] = static_cast<int>(rank);
            continue;
        }
        layers.names_.push_back(order[rank]);
        layers.ranks_.push_back(static_cast<int>(rank));
    }
    return layers;
}

int SortingLayers::IdOf(std::string_view name) const {
    for (std::size_t id = 0; id < names_.size(); ++id) {
        if (names_[id] == name) return static_cast<int>(id);
    }
    return -1;
}

const std::string& SortingLayers::NameOf(int id) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return id >= 0 && static_cast<std::size_t>(id) < names_.size() ? names_[static_cast<std::size_t>(id)] : none;
}

int SortingLayers::Rank(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < ranks_.size() ? ranks_[static_cast<std::size_t>(id)] : ranks_[0];
}

const SortingLayers& SortingLayers::Current() { return InUse(); }

// Assigns into the one shared object, so references from Current then show the new layers, while
// references to names taken from the old ones must not be kept.
void SortingLayers::Use(SortingLayers layers) { InUse() = std::move(layers); }

}  // namespace engine::render
