/*
 * Tracks stacks that are reserved for a while and subtracts them from the inventory count that
 * callers see. A ResourceFake registers its stack array with the current system, and both hold the
 * same shared array, so a change to an amount counts at once without registering again. Changes of
 * the inventory or of a reservation schedule one action for the next frame, which calls the
 * subscribers. A fake ends by Dispose, directly or when its last reference is removed; the
 * destructor handles one that was not disposed.
 */
#include "client/kernel/resource_fake_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "client/kernel/frame_schedule.h"
#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

using configs::ItemStack;
using configs::StackType;

namespace {

// The stacks' debug texts; a stack without a text form must not stop the report.
std::string DescribeStacks(const std::vector<ItemStack>& stacks) {
    try {
        return Extensions::ToDebugString(stacks);
    } catch (const std::exception& error) {
        return std::string("<") + error.what() + ">";
    }
}

}  // namespace

ResourceFakeSystem::ResourceFakeSystem() {
    // The action can outlive the system in the frame schedule, so it holds a weak token and does
    // nothing once that has expired.
    DoDispatch = Action([this, alive = std::weak_ptr<char>(alive_)] {
        if (alive.lock()) NotifySubscribers();
    });
}

ResourceFakeSystem::~ResourceFakeSystem() = default;

void ResourceFakeSystem::Init() {
    inventoryChanged_ = Inventory::Changed([this] { DispatchResourcesChangedEvent(); }, "ResourceFakeSystem");
    System<ResourceFakeSystem>::Init();
}

// Ends only the inventory subscription; listeners and reservations stay in their lists.
void ResourceFakeSystem::Dispose() { inventoryChanged_.Reset(); }

void ResourceFakeSystem::AddResourcesChanged(const Action& listener) {
    // A listener is kept once however often it is added, so a single removal is enough.
    if (std::find(resourceChangeListeners.begin(), resourceChangeListeners.end(), listener) == resourceChangeListeners.end()) {
        resourceChangeListeners.push_back(listener);
    }
}

void ResourceFakeSystem::RemoveResourcesChanged(const Action& listener) {
    const auto found = std::find(resourceChangeListeners.begin(), resourceChangeListeners.end(), listener);
    if (found != resourceChangeListeners.end()) resourceChangeListeners.erase(found);
}

std::int32_t ResourceFakeSystem::GetAmount(const ItemStack& stack) const {
    const std::int32_t count = Inventory::InstanceReadonly().Count(stack);
    if (count < 1) return 0;
    // With 10 in the inventory and 3 reserved the answer is 7; with 12 reserved it is 0, not -2.
    return std::max(count - GetReserved(stack), 0);
}

std::int32_t ResourceFakeSystem::GetReserved(const ItemStack& stack) const {
    // Summed in 64 bits and clamped at the end, so many large reservations cannot wrap around.
    std::int64_t reserved = 0;
    for (const ReservedStacks& array : fakes_) {
        for (const ItemStack& entry : *array) {
            if (entry == stack) reserved += entry.amount;
        }
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(reserved, INT32_MIN, INT32_MAX));
}

void ResourceFakeSystem::DispatchResourcesChangedEvent() {
    // No frame schedule off the main thread means the frame loop is gone (a system released as the
    // process ends): there is no next frame to tell anyone in.
    FrameSchedule* schedule = FrameSchedule::Instance();
    if (schedule != nullptr) schedule->ScheduleNextFrameUnique(DoDispatch);
}

void ResourceFakeSystem::Add(const ResourceFake& fake) {
    fakes_.push_back(fake.resources());
    DispatchResourcesChangedEvent();
}

void ResourceFakeSystem::Remove(const ResourceFake& fake) { RemoveStacks(fake.resources()); }

void ResourceFakeSystem::RemoveStacks(const ReservedStacks& stacks) {
    // Compares shared pointers, not contents: two fakes with equal stacks stay separate entries. A
    // missing array is ignored without telling subscribers, which makes a repeated removal
    // harmless.
    const auto found = std::find(fakes_.begin(), fakes_.end(), stacks);
    if (found == fakes_.end()) return;
    fakes_.erase(found);
    DispatchResourcesChangedEvent();
}

void ResourceFakeSystem::NotifySubscribers() {
    // By index over the live list: a subscriber may subscribe or unsubscribe others.
    for (std::size_t i = 0; i < resourceChangeListeners.size(); ++i) {
        // A copy, because the call may grow or shrink the list and so move or destroy the stored
        // element.
        const Action listener = resourceChangeListeners[i];
        FrameSchedule::InvokeSafe(listener);
    }
}

ResourceFake::ResourceFake(const ItemStack& stack) : ResourceFake(std::make_shared<std::vector<ItemStack>>(1, stack)) {}

ResourceFake::ResourceFake(ReservedStacks resources) : resources_(std::move(resources)) { Register(); }

ResourceFake::ResourceFake(std::span<const ItemStack> stacks)
    : ResourceFake(stacks.empty() ? nullptr : std::make_shared<std::vector<ItemStack>>(stacks.begin(), stacks.end())) {}

// The callback is set after the delegated constructor has registered the stacks, so it hears only
// of later reference changes.
ResourceFake::ResourceFake(std::function<void(std::int32_t)> removeCallback, std::span<const ItemStack> stacks)
    : ResourceFake(stacks) {
    onRemoveRef = std::move(removeCallback);
}

