/*
 * Writes and opens bundle archives: zip files whose bundle.json lists which entries are assets,
 * with their kinds, and which are scenes. WriteBundle produces one; OpenFile and OpenBytes hand an
 * archive out only after Check has validated its entries and manifest and filled the lookup
 * tables. Lookups then use those tables without a lock, while reads of entry data share one reader
 * and take the mutex. Writer and reader compute the bundle's CRC with the same function, from
 * names, sizes and content CRCs, so compression does not affect it.
 */
#include "engine/assets/bundle_archive.h"

#include <zlib.h>

#include <algorithm>
#include <set>
#include <utility>

#include <boost/json.hpp>

#include "engine/assets/bundle_error.h"
#include "engine/assets/detail/zip_reader.h"
#include "engine/assets/detail/zip_writer.h"

namespace engine::assets {
namespace {

constexpr std::string_view kManifest = "bundle.json";

// Fixes the byte order by shifting, so the CRC record is the same on every machine: 0x0102 in 4
// bytes becomes 02 01 00 00.
void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool PlainComponent(std::string_view part) {
    // The explicit length 3 brings the NUL into the search set; without it the view would end
    // before the NUL. Only the exact names "." and ".." are refused, so "..a" passes.
    return !part.empty() && part != "." && part != ".." && part.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string ManifestText(const BundleContents& contents) {
    boost::json::array assets;
    // Boost.JSON makes an object from a list of pairs that start with a string, so each asset
    // becomes {"name": ..., "kind": ...}. The order of the contents is kept, and readers see it as
    // the asset order.
    for (const auto& asset : contents.assets) assets.push_back({{"name", asset.name}, {"kind", asset.kind}});
    boost::json::array scenes;
    for (const auto& scene : contents.scenes) scenes.push_back(boost::json::string(scene.path));
    boost::json::object root;
    root["format"] = kBundleFormat;
    root["assets"] = std::move(assets);
    root["scenes"] = std::move(scenes);
    return boost::json::serialize(root);
}

// Takes the null that if_contains gives for an absent key, so a missing value and one of the wrong
// type fail alike. The returned reference points into the parsed document and must not outlive it.
const boost::json::string& TextAt(const boost::json::value* value, const std::string& label, const char* what) {
    if (value == nullptr || !value->is_string()) throw BundleError(label + ": bundle.json: " + what + " is not a text");
    return value->get_string();
}

const boost::json::array& ArrayAt(const boost::json::object& root, const char* key, const std::string& label) {
    const boost::json::value* value = root.if_contains(key);
    if (value == nullptr || !value->is_array()) {
        throw BundleError(label + ": bundle.json: \"" + key + "\" is not an array");
    }
    return value->get_array();
}

}  // namespace

// Under Nested each part between slashes must be plain, so empty parts fail: in "a//b" the first
// part "a" passes, then the search from 2 finds a slash at 2 and the part is "". Leading and
// trailing slashes fail the same way. Under OneComponent any slash is refused.
void CheckEntryName(std::string_view name, EntryNames names, const std::string& label) {
    bool ok = true;
    if (names == EntryNames::OneComponent) {
        ok = PlainComponent(name);
    } else {
        std::size_t start = 0;
        while (ok) {
            const std::size_t slash = name.find('/', start);
            ok = PlainComponent(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
    }
    if (!ok) throw BundleError(label + ": entry name \"" + std::string(name) + "\" is not allowed");
}

// Covers the entries' metadata, not their data, which is represented by its own CRC. Sorting by
// name makes the result independent of the order in the file; pointers are sorted so that the
// caller's list stays as it is.
std::uint32_t BundleCrc(const std::vector<detail::ZipEntry>& entries) {
    std::vector<const detail::ZipEntry*> sorted;
    for (const auto& entry : entries) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    std::string record;
    uLong crc = crc32_z(0, nullptr, 0);
    for (const detail::ZipEntry* entry : sorted) {
        // One record is the name, a NUL, 8 bytes of size and 4 of CRC: 18 bytes for "a.png".
        // Allowed names hold no NUL, so it marks clearly where the name ends. Changing this layout
        // would change the CRC of every existing bundle.
        record.assign(entry->name);
        record.push_back('\0');
        AppendLittleEndian(record, entry->size, 8);
        AppendLittleEndian(record, entry->crc, 4);
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(record.data()), record.size());
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t WriteBundle(const std::filesystem::path& path, const BundleContents& contents, bool deflate,
                          EntryNames names) {
    const std::string label = path.string();
    // Starting with the manifest's name reserves it, so an asset or scene called bundle.json is
    // refused as a duplicate. Assets and scenes share this set, and a scene cannot reuse an
    // asset's name either.
    std::set<std::string, std::less<>> used{std::string(kManifest)};
    std::vector<detail::ZipEntry> entries;
    detail::ZipWriter writer(path);
    auto add = [&](const std::string& name, const std::string& bytes) {
        CheckEntryName(name, names, label);
        if (!used.insert(name).second) throw BundleError(label + ": entry name \"" + name + "\" is used twice");
        // Size and CRC are taken from the uncompressed bytes, so the returned value is the same
        // with or without deflate.
        entries.push_back({name, bytes.size(),
                           static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()))});
        writer.Add(name, bytes, deflate);
    };
    const std::string manifest = ManifestText(contents);
    entries.push_back({std::string(kManifest), manifest.size(),
                       static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(manifest.data()), manifest.size()))});
    writer.Add(kManifest, manifest, deflate);
    for (const auto& asset : contents.assets) add(asset.name, asset.bytes);
    for (const auto& scene : contents.scenes) add(scene.path, scene.bytes);
    // A refused or repeated name throws before this point, so such a bundle is never committed.
    writer.Commit();
    return BundleCrc(entries);
}

// Leaves the lookup tables empty; the archive is usable only after Check, which both open
// functions call before returning it.
BundleArchive::BundleArchive(std::unique_ptr<detail::ZipReader> reader, std::string label)
    : reader_(std::move(reader)), label_(std::move(label)) {}

BundleArchive::~BundleArchive() = default;

std::unique_ptr<BundleArchive> BundleArchive::OpenFile(const std::filesystem::path& path, std::uint32_t crc,
                                                       EntryNames names) {
    // Errors name just the file, such as "ui.bundle" for "/data/ui.bundle"; a caller that wants
    // the folder in the message must add it.
    const std::string label = path.filename().string();
    std::unique_ptr<BundleArchive> archive(new BundleArchive(detail::ZipReader::OpenFile(path, label), label));
    archive->Check(crc, names);
    return archive;
}

std::unique_ptr<BundleArchive> BundleArchive::OpenBytes(std::string bytes, std::string label, std::uint32_t crc,
                                                        EntryNames names) {
    // A statement of its own, so the reader gets the label before the next line moves it away.
    auto reader = detail::ZipReader::OpenBytes(std::move(bytes), label);
    std::unique_ptr<BundleArchive> archive(new BundleArchive(std::move(reader), std::move(label)));
    archive->Check(crc, names);
    return archive;
}

// Goes from cheap to costly: names, duplicates and declared sizes come from the entry list, then
// the CRC, and only then is the manifest read and parsed. Any failure throws, and the half-filled
// archive is destroyed by the caller's unique_ptr.
void BundleArchive::Check(std::uint32_t crc, EntryNames names) {
    const auto& entries = reader_->Entries();
    const detail::ZipEntry* manifest = nullptr;
    std::size_t manifestIndex = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const detail::ZipEntry& entry = entries[i];
        if (entry.name != kManifest) CheckEntryName(entry.name, names, label_);
        if (!entryIndex_.emplace(entry.name, i).second) throw BundleError(label_ + ": entry " + entry.name + " appears twice");
        if (entry.size > kMaxEntryBytes) {
            throw BundleError(label_ + ": entry " + entry.name + " declares " + std::to_string(entry.size) +
                              " bytes, over the cap of " + std::to_string(kMaxEntryBytes));
        }
        if (entry.name == kManifest) {
            manifest = &entry;
            manifestIndex = i;
        }
    }
    crc_ = BundleCrc(entries);
    if (crc != 0 && crc != crc_) {
        throw BundleError(label_ + ": CRC mismatch (expected " + std::to_string(crc) + ", found " +
                          std::to_string(crc_) + ")");
    }
    if (manifest == nullptr) throw BundleError(label_ + ": no bundle.json");
    // The manifest has its own cap, tested on the declared size before the entry is read into
    // memory.
    if (manifest->size > kMaxManifestBytes) {
        throw BundleError(label_ + ": bundle.json is over the cap of " + std::to_string(kMaxManifestBytes) + " bytes");
    }
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(reader_->Read(manifestIndex), error);
    if (error || !parsed.is_object()) throw BundleError(label_ + ": bundle.json is not a JSON object");
    const boost::json::object& root = parsed.get_object();
    const boost::json::value* format = root.if_contains("format");
    // Only an integer counts: a format written with a decimal point parses as a double and is
    // refused even if its value matches.
    if (format == nullptr || !format->is_int64() || format->get_int64() != kBundleFormat) {
        throw BundleError(label_ + ": bundle.json has no format " + std::to_string(kBundleFormat));
    }
    // Shared by both lists below, so one entry cannot be named twice, whether as two assets or as
    // an asset and a scene. Entries that the manifest does not name are accepted, but FindAsset
    // and HasScene do not know them.
    std::set<std::string, std::less<>> named;
    auto name = [&](const boost::json::string& text) {
        std::string value(text);
        CheckEntryName(value, names, label_);
        if (!entryIndex_.contains(value)) throw BundleError(label_ + ": bundle.json names a missing entry " + value);
        if (!named.insert(value).second) throw BundleError(label_ + ": bundle.json names " + value + " twice");
        return value;
    };
    for (const boost::json::value& item : ArrayAt(root, "assets", label_)) {
        if (!item.is_object()) throw BundleError(label_ + ": bundle.json: an asset is not an object");
        const boost::json::object& asset = item.get_object();
        std::string assetName = name(TextAt(asset.if_contains("name"), label_, "an asset's name"));
        assets_.push_back({std::move(assetName), std::string(TextAt(asset.if_contains("kind"), label_, "an asset's kind"))});
    }
    for (const boost::json::value& item : ArrayAt(root, "scenes", label_)) {
        scenes_.push_back(name(TextAt(&item, label_, "a scene path")));
    }
    // Maps each name to its position in assets_. The list does not change after this, so the
    // pointers FindAsset returns stay valid as long as the archive lives.
    for (std::size_t i = 0; i < assets_.size(); ++i) assetIndex_.emplace(assets_[i].name, i);
}

