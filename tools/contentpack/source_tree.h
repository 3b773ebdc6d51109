#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tamrows::tools {

// Something wrong in the content sources: the file (relative to the content folder), the place
// inside it ("" for the whole file) and what is wrong.
struct PackProblem {
    std::string file;
    std::string path;
    std::string message;
    // "file: path: message" (without the path when it is empty).
    std::string ToString() const;
};

// One source file: an asset (named by its GUID in a bundle, by its path in the resources) or a scene.
struct SourceItem {
    // The file, relative to the content folder.
    std::string file;
    // The asset's name or the scene's path inside its archive.
    std::string name;
    // The asset's kind; empty for a scene.
    std::string kind;
    std::string bytes;
    // The GUIDs its JSON refers to, in the order found, with where.
    struct Reference {
        std::string guid;
        std::string path;
    };
    std::vector<Reference> references;
    bool scene() const { return kind.empty(); }
};

// The sources of one bundle: the files of content/bundles/<alias>/.
struct SourceBundle {
    std::string alias;
    std::vector<SourceItem> items;
};

// What the content folder holds: its bundles in alias order, each item in name order, and the
// resources in path order.
struct SourceTree {
    std::vector<SourceBundle> bundles;
    std::vector<SourceItem> resources;
    std::vector<PackProblem> problems;
};

// Reads content/bundles/ and content/resources/ under `content`. In a bundle folder a file's stem
// is its GUID: "<guid>.scene" is a scene (an object tree), "<guid>.json" a JSON asset whose
// "type" member is its kind, "<guid>.png" a "sprite" (the whole picture), "<guid>.wav" an
// "audio.clip", a font file a "font", any other file a "text" asset. In the resources a file's
// path names it: "<path>.scene" is the scene "<path>.scene", "<path>.json" the asset "<path>" of its "type",
// "project.json" at the top the build's scene list (kind "project"), any other file the "text"
// asset "<path>". A JSON object below the top level with a text member "guid" is a reference.
// Problems: broken JSON, a missing "type", a stem that is no GUID, a GUID used twice, a folder
// inside a bundle folder, an alias that is no plain name or is "Bundler"; a content folder that is
// missing, is no folder or holds neither bundles/ nor resources/ (named by its path).
SourceTree ReadSources(const std::filesystem::path& content);

}  // namespace tamrows::tools
