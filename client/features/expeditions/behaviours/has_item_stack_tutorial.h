#pragma once

#include <memory>

#include "client/widgets/quest_tutorials.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// A node behaviour that can lead the player to a given item stack (the multi-craft node: to the
// workshop that crafts it). Main thread.
class IHasItemStackTutorial {
public:
    virtual ~IHasItemStackTutorial() = default;
    // The hint towards `stack` (its kind; the amount does not count), or none.
    virtual std::shared_ptr<TutorialHint> GetTutorial(const configs::ItemStack& stack) = 0;
};

}  // namespace tamrows::client
