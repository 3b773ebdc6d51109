#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/subscription.h"

namespace engine::core {

// A list of listeners called in subscription order by Emit, on the emitting thread (one thread).
// A listener removed during an emission is not called again, even in that emission; one added
// during an emission runs from the next emission on.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = default;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            Release();
            list_ = other.list_;
        }
        return *this;
    }
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            Release();
            list_ = std::move(other.list_);
        }
        return *this;
    }
    ~Signal() { Release(); }

    class Gate;

    // Adds `listener`; it stays registered while the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> listener) {
        return Add(std::move(listener), true).first;
    }
    // Adds `listener` asleep: it keeps its place among the listeners but is called only while the
    // returned gate has it woken. Emitting a signal whose listeners all sleep costs what emitting
    // one without listeners does, so a module that is idle most frames adds nothing to them.
    [[nodiscard]] Gate SubscribeAsleep(std::function<void(Args...)> listener);

    // Calls every listener registered when the emission starts and still registered and awake when
    // its turn comes. Copies nothing: listeners added meanwhile sit past the count taken at the start.
    void Emit(Args... args) const {
        if (list_->awake == 0) return;
        // A listener may destroy the signal: the list then keeps itself alive until the emission
        // ends (see the destructor), so the loop reads it through this reference only.
        List& list = *list_;
        const std::size_t count = list.entries.size();
        const Emitting guard(list);
        for (std::size_t i = 0; i < count; ++i) {
            // Entries stay in the list until the emission ends, so the pointer stays valid.
            Entry* entry = list.entries[i].get();
            if (entry->alive && entry->awake) entry->listener(args...);
        }
    }

    // The number of registered listeners.
    std::size_t ListenerCount() const {
        return static_cast<std::size_t>(std::count_if(list_->entries.begin(), list_->entries.end(),
                                                      [](const auto& entry) { return entry->alive; }));
    }

private:
    // Destroyed or replaced by one of its own listeners, the signal hands its list to the emission
    // under way, which drops it when it ends. Emissions thus take no reference count of their own.
    void Release() noexcept {
        if (list_ && list_->emitting > 0) list_->self = std::move(list_);
    }

    struct Entry {
        std::function<void(Args...)> listener;
        bool alive;
        bool awake;
    };
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
        // Entries alive and awake; an emission with none returns at once.
        std::size_t awake = 0;
        int emitting = 0;
        bool dirty = false;
        // Set while an emission outlives the signal that owned the list.
        std::shared_ptr<List> self;
    };
    // Counts an emission under way; the last one to end drops the entries removed meanwhile.
    class Emitting {
    public:
        explicit Emitting(List& list) : list_(list) { ++list_.emitting; }
        ~Emitting() {
            if (--list_.emitting > 0) return;
            if (list_.dirty) {
                list_.dirty = false;
                std::erase_if(list_.entries, [](const auto& entry) { return !entry->alive; });
            }
            // The last reference to an orphaned list: it goes when `orphan` does, after the last use.
            const std::shared_ptr<List> orphan = std::move(list_.self);
        }
        Emitting(const Emitting&) = delete;
        Emitting& operator=(const Emitting&) = delete;

    private:
        List& list_;
    };

    // Registers `listener`, awake or not; the subscription removes it.
    std::pair<Subscription, std::shared_ptr<Entry>> Add(std::function<void(Args...)> listener, bool awake) {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true, awake});
        list_->entries.push_back(entry);
        if (awake) ++list_->awake;
        std::weak_ptr<List> weak = list_;
        Subscription subscription([weak, entry] {
            entry->alive = false;
            const auto list = weak.lock();
            if (!list) return;
            if (entry->awake) --list->awake;
            // An emission walks the list by position, so removal waits until the last one ends.
            if (list->emitting > 0) {
                list->dirty = true;
            } else {
                std::erase(list->entries, entry);
            }
        });
        return {std::move(subscription), std::move(entry)};
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

// A listener added asleep (Signal::SubscribeAsleep): registered while the gate lives, called only
// while woken. Waking or putting to sleep during an emission takes effect at once: a listener woken
// before its turn runs in that emission. Main thread, as the signal; move-only.
template <class... Args>
class Signal<Args...>::Gate {
public:
    Gate() = default;

    // Lets the listener be called from now on (nothing when awake or removed).
    void Wake() {
        if (!entry_ || entry_->awake || !entry_->alive) return;
        entry_->awake = true;
        if (const auto list = list_.lock()) ++list->awake;
    }
    // Stops calls to the listener until the next Wake (nothing when asleep or removed).
    void Sleep() {
        if (!entry_ || !entry_->awake || !entry_->alive) return;
        entry_->awake = false;
        if (const auto list = list_.lock()) --list->awake;
    }
    bool Awake() const { return entry_ && entry_->alive && entry_->awake; }
    // Removes the listener now.
    void Reset() { subscription_.Reset(); }

private:
    friend class Signal;
    Gate(Subscription subscription, std::shared_ptr<Entry> entry, std::weak_ptr<List> list)
        : subscription_(std::move(subscription)), entry_(std::move(entry)), list_(std::move(list)) {}

    Subscription subscription_;
    std::shared_ptr<Entry> entry_;
    std::weak_ptr<List> list_;
};

template <class... Args>
typename Signal<Args...>::Gate Signal<Args...>::SubscribeAsleep(std::function<void(Args...)> listener) {
    auto [subscription, entry] = Add(std::move(listener), false);
    return Gate(std::move(subscription), std::move(entry), list_);
}

}  // namespace engine::core
