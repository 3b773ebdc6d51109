#pragma once

#include <optional>
#include <string>

#include <boost/describe/class.hpp>

namespace korv {

// The base of every serializable data asset a configuration is made of (config items, locales,
// manifests). Holds the asset's name; AfterLoad stands for the engine's after-load callback and
// runs once the packed configuration has built and validated the object.
class DataAsset {
public:
    virtual ~DataAsset() = default;

    // The asset's name as authored.
    std::string assetName;

    // Runs after the object's fields were loaded (and after it validated); the default does nothing.
    virtual void AfterLoad() {}

    BOOST_DESCRIBE_CLASS(DataAsset, (), (assetName), (), ())
};

// A data asset the asset-bundle system initialises once, when it has loaded it at start-up
// (catalogues, the configuration manifest).
class IAssetManifest {
public:
    virtual ~IAssetManifest() = default;
    // Main thread; called once after the asset was loaded.
    virtual void Initialize() = 0;
};

// A config object that checks its own data after loading.
class IValidateConfig {
public:
    virtual ~IValidateConfig() = default;
    // Nothing when the data is valid, else a text saying what is wrong.
    virtual std::optional<std::string> Validate() const = 0;
};

}  // namespace korv
