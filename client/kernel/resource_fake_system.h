#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "client/kernel/delegate.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/profile/system.h"

namespace tamrows::client {

class ResourceFake;

// The shared array of stacks a reservation holds back; the system reads this very array, so an
// amount changed in place changes the reservation.
using ReservedStacks = std::shared_ptr<std::vector<configs::ItemStack>>;

// Keeps the stacks of every live reservation and computes the displayed amounts: the inventory
// count minus what icons still in flight hold back, never below 0. Rebuilt on every
// initialisation; reservations of an earlier instance no longer touch it. Main thread only.
class ResourceFakeSystem : public System<ResourceFakeSystem> {
public:
    ResourceFakeSystem();
    ~ResourceFakeSystem() override;

    // Subscribes the change notification to the Inventory module's changes, then the base set-up.
    void Init() override;
    // Ends the Inventory subscription.
    void Dispose() override;

    // Adds a subscriber of the change notification unless an equal one is subscribed already.
    void AddResourcesChanged(const Action& listener);
    // Removes the first subscriber equal to the listener; nothing when absent.
    void RemoveResourcesChanged(const Action& listener);

    // The displayed amount of the stack's kind: 0 when the inventory holds less than 1, else the
    // count minus GetReserved, not below 0. Needs a current profile with an Inventory module.
    std::int32_t GetAmount(const configs::ItemStack& stack) const;
    // The sum over every reserved array of the amounts of the entries equal to the stack (the
    // amount does not take part in the equality).
    std::int32_t GetReserved(const configs::ItemStack& stack) const;
    // Queues the notification of the subscribers for the next frame step, at most once per step.
    void DispatchResourcesChangedEvent();

    // Registers a reservation's array (its last entry) and dispatches.
    void Add(const ResourceFake& fake);
    // Removes the reservation's array (the same array object); dispatches when it was there.
    void Remove(const ResourceFake& fake);
    // Removes this array object from the reserved arrays; dispatches when it was there.
    void RemoveStacks(const ReservedStacks& stacks);

    // The reserved arrays, in creation order.
    const std::vector<ReservedStacks>& fakes() const noexcept { return fakes_; }

private:
    void NotifySubscribers();

    std::vector<Action> resourceChangeListeners;
    std::vector<ReservedStacks> fakes_;
    // Queued as the once-per-step notification; it reaches this object only while it is alive.
    Action DoDispatch;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    korv::Subscription inventoryChanged_;
};

// A reservation of item stacks for icons in flight: while live, the displayed amounts of these
// kinds are reduced by the reserved amounts. Icons add a reference when spawned and release one
// with their amount when they land; the last release ends the reservation. An owner that never
// hands it to icons disposes it. Destroying a live reservation that was never disposed logs an
// error and removes it on the main thread. Main thread only (destruction on any thread).
class ResourceFake {
public:
    // Over a one-element array of the stack.
    explicit ResourceFake(const configs::ItemStack& stack);
    // Over this very array (not a copy). An empty or null array makes an inert reservation that is
    // never registered; otherwise every package stack in it is replaced, in place, by its
    // contents, and the reservation registers with the current system.
    explicit ResourceFake(ReservedStacks resources);
    // Over a copy of the stacks.
    explicit ResourceFake(std::span<const configs::ItemStack> stacks);
    // Over a copy of the stacks, with a callback told the reference count after each removal.
    ResourceFake(std::function<void(std::int32_t)> onRemoveRef, std::span<const configs::ItemStack> stacks);
    ~ResourceFake();
    ResourceFake(const ResourceFake&) = delete;
    ResourceFake& operator=(const ResourceFake&) = delete;

    // One more reference held by an icon.
    void AddRef() noexcept { ++refcount; }
    // An icon has landed with the stack: releases one reference (telling onRemoveRef the new
    // count); the last one disposes the reservation. Otherwise releases the stack's amount from the
    // equal entries in array order and, when live, dispatches.
    void RemoveRef(const configs::ItemStack& stack);
    // RemoveRef for each stack, in order.
    void RemoveRefs(std::span<const configs::ItemStack> stacks);
    // Moves whole entries into a new reservation over `items` (which becomes its array): every
    // entry of this one equal to a stack of `items` with the same amount drops to 0; dispatches
    // when live.
    std::unique_ptr<ResourceFake> Split(ReservedStacks items);
    // Announces amounts changed in place in `resources`. Another array logs the warning "ResourceFake
    // Update() must be called with the same ItemStack[] used on creation" and is not used; then,
    // when live, dispatches.
    void Update(const ReservedStacks& changed);
    // The sum of the amounts of the entries equal to the stack.
    std::int32_t GetAmount(const configs::ItemStack& stack) const;
    std::int32_t GetRefCount() const noexcept { return refcount; }
    // Ends the reservation: when live, removes it from the system and, when references are still
    // held, tells onRemoveRef 0. A second call does nothing.
    void Dispose();

    // Registered with the current system instance.
    bool live() const;
    const ReservedStacks& resources() const noexcept { return resources_; }

private:
    void Register();

    ReservedStacks resources_;
    std::weak_ptr<ResourceFakeSystem> system;
    std::int32_t refcount = 0;
    std::function<void(std::int32_t)> onRemoveRef;
    // Cleared by Dispose and for inert reservations: the destructor has nothing to report.
    bool finalizerArmed_ = false;
};

}  // namespace tamrows::client
