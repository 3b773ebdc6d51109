#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <deque>

struct zip;

namespace engine::assets::detail {

// Writes a new zip archive to `path` through a temporary file beside it ("<name>.tmp"), renamed
// over the target on Commit, so the target is the old file or the new one, complete. Entries carry
// a fixed time stamp, so the same entries give the same bytes. Failures throw BundleError naming
// the target. A writer dropped without Commit removes its temporary file.
class ZipWriter {
public:
    explicit ZipWriter(std::filesystem::path path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds an entry holding `bytes`, deflated or stored as is.
    void Add(std::string_view name, std::string bytes, bool deflate);
    // Writes the archive and renames it over the target.
    void Commit();

private:
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    zip* archive_ = nullptr;
    // The entries' bytes: libzip reads them only when the archive is written.
    std::deque<std::string> held_;
};

}  // namespace engine::assets::detail
