#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::assets {

namespace detail {
class ZipReader;
struct ZipEntry;
}  // namespace detail

// What a bundle archive holds, to write one. Asset names and scene paths name their entries.
struct BundleContents {
    // An asset: its name, its kind (which decoder reads it) and its bytes.
    struct Asset {
        std::string name;
        std::string kind;
        std::string bytes;
    };
    // A scene: its path and its tree file's bytes.
    struct Scene {
        std::string path;
        std::string bytes;
    };
    std::vector<Asset> assets;
    std::vector<Scene> scenes;
};

// How entry names may look: one path component (bundles), or several joined by '/' with each
// component checked (the built-in archive).
enum class EntryNames { OneComponent, Nested };

// The bundle's CRC: CRC-32 over its entries in name byte order, each as its name, a zero byte, its
// size as 8 bytes and its CRC-32 as 4 bytes (little-endian). It depends on names and contents
// only, not on compression or entry order, so recompression keeps it.
std::uint32_t BundleCrc(const std::vector<detail::ZipEntry>& entries);

// Writes `contents` as a bundle archive at `path` (a temporary file beside it, renamed over the
// target): "bundle.json" (format version, the assets with their kinds, the scene paths) and one
// entry per asset and scene. With `deflate` the entries are compressed, else stored. The same
// contents give the same bytes. Returns the bundle's CRC. Throws BundleError naming the path for
// a name that is not allowed, a name used twice, or a write that fails.
std::uint32_t WriteBundle(const std::filesystem::path& path, const BundleContents& contents, bool deflate,
                          EntryNames names = EntryNames::OneComponent);

// A bundle archive checked when opened: the caps, entry names, "bundle.json" (every asset and
// scene it names has its entry) and, when `crc` is not 0, the bundle's CRC. Reads are
// serialised, so any thread may read. Every failure throws BundleError naming `label`.
class BundleArchive {
public:
    // An asset as "bundle.json" lists it.
    struct Asset {
        std::string name;
        std::string kind;
    };

    // Opens the archive file at `path` (named by its file name) or held in `bytes` (named `label`).
    static std::unique_ptr<BundleArchive> OpenFile(const std::filesystem::path& path, std::uint32_t crc,
                                                   EntryNames names = EntryNames::OneComponent);
    static std::unique_ptr<BundleArchive> OpenBytes(std::string bytes, std::string label, std::uint32_t crc,
                                                    EntryNames names = EntryNames::OneComponent);
    ~BundleArchive();

    // The name errors give (the file name).
    const std::string& label() const { return label_; }
    // The archive's CRC as computed (whatever CRC was asked for).
    std::uint32_t crc() const { return crc_; }
    // The assets in "bundle.json" order.
    const std::vector<Asset>& assets() const { return assets_; }
    // The scene paths in "bundle.json" order.
    const std::vector<std::string>& scenes() const { return scenes_; }
    // The asset named `name`, or null.
    const Asset* FindAsset(std::string_view name) const;
    // Whether a scene has this path.
    bool HasScene(std::string_view path) const;
    // The bytes of the entry `name` (CRC-checked, bounded by its declared size). Any thread.
    std::string Read(std::string_view name) const;
    // Writes every entry, byte for byte, into a new archive at `path` (a temporary file renamed
    // over it), deflated or stored; the copy has the same CRC. Returns that CRC.
    std::uint32_t CopyTo(const std::filesystem::path& path, bool deflate) const;

private:
    BundleArchive(std::unique_ptr<detail::ZipReader> reader, std::string label);
    void Check(std::uint32_t crc, EntryNames names);

    std::unique_ptr<detail::ZipReader> reader_;
    mutable std::mutex mutex_;
    std::string label_;
    std::uint32_t crc_ = 0;
    std::vector<Asset> assets_;
    std::vector<std::string> scenes_;
    // Entry index and asset position by name.
    std::unordered_map<std::string_view, std::size_t> entryIndex_;
    std::unordered_map<std::string_view, std::size_t> assetIndex_;
};

// Throws BundleError (`label` + `what`) unless `name` is allowed: one component (not empty, no
// '/', '\\' or NUL, not "." or ".."), or with EntryNames::Nested components like that joined by '/'.
void CheckEntryName(std::string_view name, EntryNames names, const std::string& label);

}  // namespace engine::assets
