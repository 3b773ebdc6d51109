/*
 * Turns changes of profile modules into an affordability check over the stored stacks.
 * SetResources works out which modules the stacks depend on and sets up each new watch through
 * Subscribe, which hands the module a callback into DoCheckNotification. That check may run inside
 * the subscribing call and clear the awaiter through Dispose while SetResources is still working,
 * so Subscribe and WatchOther report a clearing as false and SetResources stops there.
 */
#include "client/kernel/resources_awaiter.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/user_global.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

constexpr const char* kHandlerName = "ResourcesAwaiter";

// The module names an expedition-item stack depends on: its condition node's modules, or the
// "Expedition" module for a missing node or one of another kind.
std::vector<std::string> ModulesOf(const configs::ItemStack& stack) {
    const std::shared_ptr<configs::ExpeditionNode> node = stack.expeditionItemNode();
    // A cast from a null pointer yields null, so a missing node takes the same fallback as a node
    // of another kind.
    const auto* condition = dynamic_cast<const configs::ENodeCondition*>(node.get());
    if (!condition) return {"Expedition"};
    std::vector<std::string> names;
    for (std::string_view name : condition->modules()) names.emplace_back(name);
    return names;
}

}  // namespace

ResourcesAwaiter::ResourcesAwaiter(Action callback, bool keepAfterCompletion)
    : callback(std::move(callback)), keepAfterCompletion(keepAfterCompletion) {}

ResourcesAwaiter::~ResourcesAwaiter() { Dispose(); }

void ResourcesAwaiter::SetResources(const std::vector<configs::ItemStack>* resources) {
    awaitingResources = resources ? *resources : std::vector<configs::ItemStack>();
    bool needsInventory = false;
    bool needsExpedition = false;
    for (const configs::ItemStack& stack : awaitingResources) {
        if (stack.type != configs::StackType::ExpeditionItem) {
            needsInventory = true;
            continue;
        }
        for (const std::string& name : ModulesOf(stack)) {
            if (name == Inventory::StaticName()) {
                needsInventory = true;
            } else if (name == "Expedition") {
                needsExpedition = true;
            } else if (!WatchOther(name)) {
                // The awaiter was cleared during this call; going on would subscribe it again
                // after its completion.
                return;
            }
        }
    }
    if (needsInventory != awaitingResourcesInventory) {
        // Set before subscribing, because a check that runs at once may call Dispose, which puts
        // the flag back to false. Set afterwards, it would claim a watch that no longer exists,
        // and the next call would skip subscribing.
        awaitingResourcesInventory = needsInventory;
        if (!needsInventory) {
            inventorySubscription_.Reset();
        } else if (!Subscribe([](std::function<void()> check) { return Inventory::Changed(std::move(check), kHandlerName); },
                              inventorySubscription_)) {
            return;
        }
    }
    if (needsExpedition != awaitingResourcesExpedition) {
        awaitingResourcesExpedition = needsExpedition;
        if (!needsExpedition) {
            expeditionSubscription_.Reset();
        } else {
            Subscribe([](std::function<void()> check) {
                korv::ModuleBase* module = ExpeditionModule();
                return module ? module->OnChange(std::move(check), kHandlerName) : korv::Subscription();
            }, expeditionSubscription_);
        }
    }
}

bool ResourcesAwaiter::Subscribe(const Subscriber& subscribe, korv::Subscription& slot) {
    const std::uint64_t before = clears_;
    // The token stays local while the check can run: Dispose resets the stored slots and cannot
    // reach a token that is still being created. If clears_ goes from 0 to 1 here, the token is
    // dropped below.
    korv::Subscription token = subscribe([this] { DoCheckNotification(); });
    // The first check may have completed a one-shot awaiter: it must not keep watching.
    if (clears_ != before) {
        token.Reset();
        return false;
    }
    slot = std::move(token);
    return true;
}

bool ResourcesAwaiter::WatchOther(std::string_view name) {
    const auto watched = std::find_if(awaitingOthers.begin(), awaitingOthers.end(),
                                      [&](const WatchedModule& module) { return module.name == name; });
    if (watched != awaitingOthers.end()) return true;
    korv::Profile* profile = korv::Profile::current();
    // True tells the caller to go on with the other modules, even though nothing is watched
    // without a profile.
    if (!profile) return true;
    korv::ModuleBase* module = nullptr;
    try {
        if (korv::ModuleBase::ModuleExists(name)) module = &profile->GetModule(name, true);
    } catch (const std::exception&) {
        // The profile holds no such module: nothing of it can change.
    }
    if (!module) {
        korv::Logger::Current().LogWarning("[ResourcesAwaiter] No profile module '" + std::string(name) + "' to watch");
        return true;
    }
    korv::Subscription token;
    if (!Subscribe([module](std::function<void()> check) { return module->OnChange(std::move(check), kHandlerName); },
                   token)) {
        return false;
    }
    // Recorded once subscribed, so the search above finds it next time. A module that could not be
    // found is not recorded, so a later request looks it up and warns again.
    awaitingOthers.push_back(WatchedModule{std::string(name), std::move(token)});
    return true;
}

void ResourcesAwaiter::DoCheckNotification() {
    if (awaitingResources.empty()) return;
    const bool enough = UserGlobal::Enough(std::span<const configs::ItemStack>(awaitingResources));
    // isCompleted starts false, so a first check that finds too little stays silent, and further
    // changes with the same result do not call back again.
    if (enough == isCompleted) return;
    // Clearing comes before the callback, so that a callback which calls SetResources starts new
    // watches that stay in place.
    if (!keepAfterCompletion) Dispose();
    isCompleted = enough;
    FrameSchedule::InvokeSafe(callback);
}

void ResourcesAwaiter::Dispose() {
    ++clears_;
    inventorySubscription_.Reset();
    expeditionSubscription_.Reset();
    awaitingResourcesInventory = false;
    awaitingResourcesExpedition = false;
    awaitingOthers.clear();
}

}  // namespace tamrows::client
