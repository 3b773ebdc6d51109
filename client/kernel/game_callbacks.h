#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/kernel/callback_token.h"
#include "client/kernel/delegate.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/requirement.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

namespace detail {
class LevelCallback;
class ExpeditionNodeCompletionCallback;
class TimeCallback;
class InventoryCallback;
}  // namespace detail

// What the node waits read of the player's expedition progress from a profile module registered
// as "Expedition" (a stand-in's view); the game's own module answers through the expedition rules'
// facts (configs::IExpeditionFacts) instead. Without either no node counts as completed.
class IExpeditionProgressFacts {
public:
    virtual ~IExpeditionProgressFacts() = default;
    // The node is completed in the player's progress of its expedition.
    virtual bool IsNodeCompleted(const configs::ExpeditionNode& node) const = 0;
};

// Calls client code back once a condition holds: a game time, a player level, a completed
// expedition node, a count that dropped below an amount, a requirement or a whole prerequisite set.
// A condition that already holds runs the callback at once, inside the call; otherwise it waits in
// one of four domains that re-test on their profile module's changes (the time waits sit on the
// frame scheduler's game-time list). Every callback runs under its own guard. Created anew on
// every initialisation with order 0, so other systems may register from their own Init. Main
// thread only.
class GameCallbacks : public System<GameCallbacks> {
public:
    GameCallbacks();
    ~GameCallbacks() override;

    int order() const override { return 0; }
    // Creates the four domains (each subscribes to its module's changes; the level domain records
    // the current level), then the base set-up.
    void Init() override;
    // Ends the domains' module subscriptions.
    void Dispose() override;

    // Runs the action at once when the time has passed (0 or reached), returning the empty token;
    // else runs it in the first frame step whose game time reaches it.
    CallbackToken WaitForTime(korv::Timestamp time, Action action);
    // Waits while the player's level is below `level`; else runs at once (empty token).
    CallbackToken WaitForLevel(std::int32_t level, Action action);
    // Runs at once when the node is completed (a null node counts as completed); else waits for it.
    CallbackToken WaitForNodeCompleted(const configs::ExpeditionNode* node, Action action);
    // Waits while the player holds at least the stack's amount (without reservations); else runs
    // at once. Runs once.
    CallbackToken WaitForItemsBelow(const configs::ItemStack& stack, Action action);
    // Runs at once when the requirement is met; else waits for the one condition it names
    // (CheckRequirement). Cannot be cancelled.
    void WaitForRequirement(const Requirement& requirement, Action action);
    // Waits until the owner's whole requirement is met, re-reading it at each wake-up and waiting
    // for whatever blocks then; a kind that cannot be waited for ends the chain silently.
    void WaitForPrerequisite(std::shared_ptr<const IHasPrerequisites> owner, Action action);
    // Registers the action for the condition the requirement names: a time, a level, an expedition
    // node (of the installed node kind), or a count below an item stack; any other kind registers
    // nothing and gives the empty token.
    CallbackToken CheckRequirement(const Requirement& requirement, Action action);

    // Calls the action; an exception is logged (exception level) and swallowed.
    static void SafeInvoke(const Action& action) noexcept;
    // Runs the action at once and gives the empty token.
    static CallbackToken EventAlreadyPassed(const Action& action);

    // The requirement kind whose target is the expedition node to wait for; installed by the
    // expeditions' registration (null: no such kind yet).
    static void SetNodeRequirementType(const RequirementType* type) noexcept;

private:
    std::shared_ptr<detail::ExpeditionNodeCompletionCallback> nodeCompletionCallback;
    std::shared_ptr<detail::LevelCallback> levelCallback;
    std::shared_ptr<detail::TimeCallback> timeCallback;
    std::shared_ptr<detail::InventoryCallback> inventoryCallback;
};

// The current profile's "Expedition" module, or null without a profile or such a module.
korv::ModuleBase* ExpeditionModule();
// Whether the node is completed in the current profile's "Expedition" module; a null node counts
// as completed, a missing module as not completed.
bool IsExpeditionNodeCompleted(const configs::ExpeditionNode* node);

}  // namespace tamrows::client
