#pragma once

#include <memory>

#include "shared/configs/catalog/item_stack.h"

namespace tamrows::configs {

class CharacterRelationsData;

// The character of a Relation stack (the stack's `character`). The relations configs sit above the
// item core, so their registration installs the lookup by item id; ItemStack::Validate2 counts a
// Relation stack valid when it resolves.
class RelationStacks {
public:
    // The CharacterRelationsData with the stack's item id; null when missing or while no lookup is
    // installed. ArgumentException "Not a character" for a stack of another type.
    static std::shared_ptr<CharacterRelationsData> character(const ItemStack& stack);

    // The lookup of a character's relations config by item id (null when there is none); null
    // removes it. Start-up only.
    using CharacterLookup = std::shared_ptr<CharacterRelationsData> (*)(korv::ItemId itemId);
    static void SetCharacterLookup(CharacterLookup lookup) noexcept;
};

}  // namespace tamrows::configs
