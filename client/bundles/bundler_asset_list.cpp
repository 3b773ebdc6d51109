/*
 * Turns the stored JSON into a list of bundle entries and answers lookups by GUID and by position.
 * FromJson fills the entries, then Initialize must run once before GUID lookups, as it builds the
 * maps they read. Both maps use the normalised key from GuidKey, so the spelling of a GUID does
 * not matter to a search. Dependencies are positions in the entry list, so the order of entries
 * must not change after reading.
 */
#include "client/bundles/bundler_asset_list.h"

#include <limits>
#include <stdexcept>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/detail/json_reading.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler::providers {

namespace {

// The key of a GUID in the map: a text that reads as a GUID (the hyphenated form references give,
// or the 32 digits the packed lists hold) as its 32 lower-case digits, so both forms find the
// entry; any other text as it is.
std::string GuidKey(std::string_view guid) {
    const std::optional<korv::Guid> parsed = korv::Guid::TryParse(guid);
    if (!parsed) return std::string(guid);
    // The hyphenated text has 36 characters; without its 4 hyphens the 32 digits remain. Text that
    // is no GUID was returned above and has to match exactly, including case.
    std::string key = parsed->ToString();
    std::erase(key, '-');
    return key;
}

}  // namespace

// FromJson takes alias and hash as they come, so this is where the name is checked before it is
// used as a path. Alias "ui" with hash "AB12" gives "ui.AB12.b".
std::string BundlerAssetList::Entry::GetFileName() const {
    std::string name = ToString();
    CheckPathComponent(name, "bundle file name");
    return name;
}

// Before this has run, HasReference gives false, TryGetFromGuid null and StoredGuid its own
// argument. Entries added afterwards are not indexed, because the flag makes later calls return at
// once.
const std::vector<std::shared_ptr<BundlerAssetList::Entry>>& BundlerAssetList::Initialize() {
    if (initialized_) return preload_;
    for (const auto& entry : entries) {
        if (!entry) continue;
        for (const std::string& guid : entry->guids) {
            const std::string key = GuidKey(guid);
            guidMap_[key] = entry;
            // Written together with guidMap_, so entry and spelling stay paired: if entry 0 lists
            // a GUID with hyphens and entry 3 as 32 digits, a lookup gives entry 3 and the
            // 32-digit text.
            storedGuids_[key] = guid;
        }
        if (entry->preload) preload_.push_back(entry);
    }
    initialized_ = true;
    return preload_;
}

bool BundlerAssetList::HasReference(std::string_view guid) const { return guidMap_.contains(GuidKey(guid)); }

std::shared_ptr<BundlerAssetList::Entry> BundlerAssetList::TryGetFromGuid(std::string_view guid) const {
    auto found = guidMap_.find(GuidKey(guid));
    return found == guidMap_.end() ? nullptr : found->second;
}

std::string BundlerAssetList::StoredGuid(std::string_view guid) const {
    const auto found = storedGuids_.find(GuidKey(guid));
    return found == storedGuids_.end() ? std::string(guid) : found->second;
}

std::shared_ptr<BundlerAssetList::Entry> BundlerAssetList::GetFromGuid(std::string_view guid) const {
    auto entry = TryGetFromGuid(guid);
    if (!entry) {
        throw korv::InvalidOperationException("Object with GUID " + std::string(guid) + " not present in manifest");
    }
    return entry;
}

std::shared_ptr<BundlerAssetList::Entry> BundlerAssetList::GetByDependencyIndex(std::int32_t index) const {
    // With 3 entries, 0 to 2 pass while -1 and 3 raise. The null test comes last because it needs
    // a valid index; an empty slot raises too, so callers get a non-null entry.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size() || !entries[index]) {
        throw korv::IndexOutOfRangeException("Bundler: dependency index " + std::to_string(index) +
                                             " is outside the asset list's " + std::to_string(entries.size()) +
                                             " entries");
    }
    return entries[index];
}

// Uses the unchecked name, so an entry with an unusable name is listed rather than raising.
// Entries with equal names appear once.
std::set<std::string> BundlerAssetList::GetReachableFileNames() const {
    std::set<std::string> names;
    for (const auto& entry : entries) {
        if (entry) names.insert(entry->ToString());
    }
    return names;
}

// Gives a free-standing entry that is not added to the list; its crc stays 0, so its bundle loads
// without a checksum.
std::shared_ptr<BundlerAssetList::Entry> BundlerAssetList::GetManifestEntry(std::string hash) {
    auto entry = std::make_shared<Entry>();
    entry->alias = "Bundler";
    entry->hash = std::move(hash);
    return entry;
}

// If entries 0 (GUIDs a, b) and 1 (GUID c) both depend on entry 2, entry 2 maps to a, b, c. Only
// the listed dependencies are followed, not theirs in turn, and an index outside the list raises.
// The map is ordered by pointer, so iterating it does not follow entry order.
std::map<std::shared_ptr<BundlerAssetList::Entry>, std::vector<std::string>>
BundlerAssetList::GetAllGuidsThatReferenceEntries() const {
    std::map<std::shared_ptr<Entry>, std::vector<std::string>> table;
    for (const auto& entry : entries) {
        // Creates an empty list, so entries that nothing depends on are still in the result.
        if (entry) table[entry];
    }
    for (const auto& entry : entries) {
        if (!entry || entry->guids.empty()) continue;
        for (std::int32_t index : entry->dependencies) {
            auto& list = table[GetByDependencyIndex(index)];
            list.insert(list.end(), entry->guids.begin(), entry->guids.end());
        }
    }
    return table;
}

std::shared_ptr<BundlerAssetList> BundlerAssetList::FromJson(std::string_view text) {
    using namespace quarnel::bundler::detail;
    const boost::json::object root = ParseObject(text, "The asset list");
    auto list = std::make_shared<BundlerAssetList>();
    list->assetName = String(root, "name");
    for (const boost::json::value& item : Array(root, "entries")) {
        const boost::json::object& record = ObjectAt(item, "entries");
        auto entry = std::make_shared<Entry>();
        entry->alias = String(record, "alias");
        entry->hash = String(record, "hash");
        entry->crc = static_cast<std::uint32_t>(Integer(record, "crc", 0, std::numeric_limits<std::uint32_t>::max()));
        for (const boost::json::value& index : Array(record, "dependencies")) {
            // The range is tested before the cast, which would otherwise change the value. Whether
            // the position exists is left to GetByDependencyIndex, since later entries have not
            // been read yet.
            if (!index.is_int64() || index.as_int64() < std::numeric_limits<std::int32_t>::min() ||
                index.as_int64() > std::numeric_limits<std::int32_t>::max()) {
                throw std::invalid_argument("Field 'dependencies' holds a non-integer");
            }
            entry->dependencies.push_back(static_cast<std::int32_t>(index.as_int64()));
        }
        entry->guids = Strings(record, "guids");
        entry->size = static_cast<std::int32_t>(Integer(record, "size", std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
        entry->preload = Bool(record, "preload");
        entry->include = Bool(record, "include");
        entry->loadFromMemory = Bool(record, "loadFromMemory");
        // Appending in reading order keeps each position equal to the index that dependencies
        // refer to.
        list->entries.push_back(std::move(entry));
    }
    list->manifestGuids = Strings(root, "manifestGuids");
    return list;
}

}  // namespace quarnel::bundler::providers
