/*
 * Each wait first tests its condition, then either runs the action at once or hands it to a domain
 * object that keeps it until the condition holds. The level, node and inventory domains subscribe
 * to profile changes in Start and re-test their entries from there, while time waits are entries
 * in the frame scheduler's game-time list. CheckRequirement maps a requirement to one of these
 * waits, and WaitForPrerequisite goes through it repeatedly until nothing blocks. Init must run
 * before a wait is registered, since it creates the domains that the waits dereference.
 */
#include "client/kernel/game_callbacks.h"

#include <exception>
#include <string>

#include "client/kernel/detail/callback_domains.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/user_global.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

// Returns the pointer by reference, so SetNodeRequirementType assigns to the same variable that
// CheckRequirement reads.
const RequirementType*& NodeRequirementType() {
    static const RequirementType* type = nullptr;
    return type;
}

}  // namespace

korv::ModuleBase* ExpeditionModule() {
    korv::Profile* profile = korv::Profile::current();
    // An unregistered module name is answered here with null, before GetModule is tried; the catch
    // below covers a failing lookup.
    if (!profile || !korv::ModuleBase::ModuleExists("Expedition")) return nullptr;
    try {
        return &profile->GetModule("Expedition", true);
    } catch (const std::exception&) {
        // A profile without the module: there is no progress to read.
        return nullptr;
    }
}

namespace {

// The owner's requirement is re-read at every wake-up and the chain waits for what blocks then.
struct PrerequisiteCheck {
    std::shared_ptr<const IHasPrerequisites> owner;
    Action action;

    // One pass of the chain: runs the action if the requirement is met now, otherwise registers
    // another pass for what blocks at this moment. If a time blocks first and a level after it,
    // the first pass waits for the time, the second for the level, and the third runs the action.
    static void Run(const std::shared_ptr<PrerequisiteCheck>& self) {
        GameCallbacks* callbacks = GameCallbacks::Instance();
        const Requirement requirement = self->owner->requirement();
        if (requirement.met()) {
            GameCallbacks::SafeInvoke(self->action);
            return;
        }
        // The lambda's copy of self keeps the owner and the action alive while the wait is
        // pending. Without a GameCallbacks instance the chain ends here and the action does not
        // run.
        if (callbacks) callbacks->CheckRequirement(requirement, Action([self] { Run(self); }));
    }
};

}  // namespace

bool IsExpeditionNodeCompleted(const configs::ExpeditionNode* node) {
    if (!node) return true;
    const korv::ModuleBase* module = ExpeditionModule();
    // A null module makes both casts yield null, so the result is then false without a separate
    // test.
    if (const auto* facts = dynamic_cast<const IExpeditionProgressFacts*>(module)) return facts->IsNodeCompleted(*node);
    // The game's own module answers through the expedition rules' facts.
    const auto* facts = dynamic_cast<const configs::IExpeditionFacts*>(module);
    return facts && facts->IsNodeCompleted(node);
}

namespace detail {

void InvokeGuarded(const Action& action) noexcept { FrameSchedule::InvokeSafe(action); }

void LevelCallback::Start() {
    oldLevel = Inventory::InstanceReadonly().level;
    subscription_ = Inventory::Changed([this] { Refresh(); }, "LevelCallback");
}

void LevelCallback::Refresh() {
    const std::int32_t level = Inventory::InstanceReadonly().level;
    if (level == oldLevel) return;
    oldLevel = level;
    // Going from level 4 to 6, the test accepts waits for 5 and 6 and rejects one for 7. Inventory
    // changes that leave the level alone have already returned above.
    CallbackDomain::Refresh([this](std::int32_t wanted) { return wanted <= oldLevel; });
}

void ExpeditionNodeCompletionCallback::Start() {
    if (korv::ModuleBase* module = ExpeditionModule()) {
        subscription_ = module->OnChange([this] { Refresh(); }, "ExpeditionNodeCompletionCallback");
    }
}

void ExpeditionNodeCompletionCallback::Refresh() {
    CallbackDomain::Refresh([](const configs::ExpeditionNode* node) { return IsExpeditionNodeCompleted(node); });
}

// The token carries no condition value, because Remove finds the entry by its action alone.
CallbackToken TimeCallback::Add(korv::Timestamp time, const Action& action) {
    FrameSchedule::Get().gameTimeSchedule.Schedule(action, time);
    return CallbackToken(weak_from_this(), std::any(), action);
}

void TimeCallback::Remove(const CallbackToken& token) {
    // Existing is used instead of Get so that cancelling a wait neither creates a scheduler nor
    // throws when there is none.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->gameTimeSchedule.Unschedule(token.callback);
}

void InventoryCallback::Start() {
    subscription_ = Inventory::Changed([this] { CheckChanged(); }, "InventoryCallback");
}

// Keeps at most one entry per action: waiting for fewer than 5 and then, with an equal action, for
// fewer than 3 leaves only the second wait.
CallbackToken InventoryCallback::Add(const configs::ItemStack& stack, const Action& action) {
    const auto found = std::find_if(observers.begin(), observers.end(), [&](const auto& entry) { return entry.first == action; });
    if (found != observers.end()) {
        found->second = stack;
    } else {
        observers.emplace_back(action, stack);
    }
    return CallbackToken(weak_from_this(), std::any(stack), action);
}

void InventoryCallback::Remove(const CallbackToken& token) {
    const auto found =
        std::find_if(observers.begin(), observers.end(), [&](const auto& entry) { return entry.first == token.callback; });
    if (found != observers.end()) observers.erase(found);
}

void InventoryCallback::CheckChanged() {
    for (const auto& [action, stack] : observers) {
        // Strictly below: with an amount of 5, a count of 5 keeps waiting and a count of 4 is due.
        if (UserGlobal::InventoryCount(stack, false) < stack.amount) listToCall.push_back(action);
    }
    // Taken as a whole first: a callback may register new waits.
    const std::vector<Action> due = std::move(listToCall);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly for
    // the next check.
    listToCall.clear();
    for (const Action& action : due) {
        const auto found = std::find_if(observers.begin(), observers.end(), [&](const auto& entry) { return entry.first == action; });
        // Erased before the call, so a callback that registers the same action again keeps its new
        // entry. The position is looked up afresh because earlier callbacks may have changed the
        // observers.
        if (found != observers.end()) observers.erase(found);
        InvokeGuarded(action);
    }
}

}  // namespace detail

