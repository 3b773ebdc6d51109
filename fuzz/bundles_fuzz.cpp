// Reads arbitrary bytes as an asset list, as a catalogue and as a packed bundle file (what a
// download writes), initialises them and builds every file name and lookup they lead to. Only the clear errors of the readers and lookups may come
// out; anything else escaping, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/directory_bundle_loader.h"
#include "shared/framework/core/system_errors.h"

namespace {

using quarnel::bundler::BundlerCatalog;
using quarnel::bundler::providers::BundlerAssetList;

void ExerciseAssetList(const std::string& text) {
    std::shared_ptr<BundlerAssetList> list;
    try {
        list = BundlerAssetList::FromJson(text);
    } catch (const std::invalid_argument&) {
        return;
    }
    list->Initialize();
    (void)list->GetReachableFileNames();
    for (const auto& entry : list->entries) {
        try {
            (void)entry->GetFileName();
        } catch (const std::ios_base::failure&) {
        }
        for (const std::string& guid : entry->guids) {
            if (!list->HasReference(guid) || !list->GetFromGuid(guid)) __builtin_trap();
            // The listed text of a listed GUID is listed too, and maps to the same entry.
            if (list->GetFromGuid(list->StoredGuid(guid)) != list->GetFromGuid(guid)) __builtin_trap();
        }
        for (std::int32_t index : entry->dependencies) {
            try {
                (void)list->GetByDependencyIndex(index)->ToString();
            } catch (const korv::IndexOutOfRangeException&) {
            }
        }
    }
    try {
        (void)list->GetAllGuidsThatReferenceEntries();
    } catch (const korv::IndexOutOfRangeException&) {
    }
    try {
        (void)list->GetFromGuid("not listed \x01");
    } catch (const korv::InvalidOperationException&) {
    }
    (void)BundlerAssetList::GetManifestEntry(text.substr(0, 40))->ToString();
}

void ExerciseCatalogue(const std::string& text, const std::string& probe) {
    std::shared_ptr<BundlerCatalog> catalogue;
    try {
        catalogue = BundlerCatalog::FromJson(text);
    } catch (const std::invalid_argument&) {
        return;
    }
    catalogue->assetName = "Resources";
    catalogue->Initialize();
    for (const auto& reference : catalogue->references) {
        if (!catalogue->EntryExists(reference.name)) __builtin_trap();
        (void)catalogue->GetGuid(reference.name);
        (void)catalogue->GuidsInFolder(reference.name);
    }
    (void)catalogue->GetAllNames(probe);
    (void)catalogue->GuidsInFolder(probe);
    try {
        (void)catalogue->GetGuid(probe);
    } catch (const korv::KeyNotFoundException&) {
    }
}

void ExercisePackedBundle(const std::string& text) {
    static const auto loader = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
    auto bundle = loader->OpenBytes(std::vector<std::uint8_t>(text.begin(), text.end()), 0);
    if (!bundle) return;
    for (const std::string& name : bundle->AssetNames()) {
        try {
            (void)bundle->LoadAsset(name);
        } catch (const std::invalid_argument&) {
        }
    }
    bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes up to the first NUL are one document, the rest another; the rest's first few
    // bytes also serve as a name to look up.
    const std::string whole(reinterpret_cast<const char*>(data), size);
    const std::size_t split = whole.find('\0');
    const std::string first = whole.substr(0, split);
    const std::string second = split == std::string::npos ? std::string() : whole.substr(split + 1);
    const std::string probe = second.substr(0, 8);
    ExerciseAssetList(first);
    ExerciseCatalogue(first, probe);
    ExerciseAssetList(second);
    ExerciseCatalogue(second, probe);
    ExercisePackedBundle(first);
    return 0;
}
