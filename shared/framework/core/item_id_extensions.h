#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/core/config_ids.h"

// Text keys of config item ids: 8 upper-case hexadecimal digits, or the item's own key text when
// the loaded configuration knows it.
namespace korv::ItemIdExtensions {

// Returns the key text of a loaded item (empty or nullopt when unknown). Installed by the config
// provider once configs are loaded; none is installed by default.
using KeyTextLookup = std::function<std::optional<std::string>(ItemId)>;

// Installs (or, with an empty function, removes) the key-text lookup. Start-up phase only.
void SetKeyTextLookup(KeyTextLookup lookup);

// The loaded item's key text when the lookup knows it and it is not empty; otherwise the id as
// exactly 8 hexadecimal digits, most significant first, "0"-"9" and "A"-"F" (-1 is "FFFFFFFF").
std::string ToKeyString(ItemId id);

// The id as 8 hexadecimal digits, ignoring any loaded configuration.
std::string ToHexKey(ItemId id);

// Reads the first 8 characters as hexadecimal digits, most significant first; a shorter text gives
// None and further characters are ignored. A character below "A" counts as c - 48, any other as
// c - 55, so only "0"-"9" and "A"-"F" read correctly; others are not rejected.
ItemId ToItemId(std::string_view key);

}  // namespace korv::ItemIdExtensions