GameCallbacks::GameCallbacks() = default;

GameCallbacks::~GameCallbacks() { Dispose(); }

void GameCallbacks::Init() {
    nodeCompletionCallback = std::make_shared<detail::ExpeditionNodeCompletionCallback>();
    nodeCompletionCallback->Start();
    levelCallback = std::make_shared<detail::LevelCallback>();
    levelCallback->Start();
    timeCallback = std::make_shared<detail::TimeCallback>();
    inventoryCallback = std::make_shared<detail::InventoryCallback>();
    inventoryCallback->Start();
    System<GameCallbacks>::Init();
}

void GameCallbacks::Dispose() {
    // The destructor also comes through here, possibly without Init having run, hence the null
    // tests.
    if (nodeCompletionCallback) nodeCompletionCallback->Stop();
    if (levelCallback) levelCallback->Stop();
    if (inventoryCallback) inventoryCallback->Stop();
}

CallbackToken GameCallbacks::WaitForTime(korv::Timestamp time, Action action) {
    if (time.Passed()) return EventAlreadyPassed(action);
    return timeCallback->Add(time, action);
}

CallbackToken GameCallbacks::WaitForLevel(std::int32_t level, Action action) {
    if (Inventory::InstanceReadonly().level < level) return levelCallback->Add(level, action);
    return EventAlreadyPassed(action);
}

CallbackToken GameCallbacks::WaitForNodeCompleted(const configs::ExpeditionNode* node, Action action) {
    if (IsExpeditionNodeCompleted(node)) return EventAlreadyPassed(action);
    return nodeCompletionCallback->Add(node, action);
}

CallbackToken GameCallbacks::WaitForItemsBelow(const configs::ItemStack& stack, Action action) {
    // Having enough means the condition does not hold yet, so this is the branch that waits.
    if (UserGlobal::Enough(stack, false)) return inventoryCallback->Add(stack, action);
    return EventAlreadyPassed(action);
}

void GameCallbacks::WaitForRequirement(const Requirement& requirement, Action action) {
    if (requirement.met()) {
        SafeInvoke(action);
        return;
    }
    CheckRequirement(requirement, Action([action] { SafeInvoke(action); }));
}

void GameCallbacks::WaitForPrerequisite(std::shared_ptr<const IHasPrerequisites> owner, Action action) {
    if (!owner) throw korv::ArgumentNullException("owner");
    PrerequisiteCheck::Run(std::make_shared<PrerequisiteCheck>(PrerequisiteCheck{std::move(owner), std::move(action)}));
}

CallbackToken GameCallbacks::CheckRequirement(const Requirement& requirement, Action action) {
    const RequirementType& type = requirement.type();
    // Kinds are compared by address, so a requirement must refer to the shared kind object itself,
    // not to a copy.
    if (&type == &RequirementType::Timestamp) return WaitForTime(requirement.timestamp(), action);
    if (&type == &RequirementType::Level) return WaitForLevel(requirement.value, action);
    if (NodeRequirementType() && &type == NodeRequirementType()) {
        if (const auto* node = requirement.target.As<configs::ExpeditionNode>()) return WaitForNodeCompleted(node, action);
        // Without a node target nothing is registered and the action does not run, whereas a null
        // node given to WaitForNodeCompleted runs it at once.
        return {};
    }
    if (&type == &RequirementType::ItemsBelow) {
        if (const auto* stack = requirement.target.As<configs::ItemStack>()) return WaitForItemsBelow(*stack, action);
    }
    return {};
}

void GameCallbacks::SafeInvoke(const Action& action) noexcept { FrameSchedule::InvokeSafe(action); }

CallbackToken GameCallbacks::EventAlreadyPassed(const Action& action) {
    SafeInvoke(action);
    return {};
}

void GameCallbacks::SetNodeRequirementType(const RequirementType* type) noexcept { NodeRequirementType() = type; }

}  // namespace tamrows::client
