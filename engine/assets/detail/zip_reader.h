#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace engine::assets::detail {

// One entry of a zip archive as its central directory declares it.
struct ZipEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// A zip archive opened for reading, from a file or from bytes it keeps. Not thread-safe: the
// owner serialises calls. Failures throw BundleError with `label` and libzip's reason.
class ZipReader {
public:
    static std::unique_ptr<ZipReader> OpenFile(const std::filesystem::path& path, const std::string& label);
    static std::unique_ptr<ZipReader> OpenBytes(std::string bytes, const std::string& label);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The entries in directory order; throws past kMaxEntries.
    const std::vector<ZipEntry>& Entries() const { return entries_; }
    // The bytes of entry `index`: exactly its declared size, or a BundleError saying the entry is
    // damaged, why (more or fewer bytes than declared, a CRC-32 that differs, a damaged stream or
    // header) and, for a file, the folder it lies in. Memory grows with the bytes that
    // actually come out, never past the declared size.
    std::string Read(std::size_t index) const;

private:
    ZipReader(zip* archive, std::string bytes, std::string label);
    // Lists the entries and checks each name against the directory's own bytes.
    void List(const std::function<std::string(std::uint64_t, std::size_t)>& read, std::uint64_t size);

    zip* archive_;
    // The archive's bytes when opened from memory (libzip reads them in place).
    std::string bytes_;
    std::string label_;
    // The folder of the archive file (absolute), for the errors of its entries; empty for bytes.
    std::string folder_;
    std::vector<ZipEntry> entries_;
};

}  // namespace engine::assets::detail
