/*
 * Turns a content folder into a SourceTree: ReadSources first refuses a folder that cannot hold
 * content, then ReadBundles and ReadResources add items to the same tree. Each file's bytes are
 * read once, its kind comes from its extension or its JSON "type", and JSON files are walked for
 * the GUIDs they refer to. A bad file adds a PackProblem and is left out while reading goes on, so
 * one run reports many problems. Whether a reference's target exists is not decided here.
 */
#include "tools/contentpack/source_tree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include <boost/json.hpp>

#include "client/bundles/raw_bytes_asset.h"
#include "engine/assets/bundle_archive.h"
#include "engine/assets/bundle_error.h"
#include "shared/framework/core/guid.h"

namespace tamrows::tools {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The references below the top level, with their places ("fields.icon", "objects[0].components[1]").
void FindReferences(const boost::json::value& value, const std::string& path, bool top,
                    std::vector<SourceItem::Reference>& out) {
    if (value.is_object()) {
        const boost::json::object& object = value.get_object();
        if (!top) {
            // An empty "guid" is a reference to nothing and is passed over. The walk below still
            // enters an object that has a GUID, so references nested inside it are found after it.
            if (const auto* guid = object.if_contains("guid"); guid != nullptr && guid->is_string() && !guid->get_string().empty()) {
                out.push_back({std::string(guid->get_string()), path});
            }
        }
        for (const auto& [key, member] : object) {
            // Members join with a dot except at the top, where the path is empty: "fields", then
            // "fields.icon", and through the array branch "objects[0].components[1]".
            FindReferences(member, path.empty() ? std::string(key) : path + "." + std::string(key), false, out);
        }
    } else if (value.is_array()) {
        const boost::json::array& array = value.get_array();
        for (std::size_t i = 0; i < array.size(); ++i) {
            FindReferences(array[i], path + "[" + std::to_string(i) + "]", false, out);
        }
    }
}

// The kind of a file that is neither a scene nor JSON: a font for TrueType and OpenType files, an
// audio clip for WAV files, a sprite for PNG files, the file's bytes unchanged for ".bytes" files
// (a notification icon's PNG file, which the client writes out as it is), otherwise text.
std::string PlainKind(const std::string& extension) {
    // Extensions are compared exactly, case included, so "a.PNG" becomes "text".
    if (extension == ".wav") return "audio.clip";
    if (extension == ".bytes") return std::string(quarnel::bundler::RawBytesAsset::Kind);
    if (extension == ".png") return "sprite";
    return extension == ".ttf" || extension == ".otf" ? "font" : "text";
}

// Fills the item's kind (from "type" for a JSON asset) and references; false with a problem when
// the JSON is broken or has no kind.
bool ReadJson(SourceItem& item, bool asset, std::vector<PackProblem>& problems) {
    // The error_code overload reports broken JSON through `error` instead of throwing, so one bad
    // file does not end the read.
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(item.bytes, error);
    if (error || !parsed.is_object()) {
        problems.push_back({item.file, "", "not a JSON object" + (error ? " (" + error.message() + ")" : std::string())});
        return false;
    }
    if (asset) {
        const auto* type = parsed.get_object().if_contains("type");
        // An empty "type" must be refused: an empty kind is what SourceItem::scene() takes for a
        // scene.
        if (type == nullptr || !type->is_string() || type->get_string().empty()) {
            problems.push_back({item.file, "type", "a JSON asset names its kind in \"type\""});
            return false;
        }
        item.kind = std::string(type->get_string());
    }
    // Passing true for `top` keeps a "guid" member of the file's own outermost object from
    // counting as a reference.
    FindReferences(parsed, "", true, item.references);
    return true;
}

// A missing folder gives an empty list, so content without bundles/ reads as having none.
// Directory iteration has no defined order, so the sort is what makes the items, and the problems
// found among them, come in the same order on each run.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    if (!fs::is_directory(folder)) return entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool PlainName(const std::string& name) {
    try {
        engine::assets::CheckEntryName(name, engine::assets::EntryNames::OneComponent, "");
        return true;
    } catch (const engine::assets::BundleError&) {
        return false;
    }
}

