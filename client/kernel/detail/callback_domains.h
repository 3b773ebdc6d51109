#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/kernel/callback_token.h"
#include "client/kernel/delegate.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client::detail {

// Calls the action under its own guard (the game callbacks' SafeInvoke).
void InvokeGuarded(const Action& action) noexcept;

// Condition callbacks keyed by T, in registration order of the keys. A key with one registration
// holds that action; a second one turns it into a list that later ones are appended to. While a
// refresh iterates, a change that adds or drops a key goes to a fresh copy of the key table, so the
// iteration is never disturbed; a list is shared by both tables and changed in place, as is the
// removal of one action from it. Main thread only.
template <class T>
class CallbackDomain : public ICallbackDomain, public std::enable_shared_from_this<CallbackDomain<T>> {
public:
    CallbackToken Add(const T& key, const Action& action) {
        Observers& observers = GetObserversSafeForModification();
        if (Entry* entry = Find(observers, key)) {
            if (entry->list) {
                entry->list->push_back(action);
            } else {
                entry->list = std::make_shared<std::vector<Action>>(std::vector<Action>{entry->single, action});
                entry->single = Action();
            }
        } else {
            observers.push_back(Entry{key, action, nullptr});
        }
        return CallbackToken(this->weak_from_this(), std::any(key), action);
    }

    void Remove(const CallbackToken& token) override {
        if (const T* key = std::any_cast<T>(&token.observing)) Remove(*key, token.callback);
    }

    void Remove(const T& key, const Action& action) {
        Entry* entry = Find(*observers_, key);
        if (!entry) return;
        if (std::find(listToDelete.begin(), listToDelete.end(), key) != listToDelete.end()) return;
        if (entry->list) {
            const auto found = std::find(entry->list->begin(), entry->list->end(), action);
            if (found != entry->list->end()) entry->list->erase(found);
        } else if (entry->single == action) {
            Observers& observers = GetObserversSafeForModification();
            std::erase_if(observers, [&](const Entry& e) { return e.key == key; });
        }
    }

    std::size_t size() const noexcept { return observers_->size(); }

protected:
    struct Entry {
        T key;
        Action single;
        std::shared_ptr<std::vector<Action>> list;
    };
    using Observers = std::vector<Entry>;

    // Runs the refresh: `due(key)` decides per key, in key order, over the table as it stood when
    // the refresh began; the dispatched keys are dropped at the end.
    template <class Due>
    void Refresh(Due due) {
        const std::shared_ptr<Observers> iterating = observers_;
        isIteratingObservers = true;
        for (const Entry& entry : *iterating) {
            if (due(entry.key)) Dispatch(entry);
        }
        isIteratingObservers = false;
        Prune();
    }

private:
    static Entry* Find(Observers& observers, const T& key) {
        for (Entry& entry : observers) {
            if (entry.key == key) return &entry;
        }
        return nullptr;
    }
    Observers& GetObserversSafeForModification() {
        if (isIteratingObservers) {
            observers_ = std::make_shared<Observers>(*observers_);
            isIteratingObservers = false;
        }
        return *observers_;
    }
    void Dispatch(const Entry& entry) {
        listToDelete.push_back(entry.key);
        if (!entry.list) {
            InvokeGuarded(entry.single);
            return;
        }
        // A copy: a callback may append to this key's list.
        const std::vector<Action> actions = *entry.list;
        for (const Action& action : actions) InvokeGuarded(action);
    }
    void Prune() {
        for (const T& key : listToDelete) std::erase_if(*observers_, [&](const Entry& e) { return e.key == key; });
        listToDelete.clear();
    }

    bool isIteratingObservers = false;
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
    std::vector<T> listToDelete;
};

// Level waits, keyed by the level to reach; re-tested on Inventory changes that move the level.
class LevelCallback final : public CallbackDomain<std::int32_t> {
public:
    // Records the current level and subscribes to the Inventory module's changes.
    void Start();
    void Stop() { subscription_.Reset(); }
    std::int32_t oldLevel = 0;

private:
    void Refresh();
    korv::Subscription subscription_;
};

// Node waits, keyed by the node; re-tested on every change of the "Expedition" module.
class ExpeditionNodeCompletionCallback final : public CallbackDomain<const configs::ExpeditionNode*> {
public:
    // Subscribes to the "Expedition" module's changes when the current profile has one.
    void Start();
    void Stop() { subscription_.Reset(); }

private:
    void Refresh();
    korv::Subscription subscription_;
};

// Time waits: the action itself sits on the scheduler's game-time list.
class TimeCallback final : public ICallbackDomain, public std::enable_shared_from_this<TimeCallback> {
public:
    CallbackToken Add(korv::Timestamp time, const Action& action);
    void Remove(const CallbackToken& token) override;
};

// Waits for a count below a stack's amount, one stack per action, re-tested on every Inventory
// change and run once.
class InventoryCallback final : public ICallbackDomain, public std::enable_shared_from_this<InventoryCallback> {
public:
    void Start();
    void Stop() { subscription_.Reset(); }
    // Maps the action to the stack (replacing an earlier stack of the same action).
    CallbackToken Add(const configs::ItemStack& stack, const Action& action);
    void Remove(const CallbackToken& token) override;
    std::size_t size() const noexcept { return observers.size(); }

private:
    void CheckChanged();
    std::vector<std::pair<Action, configs::ItemStack>> observers;
    std::vector<Action> listToCall;
    korv::Subscription subscription_;
};

}  // namespace tamrows::client::detail
