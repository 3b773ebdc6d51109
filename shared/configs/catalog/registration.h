#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {

// Declares the catalog's config classes (items, components, containers, stacks, drop tables) to
// the start-up pass and files them in the config type table under their packed names
// ("tamrows.configs.ItemData, Tamrows.Shared"), in definition order, bases first; also files the
// stored forms of localization keys and icons and registers the config-reference serializer. Part
// of the "Tamrows.Shared" library's registration: call it after the profile library's types.
void RegisterCatalogTypes(korv::TypeRegistrar& registrar);

// Registers "Tamrows.Shared" (using "Korv.Core", "Korv.Extended" and "Korv.Localization") with the
// profile's types followed by the catalog's, replacing a registration made by the profile library
// alone. From the one start-up path before the pass runs; start-up thread.
void RegisterCatalogLibrary();

}  // namespace tamrows::configs
