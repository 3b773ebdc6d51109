#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/bundles/bundle_seams.h"

namespace quarnel::bundler {

// The bundle loader of tests and local play: a bundle "file" is a folder of that name holding one
// file per asset, named by the asset's GUID, or a packed bundle: a file (or bytes) holding one JSON
// object whose members map each asset's name to its asset file's object. An asset file is a JSON object whose "type" names a
// registered asset kind, whose "name" is the asset's name and whose other members are the kind's
// fields. An asset is read once and stays one object until its bundle is unloaded with its
// objects. Bundles of this loader hold no scenes; the CRC is not checked. Main thread.
class DirectoryBundleLoader final : public IBundleLoader,
                                    public std::enable_shared_from_this<DirectoryBundleLoader> {
public:
    // Makes an asset from its file's object; raises std::invalid_argument for a malformed one.
    using Decoder = std::function<Asset(const boost::json::object& record)>;

    // A loader that reads the bundler's own kinds: "BundlerAssetList", "BundlerCatalog",
    // "BundlerSingletons", "BundlerMinigamesCatalog", "BundlerLoadingPack", and the raw-bytes kind
    // "RawBytes" (RawBytesAsset: the packed file's bytes unchanged, never parsed).
    static std::shared_ptr<DirectoryBundleLoader> WithBundlerTypes();

    // Registers an asset kind by its "type" text (a later registration replaces an earlier one).
    void RegisterType(std::string type, Decoder decoder);
    // The asset held in one asset file's text; raises std::invalid_argument for a malformed one.
    Asset Decode(std::string_view text) const;
    // The same for an asset of a kind given apart from the text (whose "type" is then not read);
    // for a raw-bytes kind the asset holds the text's bytes unchanged.
    Asset Decode(std::string_view text, std::string_view kind) const;
    // Registers a kind whose asset is the packed file's bytes unchanged (a RawBytesAsset).
    void RegisterRawType(std::string type);
    // The registered kinds, in byte order.
    std::vector<std::string> Kinds() const;

    // A folder, or a packed bundle file; null for anything else.
    std::shared_ptr<IBundle> OpenFile(const std::string& path, std::uint32_t crc) override;
    // A packed bundle's bytes; null when they are not one.
    std::shared_ptr<IBundle> OpenBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc) override;
    void UnloadAllBundles(bool unloadAllObjects) override;
    // Holds no scenes: the load fails at once; its progress reads 0 until the task has finished, then 1.
    SceneLoadOperation LoadScene(const std::string& path, SceneLoadMode mode) override;
    std::shared_ptr<LoadedScene> FindScene(std::string_view name) const override;
    void UnloadScene(std::string_view name) override;
    // Copies the file (this loader has no run-time compression of its own).
    korv::Task<> RecompressBundleAsync(const std::string& source, const std::string& target, std::uint32_t crc) override;

private:
    Asset DecodeRecord(const boost::json::object& record, std::string_view kind) const;
    std::shared_ptr<IBundle> Opened(std::shared_ptr<IBundle> bundle);

    std::map<std::string, Decoder, std::less<>> decoders_;
    std::set<std::string, std::less<>> rawKinds_;
    std::vector<std::weak_ptr<IBundle>> open_;
};

}  // namespace quarnel::bundler