const BundleArchive::Asset* BundleArchive::FindAsset(std::string_view name) const {
    const auto found = assetIndex_.find(name);
    return found == assetIndex_.end() ? nullptr : &assets_[found->second];
}

bool BundleArchive::HasScene(std::string_view path) const {
    return std::find(scenes_.begin(), scenes_.end(), path) != scenes_.end();
}

// Finds any entry, listed in the manifest or not; callers that need an asset or a scene check that
// first. The lock is there because the main thread and a background load may read through the same
// reader at once.
std::string BundleArchive::Read(std::string_view name) const {
    const auto found = entryIndex_.find(name);
    if (found == entryIndex_.end()) throw BundleError(label_ + ": no entry " + std::string(name));
    std::lock_guard lock(mutex_);
    return reader_->Read(found->second);
}

std::uint32_t BundleArchive::CopyTo(const std::filesystem::path& path, bool deflate) const {
    detail::ZipWriter writer(path);
    const auto& entries = reader_->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string bytes;
        {
            // Locked for one entry at a time and released before writing, so other reads can get
            // in between during a long copy.
            std::lock_guard lock(mutex_);
            bytes = reader_->Read(i);
        }
        writer.Add(entries[i].name, std::move(bytes), deflate);
    }
    writer.Commit();
    // Names, sizes and content CRCs are unchanged by the copy, so this equals the source's own CRC
    // whatever deflate is.
    return BundleCrc(entries);
}

}  // namespace engine::assets
