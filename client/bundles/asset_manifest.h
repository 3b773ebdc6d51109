#pragma once

#include <string>

#include "shared/framework/configloader/data_asset.h"

namespace quarnel::bundler {

// A data asset the provider loads and initialises at start-up; korv::IAssetManifest, so the
// shared configuration manifest is one too.
using IAssetManifest = korv::IAssetManifest;

// The base of the bundler's own manifest assets. Dispose runs when the provider that loaded it is
// replaced.
class AssetManifest : public korv::DataAsset, public IAssetManifest {
public:
    // Does nothing in the base.
    virtual void Dispose() {}
    // A flag for the bundle-building tool; the client never reads it.
    virtual bool includeAssetManifestInBuild() const { return true; }
};

// A manifest that names the one asset of a singleton.
class AssetManifestSingleton : public AssetManifest {
public:
    virtual std::string GetGuid() const = 0;
};

// Marks assets for the bundle-building tool; nothing at run time.
class BundlerAddAssetFlags : public AssetManifest {
public:
    void Initialize() override {}
    bool includeAssetManifestInBuild() const override { return false; }
};

}  // namespace quarnel::bundler
