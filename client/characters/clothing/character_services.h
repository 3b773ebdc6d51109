#pragma once

#include <functional>
#include <memory>

#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client {

// The slots the characters' screens leave for features built above or after them. Replace members
// to install them; Reset puts the defaults back. Main thread.
struct CharacterServices {
    // Opens the avatar editor; `initial` for the first edit of a new player, `equip` the clothing to
    // put on at once (null for none). Filled by the avatar editor; default: nothing.
    std::function<void(bool initial, std::shared_ptr<configs::ClothingData> equip)> showCharacterEditor =
        [](bool, std::shared_ptr<configs::ClothingData>) {};

    static CharacterServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
