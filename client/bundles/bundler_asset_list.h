#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/framework/configloader/data_asset.h"

namespace quarnel::bundler::providers {

// The list of every bundle of a build: what each holds and needs, and the manifest assets to load
// at start-up. Stored in the manifest bundle. Main thread.
class BundlerAssetList : public korv::DataAsset {
public:
    // One bundle's record.
    struct Entry {
        std::string alias;
        // MD5 of the bundle file, 32 upper-case hexadecimal digits.
        std::string hash;
        // The CRC handed to every load; 0 for none.
        std::uint32_t crc = 0;
        // Positions in `entries` of every bundle this one needs, complete and in load order.
        std::vector<std::int32_t> dependencies;
        // The GUIDs of the assets and scenes stored in the bundle.
        std::vector<std::string> guids;
        std::int32_t size = 0;
        bool preload = false;
        bool include = false;
        bool loadFromMemory = false;

        // The bundle's file name: alias "." hash ".b". Raises std::ios_base::failure when that is
        // not one plain path component (it names the folder files by outside text).
        std::string GetFileName() const;
        // The file name, unchecked (for logs).
        std::string ToString() const { return alias + "." + hash + ".b"; }
    };

    // An entry's position is its dependency index.
    std::vector<std::shared_ptr<Entry>> entries;
    // GUIDs of the manifest assets to load and initialise at start-up, in order.
    std::vector<std::string> manifestGuids;

    // Builds the GUID map (a GUID listed twice maps to the later entry) and the preload list on
    // the first call; later calls give the same list.
    const std::vector<std::shared_ptr<Entry>>& Initialize();
    bool HasReference(std::string_view guid) const;
    // The GUID's entry, or null.
    std::shared_ptr<Entry> TryGetFromGuid(std::string_view guid) const;
    // The GUID's entry; raises korv::InvalidOperationException "Object with GUID " + guid +
    // " not present in manifest" for an unknown one.
    std::shared_ptr<Entry> GetFromGuid(std::string_view guid) const;
    // The GUID as its entry lists it, which is the asset's name in its bundle (a reference gives
    // the hyphenated form, a packed list holds 32 digits); the text itself when no entry lists it.
    std::string StoredGuid(std::string_view guid) const;
    // The entry at that position; raises korv::IndexOutOfRangeException naming the index for one
    // outside `entries`.
    std::shared_ptr<Entry> GetByDependencyIndex(std::int32_t index) const;
    // The file names of all entries.
    std::set<std::string> GetReachableFileNames() const;
    // The manifest bundle's entry: alias "Bundler", the hash, nothing else.
    static std::shared_ptr<Entry> GetManifestEntry(std::string hash);
    const std::vector<std::shared_ptr<Entry>>& GetAllEntries() const { return entries; }
    // For every entry, the GUIDs of the entries that depend on it (in entry order).
    std::map<std::shared_ptr<Entry>, std::vector<std::string>> GetAllGuidsThatReferenceEntries() const;

    // Reads the stored form: a JSON object {"entries": [...], "manifestGuids": [...]} whose entries
    // carry the Entry fields by name (missing ones take their defaults). Raises
    // std::invalid_argument saying what is wrong for anything else.
    static std::shared_ptr<BundlerAssetList> FromJson(std::string_view text);

private:
    bool initialized_ = false;
    std::unordered_map<std::string, std::shared_ptr<Entry>> guidMap_;
    // The listed text of each GUID, by its key.
    std::unordered_map<std::string, std::string> storedGuids_;
    std::vector<std::shared_ptr<Entry>> preload_;
};

}  // namespace quarnel::bundler::providers
