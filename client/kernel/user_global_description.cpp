/*
 * Picks the localization key that describes an item stack, by the stack's type. Currency and
 * energy go through key collections that live as long as the process; items, special rewards and
 * expedition items supply their own key, and other types fall back to the stack's name. The answer
 * is null when the object that would hold the key can't be found, so callers must check it.
 */
#include <memory>

#include "client/kernel/user_global.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/special_reward.h"

namespace tamrows::client {

using configs::ItemStack;
using configs::StackType;
using korv::localization::Lkey;
using korv::localization::LStringPtr;

namespace {

// Copies the key into a new shared object, so the answer doesn't depend on the life of the object
// the key came from.
LStringPtr Shared(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

LStringPtr ExpeditionItemDescription(const ItemStack& stack) {
    // The cast gives null for a missing node as well as for a node that produces no item. Both end
    // in a null description; the default text is used only when a producer exists and its own key
    // is empty.
    const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(stack.expeditionItemNode().get());
    if (!producer) return nullptr;
    const Lkey<>& description = producer->expeditionItem().description;
    return Shared(description.hasNonEmptyKey() ? description : ItemStackExtensions::ExpeditionItemDefaultDescription);
}

}  // namespace

StackDescriptionKeys& UserGlobal::DescriptionKeys() {
    static korv::localization::LkeyCollection<configs::CurrencyType> currency;
    static korv::localization::LkeyCollection<configs::EnergyType> energy;
    // Holds pointers to the two static collections. The reference handed out is mutable, so a
    // pointer can be replaced or set to null, which is why GetDescription tests it.
    static StackDescriptionKeys keys{&currency, &energy};
    return keys;
}

LStringPtr UserGlobal::GetDescription(const ItemStack& stack) {
    switch (stack.type) {
        case StackType::Currency: {
            auto* keys = DescriptionKeys().currency;
            return keys ? Shared(keys->GetKey(stack.currencyType())) : nullptr;
        }
        case StackType::Energy: {
            auto* keys = DescriptionKeys().energy;
            return keys ? Shared(keys->GetKey(stack.energyType())) : nullptr;
        }
        case StackType::Item: {
            // A stack whose item is not in the configuration has nothing to describe.
            const std::shared_ptr<configs::ItemData> item = stack.item();
            return item ? Shared(item->description) : nullptr;
        }
        case StackType::Special: {
            const std::shared_ptr<ISpecialReward> reward = ItemStackExtensions::GetSpecialReward(stack);
            return reward ? Shared(reward->resourceDescription()) : nullptr;
        }
        case StackType::ExpeditionItem:
            return ExpeditionItemDescription(stack);
        default:
            return Shared(ItemStackExtensions::GetName(stack));
    }
}

}  // namespace tamrows::client
