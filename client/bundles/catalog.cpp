/*
 * Fetches the named catalogues through Bundler::GetManifest and remembers each in a weak pointer,
 * so this cache does not keep a catalogue alive.
 */
#include "client/bundles/catalog.h"

#include <string>

#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler {

namespace {

template <class C>
std::shared_ptr<C> Cached(std::weak_ptr<C>& held, std::string_view name) {
    if (auto catalogue = held.lock()) return catalogue;
    auto catalogue = Bundler::GetManifest<C>(name);
    // A null manifest leaves the weak pointer empty, so a miss is not remembered and the next call
    // asks the facade again.
    held = catalogue;
    return catalogue;
}

}  // namespace

std::shared_ptr<BundlerCatalog> Catalog::catalog() {
    static std::weak_ptr<BundlerCatalog> held;
    return Cached(held, "Resources");
}

std::shared_ptr<BundlerSingletons> Catalog::singletons() {
    static std::weak_ptr<BundlerSingletons> held;
    return Cached(held, "Singletons");
}

std::shared_ptr<BundlerMinigamesCatalog> Catalog::minigames() {
    static std::weak_ptr<BundlerMinigamesCatalog> held;
    return Cached(held, "Minigames");
}

void Catalog::Missing(std::string_view name) {
    throw korv::InvalidOperationException("Bundler: no catalog " + std::string(name) + " is loaded");
}

}  // namespace quarnel::bundler
