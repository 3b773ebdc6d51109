#pragma once

#include <memory>
#include <string_view>

#include "client/bundles/directory_bundle_loader.h"
#include "shared/localization/locale.h"

// The locales as data assets: one language's texts, stored in a bundle as a JSON record.
namespace tamrows::client {

// The locale in an asset record's JSON text of `kind`: "Locale" (the base plural rule),
// "RussianLocale" or "ChineseLocale". The record holds the language's "name", "isoCode", "asian",
// "locale" (an array of {"key", "value"}), "blacklist" and "whitelist"; a missing field keeps its
// default and a wrong one is logged and kept at its default. The locale's key is "Misc.Locale." +
// its name. Broken JSON raises engine::content::ContentError; an unknown kind
// std::invalid_argument.
std::shared_ptr<korv::localization::Locale> DecodeLocale(std::string_view text, std::string_view kind);

// Registers the three locale kinds with `decoders`, each giving the locale as a Locale asset
// (whatever its own class), so RegisterBundleAssetKinds hands them on to the engine's content
// types. Start-up, before any bundle is read.
void RegisterLocaleAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders);

}  // namespace tamrows::client
