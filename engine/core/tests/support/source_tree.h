#pragma once

#include <cstdlib>
#include <filesystem>

#ifndef TAMROWS_DEFAULT_SOURCE_DIR
#error "test sources are compiled with TAMROWS_DEFAULT_SOURCE_DIR (see project_library in cmake/ProjectLibrary.cmake)"
#endif

namespace engine::testing {

// The root of the source tree that tests read committed files from: TAMROWS_SOURCE_DIR when it is
// set (CTest sets it), else the tree the test program was built from, so that a test program run
// by hand outside CTest finds the same files. Any thread.
inline std::filesystem::path SourceTree() {
    const char* root = std::getenv("TAMROWS_SOURCE_DIR");
    if (root != nullptr && *root != '\0') return std::filesystem::path(root);
    return std::filesystem::path(TAMROWS_DEFAULT_SOURCE_DIR);
}

}  // namespace engine::testing
