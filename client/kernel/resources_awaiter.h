#pragma once

#include <memory>
#include <vector>

#include "client/kernel/delegate.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// Watches the player's profile and calls back when a set of item stacks becomes affordable (or,
// when keeping, also when it stops being so). Main thread only; the callback must outlive the
// awaiter's subscriptions (Dispose ends them; so does destruction).
class ResourcesAwaiter {
public:
    ResourcesAwaiter(Action callback, bool keepAfterCompletion);
    ~ResourcesAwaiter();
    ResourcesAwaiter(const ResourcesAwaiter&) = delete;
    ResourcesAwaiter& operator=(const ResourcesAwaiter&) = delete;

    // Stores the stacks (none: no stacks) and watches the modules they need: the Inventory for
    // every stack but expedition items, the "Expedition" module for expedition items. A new
    // subscription checks at once when the client profile is loaded; a call that subscribes to
    // nothing new checks only at the next change of a watched module.
    void SetResources(const std::vector<configs::ItemStack>* resources);
    // The last known result of whether the player has enough.
    bool IsCompleted() const noexcept { return isCompleted; }
    // Stops watching; the stacks and IsCompleted stay.
    void Dispose();

private:
    void DoCheckNotification();

    Action callback;
    bool keepAfterCompletion;
    bool awaitingResourcesInventory = false;
    bool awaitingResourcesExpedition = false;
    bool isCompleted = false;
    std::vector<configs::ItemStack> awaitingResources;
    korv::Subscription inventorySubscription_;
    korv::Subscription expeditionSubscription_;
};

}  // namespace tamrows::client
