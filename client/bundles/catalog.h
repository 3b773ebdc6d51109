#pragma once

#include <memory>
#include <string_view>

#include "client/bundles/bundler_catalog.h"

namespace quarnel::bundler {

// The static entry to the client's three named catalogues, "Resources", "Singletons" and
// "Minigames". Each is asked of the facade on first use and again once the provider released it.
// Main thread.
class Catalog {
public:
    static std::shared_ptr<BundlerCatalog> catalog();
    static std::shared_ptr<BundlerSingletons> singletons();
    static std::shared_ptr<BundlerMinigamesCatalog> minigames();

    // The asset of that name when loaded, else null while it loads.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return Require(catalog(), "Resources")->template LoadPreloaded<T>(name);
    }
    template <class T>
    static korv::Task<std::shared_ptr<T>> LoadAsync(std::string_view name) {
        return Require(catalog(), "Resources")->template Load<T>(name);
    }
    // The object template registered under T's full type name.
    template <class T>
    static korv::Task<std::shared_ptr<T>> LoadBlueprint() {
        return Require(singletons(), "Singletons")->template Load<T>();
    }
    template <class T>
    static korv::Task<std::shared_ptr<LoadedScene>> LoadScene(SceneLoadMode mode) {
        return Require(singletons(), "Singletons")->template LoadScene<T>(mode);
    }
    // The asset registered under T's full type name when loaded, else null.
    template <class T>
    static std::shared_ptr<T> LoadSingleton() {
        return Require(singletons(), "Singletons")->template LoadPreloaded<T>();
    }

private:
    // Raises korv::InvalidOperationException naming the catalogue when the provider has none.
    template <class C>
    static std::shared_ptr<C> Require(std::shared_ptr<C> catalogue, std::string_view name) {
        if (!catalogue) Missing(name);
        return catalogue;
    }
    [[noreturn]] static void Missing(std::string_view name);
};

// Data assets that exist once in the bundles: ScriptableSingleton<> is the non-generic base,
// ScriptableSingleton<T> the one of asset type T.
template <class T = void>
class ScriptableSingleton;

template <>
class ScriptableSingleton<void> : public korv::DataAsset {};

// A data asset that exists once, found in the singletons catalogue under T's full type name.
// Main thread.
template <class T>
class ScriptableSingleton : public ScriptableSingleton<void> {
public:
    // The held asset while it exists, else the loaded one from the catalogue (kept), else null
    // (the next read tries again).
    static std::shared_ptr<T> Instance() {
        if (auto held = instance_.lock()) return held;
        auto loaded = Catalog::LoadSingleton<T>();
        instance_ = loaded;
        return loaded;
    }
    // Replaces the held asset (null: the next read loads again).
    static void ReplaceInstance(std::shared_ptr<T> newInstance) { instance_ = newInstance; }

private:
    // Held weakly: an asset released by its bundles counts as gone.
    static inline std::weak_ptr<T> instance_;
};

}  // namespace quarnel::bundler
