#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tamrows::client::testing {

// The text of `relative`, a path in the content's bundle folder or elsewhere under the source
// tree (TAMROWS_SOURCE_DIR, or four folders up from a test's build folder); empty if unreadable.
inline std::string ReadSourceFile(const std::filesystem::path& relative) {
    const char* root = std::getenv("TAMROWS_SOURCE_DIR");
    std::ifstream in((root != nullptr ? std::filesystem::path(root) : std::filesystem::path("../../../..")) / relative);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tamrows::client::testing
