#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_archive.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/loop/async_op.h"
#include "engine/loop/frame_loop.h"

namespace engine::assets::test_support {

// A fresh folder under the system's temporary folder, removed with its contents when dropped.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An asset kind whose objects count how many of them live.
struct Counted {
    static inline int alive = 0;
    std::string text;
    explicit Counted(std::string t) : text(std::move(t)) { ++alive; }
    Counted(const Counted& other) : text(other.text) { ++alive; }
    ~Counted() { --alive; }
};

// A table, a frame loop and an asset store whose content types decode "text" (std::string) and
// "counted" (Counted), in a temporary folder.
struct World {
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    content::ContentTypes types = MakeTypes();
    AssetStore store{types, loop.queue};
    TempFolder folder;

    static content::ContentTypes MakeTypes();
    // Steps frames until `op` is done (or a generous cap is reached); returns whether it is done.
    bool StepUntilDone(const loop::AsyncOp& op);
    // Writes `contents` as a bundle file named `name` in the folder; returns its CRC.
    std::uint32_t Write(const std::string& name, const BundleContents& contents, bool deflate = true);
};

// Reads a whole file / writes one.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace engine::assets::test_support
