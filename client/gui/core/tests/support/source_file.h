#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/tests/support/source_tree.h"

namespace tamrows::client::testing {

// The text of `relative`, a path in the content's bundle folder or elsewhere under the source
// tree (engine::testing::SourceTree()); empty if unreadable.
inline std::string ReadSourceFile(const std::filesystem::path& relative) {
    std::ifstream in(engine::testing::SourceTree() / relative);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tamrows::client::testing
