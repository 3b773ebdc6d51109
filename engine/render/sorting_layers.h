#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// The sorting layers displays draw in, in draw order (the first below the rest), from the build's
// "project.json" "sortingLayers" (a list of distinct names; "Default" is added at the end when the
// list leaves it out). A layer's id stays the same whatever the order: "Default" is 0, the others
// count from 1 in list order. Without the list: "Default" alone. The layers in use are the
// process's (Use); main thread.
class SortingLayers {
public:
    SortingLayers();
    // Reads the list from the text of "project.json". Throws content::ContentError naming `file`
    // when it is not JSON or "sortingLayers" is not a list of distinct non-empty texts.
    static SortingLayers Read(std::string_view projectJson, std::string_view file = "project.json");

    // The id of the layer named `name`, or −1.
    int IdOf(std::string_view name) const;
    // The name of the layer with id `id` ("" for none).
    const std::string& NameOf(int id) const;
    // The place of layer `id` in draw order (0 first); an unknown id draws with "Default".
    int Rank(int id) const;
    // The names in draw order.
    const std::vector<std::string>& Names() const { return order_; }

    // The layers in use (the defaults until Use is given others).
    static const SortingLayers& Current();
    static void Use(SortingLayers layers);

private:
    std::vector<std::string> order_;
    // By id: the name and the rank.
    std::vector<std::string> names_;
    std::vector<int> ranks_;
};

}  // namespace engine::render
