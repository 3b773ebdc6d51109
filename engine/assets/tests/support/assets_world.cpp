/*
 * Supports the asset tests with a private temporary folder, two simple asset kinds, a bounded way
 * to run frames until background work ends, and whole-file reads and writes. World writes its
 * bundles into its own TempFolder, so they are removed along with it.
 */
#include "engine/assets/tests/support/assets_world.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace engine::assets::test_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "assets-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

content::ContentTypes World::MakeTypes() {
    content::ContentTypes types;
    types.Asset<std::string>("text", [](std::string_view bytes) { return std::string(bytes); });
    types.Asset<Counted>("counted", [](std::string_view bytes) {
        // Lets a test choose a failing decode through the bundle's contents alone.
        if (bytes == "throw") throw std::invalid_argument("refused by its decoder");
        return Counted(std::string(bytes));
    });
    return types;
}

bool World::StepUntilDone(const loop::AsyncOp& op) {
    // Work on the store's threads finishes in its own time; frames go on until it has.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The cap turns a stuck operation into a false result instead of a hung test.
    while (!op.done() && std::chrono::steady_clock::now() < give_up) {
        loop.Step({});
        if (!op.done()) std::this_thread::yield();
    }
    return op.done();
}

std::uint32_t World::Write(const std::string& name, const BundleContents& contents, bool deflate) {
    return WriteBundle(folder / name, contents, deflate);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace engine::assets::test_support
