#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentpack/source_tree.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::tools {

// Registers the component types the client reads scenes and object templates over: the engine's
// authored ones and one registration entry per client library, in floor order (the check reads
// the content over them, and the scene fuzzer reads over them too).
void RegisterClientComponentTypes(engine::content::ContentTypes& types);

// What a pack wrote, or would write.
struct PackResult {
    // The files written, relative to the package folder, in writing order.
    std::vector<std::string> written;
    // The manifest bundle's hash (empty for a check, or when problems stopped the pack).
    std::string manifestHash;
    // What is wrong with the sources; nothing is written when there is any.
    std::vector<PackProblem> problems;
    // What the client reads past (a field it does not know); these do not stop a pack.
    std::vector<PackProblem> warnings;
    // How many source files were read.
    std::size_t checked = 0;
};

// Packs the content folder `content` (see ReadSources) into the package folder `package`:
// - each bundle folder into "b/" + alias + "." + hash + ".b", the hash being the file's MD5 in 32
//   upper-case hexadecimal digits, its entries deflated;
// - the asset list (every bundle's alias, hash, CRC, size, GUIDs and dependencies: every bundle its
//   assets' references reach, directly or through others, dependencies first) as the asset
//   "BundlerAssetList" of the manifest bundle "b/Bundler." + hash + ".b", and that hash in "b/hash";
// - the resources into "resources.zip".
// Bundle files of earlier packs left in "b/" are removed. The same sources give the same bytes.
// With `checkOnly` the sources are validated and nothing is written. A reference to a GUID no
// bundle holds, a project list naming a scene the resources do not hold, a scene or object
// template the client's scene reader refuses or warns about (but for a placeholder of an unknown
// component type), an object template without exactly one root object, and a font (a ".ttf" or
// ".otf" file) that the client's font reader refuses (no font, empty, cut off) are problems too.
// Throws engine::assets::BundleError or std::filesystem::filesystem_error when writing fails.
PackResult PackContent(const std::filesystem::path& content, const std::filesystem::path& package, bool checkOnly);

// The check of `contentpack --check`: PackContent's check, reading the sources as the client
// does besides. The content's packed configs ("configs.bin") are loaded; every JSON asset of a
// kind the client's bundle loader decodes is read with that decoder over them (a cutscene naming
// a config item the configs do not hold, a field of the wrong kind, a mini-game catalogue level
// that is no scene of the bundles are problems); the scenes' materials find the content's own
// shaders; and what the client's readers log meanwhile is a problem (an error, an exception, an
// assertion) or a warning, naming the file being read. Writes nothing. It changes the process's
// state: the configs stay loaded (none without the file), and the current logger is the console's
// afterwards; so it is for a process of its own (the program, the tool's tests). A pack keeps to
// PackContent's checks, so that a test can still pack content the client will refuse.
PackResult CheckContentAsTheClient(const std::filesystem::path& content);

}  // namespace tamrows::tools
