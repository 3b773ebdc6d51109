#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
    // every stack but expedition items; for an expedition item of a condition node the modules
    // that node's condition depends on ("Inventory", "Expedition", any other profile module by
    // name), for any other expedition item the "Expedition" module. Other modules stay watched
    // until the awaiter is cleared; one the current profile cannot give is skipped. A new
    // subscription checks at once when the client profile is loaded; a call that subscribes to
    // nothing new checks only at the next change of a watched module. A one-shot awaiter that
    // completes during the call watches nothing afterwards.
    void SetResources(const std::vector<configs::ItemStack>* resources);
    // The last known result of whether the player has enough.
    bool IsCompleted() const noexcept { return isCompleted; }
    // Stops watching every module; the stacks and IsCompleted stay.
    void Dispose();

private:
    // A module other than the Inventory and "Expedition" whose changes are watched.
    struct WatchedModule {
        std::string name;
        korv::Subscription subscription;
    };

    using Subscriber = std::function<korv::Subscription(std::function<void()> check)>;

    void DoCheckNotification();
    // Subscribes the check through `subscribe` into `slot`; when the check ran at once and cleared
    // the awaiter meanwhile, drops the new token and answers false.
    bool Subscribe(const Subscriber& subscribe, korv::Subscription& slot);
    // Watches the named module when it is not watched yet; false when the awaiter was cleared.
    bool WatchOther(std::string_view name);

    Action callback;
    bool keepAfterCompletion;
    bool awaitingResourcesInventory = false;
    bool awaitingResourcesExpedition = false;
    bool isCompleted = false;
    std::vector<WatchedModule> awaitingOthers;
    std::vector<configs::ItemStack> awaitingResources;
    korv::Subscription inventorySubscription_;
    korv::Subscription expeditionSubscription_;
    // Counts the clearings, so a subscription whose first check cleared the awaiter is dropped.
    std::uint64_t clears_ = 0;
};

}  // namespace tamrows::client
