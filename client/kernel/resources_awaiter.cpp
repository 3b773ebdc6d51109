#include "client/kernel/resources_awaiter.h"

#include <algorithm>
#include <exception>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/user_global.h"
#include "shared/framework/extended/profile.h"
#include "shared/profile/economy/inventory.h"

namespace tamrows::client {

namespace {

// Subscribes to the current profile's "Expedition" module; an empty token without one.
korv::Subscription WatchExpedition(std::function<void()> check) {
    korv::ModuleBase* module = ExpeditionModule();
    return module ? module->OnChange(std::move(check), "ResourcesAwaiter") : korv::Subscription();
}

}  // namespace

ResourcesAwaiter::ResourcesAwaiter(Action callback, bool keepAfterCompletion)
    : callback(std::move(callback)), keepAfterCompletion(keepAfterCompletion) {}

ResourcesAwaiter::~ResourcesAwaiter() { Dispose(); }

void ResourcesAwaiter::SetResources(const std::vector<configs::ItemStack>* resources) {
    awaitingResources = resources ? *resources : std::vector<configs::ItemStack>();
    const bool needsExpedition = std::any_of(awaitingResources.begin(), awaitingResources.end(), [](const auto& stack) {
        return stack.type == configs::StackType::ExpeditionItem;
    });
    const bool needsInventory = std::any_of(awaitingResources.begin(), awaitingResources.end(), [](const auto& stack) {
        return stack.type != configs::StackType::ExpeditionItem;
    });
    if (needsInventory != awaitingResourcesInventory) {
        awaitingResourcesInventory = needsInventory;
        if (needsInventory) {
            inventorySubscription_ = Inventory::Changed([this] { DoCheckNotification(); }, "ResourcesAwaiter");
        } else {
            inventorySubscription_.Reset();
        }
    }
    if (needsExpedition != awaitingResourcesExpedition) {
        awaitingResourcesExpedition = needsExpedition;
        if (needsExpedition) {
            expeditionSubscription_ = WatchExpedition([this] { DoCheckNotification(); });
        } else {
            expeditionSubscription_.Reset();
        }
    }
}

void ResourcesAwaiter::DoCheckNotification() {
    if (awaitingResources.empty()) return;
    const bool enough = UserGlobal::Enough(std::span<const configs::ItemStack>(awaitingResources));
    if (enough == isCompleted) return;
    if (!keepAfterCompletion) Dispose();
    isCompleted = enough;
    FrameSchedule::InvokeSafe(callback);
}

void ResourcesAwaiter::Dispose() {
    inventorySubscription_.Reset();
    expeditionSubscription_.Reset();
    awaitingResourcesInventory = false;
    awaitingResourcesExpedition = false;
}

}  // namespace tamrows::client