void ReadBundles(const fs::path& content, SourceTree& tree) {
    // One set serves all bundles, because a reference names a GUID without its bundle. With the
    // sorted walk, the later file of a pair is the one reported.
    std::set<std::string> guids;
    for (const fs::path& folder : SortedEntries(content / "bundles")) {
        const std::string alias = folder.filename().string();
        const std::string where = "bundles/" + alias;
        if (!fs::is_directory(folder)) {
            tree.problems.push_back({where, "", "not a bundle folder"});
            continue;
        }
        // "Bundler" is the manifest bundle's own alias, so a content bundle may not take it.
        if (!PlainName(alias) || alias == "Bundler") {
            tree.problems.push_back({where, "", "the alias is reserved or no plain name"});
            continue;
        }
        SourceBundle bundle{alias, {}};
        for (const fs::path& path : SortedEntries(folder)) {
            SourceItem item;
            item.file = where + "/" + path.filename().string();
            if (!fs::is_regular_file(path)) {
                tree.problems.push_back({item.file, "", "a bundle folder holds files only"});
                continue;
            }
            item.name = path.stem().string();
            if (!korv::Guid::TryParse(item.name) || !PlainName(item.name)) {
                tree.problems.push_back({item.file, "", "the file's stem is no GUID"});
                continue;
            }
            // The stem alone is compared, so "<guid>.json" and "<guid>.scene" clash. The GUID is
            // claimed before the file is parsed: a broken JSON file still makes a later file with
            // its GUID a duplicate.
            if (!guids.insert(item.name).second) {
                tree.problems.push_back({item.file, "", "GUID " + item.name + " is used twice"});
                continue;
            }
            item.bytes = ReadBytes(path);
            const std::string extension = path.extension().string();
            if (extension == ".scene" || extension == ".json") {
                // A ".scene" file passes false, which leaves its kind empty and so marks it as a
                // scene.
                if (!ReadJson(item, extension == ".json", tree.problems)) continue;
            } else {
                item.kind = PlainKind(extension);
            }
            bundle.items.push_back(std::move(item));
        }
        tree.bundles.push_back(std::move(bundle));
    }
}

void ReadResources(const fs::path& content, SourceTree& tree) {
    const fs::path root = content / "resources";
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        SourceItem item;
        // The generic form has forward slashes on every platform, so names inside the archive do
        // not depend on where the pack runs.
        const std::string relative = fs::relative(path, root).generic_string();
        item.file = "resources/" + relative;
        item.bytes = ReadBytes(path);
        const std::string extension = path.extension().string();
        bool ok = true;
        // This test must come before the ".json" one, which would demand a "type" and cut the
        // extension. The whole relative path is compared, so "Scenes/project.json" is an ordinary
        // JSON asset.
        if (relative == "project.json") {
            item.name = relative;
            item.kind = "project";
            ok = ReadJson(item, false, tree.problems);
        } else if (extension == ".scene") {
            item.name = relative;
            ok = ReadJson(item, false, tree.problems);
        } else if (extension == ".json") {
            // Only JSON assets lose their extension: "LaunchParameters.json" becomes
            // "LaunchParameters", while "Scenes/Boot.scene" and "cacert.pem" keep theirs.
            item.name = relative.substr(0, relative.size() - extension.size());
            ok = ReadJson(item, true, tree.problems);
        } else {
            item.name = relative;
            item.kind = PlainKind(extension);
        }
        if (ok) tree.resources.push_back(std::move(item));
    }
}

}  // namespace

std::string PackProblem::ToString() const { return path.empty() ? file + ": " + message : file + ": " + path + ": " + message; }

SourceTree ReadSources(const std::filesystem::path& content) {
    SourceTree tree;
    // A package of nothing would pass for a good one: a folder that is missing, is a file or holds
    // no sources is a problem naming it.
    std::error_code error;
    if (!fs::is_directory(content, error)) {
        tree.problems.push_back({content.string(), "", fs::exists(content, error) ? "not a folder" : "no such folder"});
        return tree;
    }
    // Either folder is enough. The readers treat the absent one as empty.
    if (!fs::is_directory(content / "bundles", error) && !fs::is_directory(content / "resources", error)) {
        tree.problems.push_back({content.string(), "", "holds neither bundles/ nor resources/"});
        return tree;
    }
    ReadBundles(content, tree);
    ReadResources(content, tree);
    return tree;
}

}  // namespace tamrows::tools