// Leaves resources_ non-null on every path, since the other methods dereference it unchecked. An
// empty array is not registered, so such a fake never becomes live.
void ResourceFake::Register() {
    if (!resources_ || resources_->empty()) {
        if (!resources_) resources_ = std::make_shared<std::vector<ItemStack>>();
        return;
    }
    const std::shared_ptr<ResourceFakeSystem>& current = ResourceFakeSystem::SharedInstance();
    for (ItemStack& entry : *resources_) {
        // Packages are expanded in place, also in an array the caller shares, and even without a
        // system. RemoveRef expands a landed package too, so both sides compare in the same form.
        if (entry.type == StackType::PackageItem) entry = entry.ExpandPackage();
    }
    if (!current) return;
    system = current;
    // Armed only for a fake that gets registered; one without a system has nothing to release.
    finalizerArmed_ = true;
    current->Add(*this);
}

ResourceFake::~ResourceFake() {
    if (!finalizerArmed_) return;
    // Only the shared array and the system's handle survive this object; the main thread checks
    // again whether the reservation is still registered with the current system.
    FrameSchedule::ExecuteInMainThread(Action([weakSystem = system, resources = resources_] {
        const auto owner = weakSystem.lock();
        // A system that was replaced in the meantime no longer matters, and a reservation that was
        // already removed needs neither a report nor a release.
        if (!owner || owner != ResourceFakeSystem::SharedInstance()) return;
        if (std::find(owner->fakes().begin(), owner->fakes().end(), resources) == owner->fakes().end()) return;
        korv::Logger::Current().LogError(
            "Resource fake was garbage collected without disposing - this will leak resources. Resources: " +
            DescribeStacks(*resources));
        owner->RemoveStacks(resources);
    }));
}

// False without a registration, after Dispose, and once another system has become the shared one.
bool ResourceFake::live() const {
    const auto owner = system.lock();
    return owner && owner == ResourceFakeSystem::SharedInstance();
}

void ResourceFake::RemoveRef(const ItemStack& landed) {
    --refcount;
    // Told the new count before any amount changes or the fake is disposed.
    if (onRemoveRef) onRemoveRef(refcount);
    // The last reference releases the whole reservation, whatever amount landed with it.
    if (refcount < 1) {
        Dispose();
        return;
    }
    const ItemStack stack = landed.type == StackType::PackageItem ? landed.ExpandPackage() : landed;
    if (stack.amount < 1) return;
    std::int32_t left = stack.amount;
    // Spreads the landed amount over matching entries in order. With entries of 3 and 5 and 6
    // landed, the first drops to 0, 3 are left, and the second drops to 2. An amount beyond all
    // entries is dropped, so none goes below zero here.
    for (ItemStack& entry : *resources_) {
        if (entry != stack) continue;
        if (entry.amount >= left) {
            entry.amount -= left;
            break;
        }
        left -= entry.amount;
        entry.amount = 0;
    }
    if (const auto owner = system.lock(); owner && live()) owner->DispatchResourcesChangedEvent();
}

void ResourceFake::RemoveRefs(std::span<const ItemStack> stacks) {
    for (const ItemStack& stack : stacks) RemoveRef(stack);
}

std::unique_ptr<ResourceFake> ResourceFake::Split(ReservedStacks items) {
    // Built first, so the new fake is registered and its packages are expanded before the
    // comparison with this one's expanded entries.
    auto split = std::make_unique<ResourceFake>(items);
    for (const ItemStack& moved : *split->resources_) {
        for (ItemStack& entry : *resources_) {
            // A match includes the amount, so an entry of 5 matched by a moved 5 drops to 0 here
            // while the new fake reserves the 5.
            if (entry.EqualWithAmount(moved)) entry.amount -= moved.amount;
        }
    }
    if (const auto owner = system.lock(); owner && live()) owner->DispatchResourcesChangedEvent();
    return split;
}

// The caller has already edited the shared array, so this only announces the change. Another array
// draws a warning and is not taken over.
void ResourceFake::Update(const ReservedStacks& changed) {
    if (changed != resources_) {
        korv::Logger::Current().LogWarning("ResourceFake Update() must be called with the same ItemStack[] used on creation");
    }
    if (const auto owner = system.lock(); owner && live()) owner->DispatchResourcesChangedEvent();
}

std::int32_t ResourceFake::GetAmount(const ItemStack& stack) const {
    std::int32_t amount = 0;
    for (const ItemStack& entry : *resources_) {
        if (entry == stack) amount += entry.amount;
    }
    return amount;
}

void ResourceFake::Dispose() {
    if (const auto owner = system.lock(); owner && live()) {
        // Removed before the callback runs, so a callback that asks for amounts no longer finds
        // this reservation.
        owner->Remove(*this);
        // Sent only while references remain. When RemoveRef leads here, the count is below 1 and
        // was already reported.
        if (refcount >= 1 && onRemoveRef) onRemoveRef(0);
    }
    // Clearing the handle makes a second Dispose do nothing, and disarming keeps the destructor
    // from reporting a leak.
    system.reset();
    finalizerArmed_ = false;
}

}  // namespace tamrows::client
