#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Typed events with subscription tokens: subscribing returns a Subscription that unsubscribes when
// dropped. Notification runs over a snapshot, so a handler may subscribe or unsubscribe while it
// runs. Not thread-safe: one thread of control per event.
namespace korv {

// Unsubscribes on destruction or Reset(). Move-only; may outlive its event.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now (once).
    void Reset() {
        if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) unsubscribe();
    }
    // True while subscribed.
    explicit operator bool() const noexcept { return unsubscribe_ != nullptr; }

private:
    std::function<void()> unsubscribe_;
};

template <class... Args>
class Event {
public:
    struct Listener {
        std::uint64_t id;
        std::function<void(Args...)> callback;
        // Names the handler in failure logs.
        std::string name;
    };
    using Snapshot = std::vector<std::shared_ptr<const Listener>>;

    // Appends a listener; the token removes it.
    Subscription Subscribe(std::function<void(Args...)> callback, std::string name = {}) {
        const std::uint64_t id = ++state_->nextId;
        if (name.empty()) name = "listener #" + std::to_string(id);
        state_->listeners.push_back(std::make_shared<const Listener>(Listener{id, std::move(callback), std::move(name)}));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                auto& list = state->listeners;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if ((*it)->id == id) {
                        list.erase(it);
                        break;
                    }
                }
            }
        });
    }

    // The listeners now, in subscription order.
    Snapshot Listeners() const { return state_->listeners; }
    // Replaces the contents of `buffer` with the listeners now; allocates nothing when the buffer's
    // capacity already holds them.
    void CopyListenersInto(Snapshot& buffer) const {
        buffer.assign(state_->listeners.begin(), state_->listeners.end());
    }
    // Calls every listener of a snapshot in order; a throwing listener stops the rest (use
    // Listeners() to guard each one).
    void Invoke(Args... args) const {
        for (const auto& listener : Listeners()) listener->callback(args...);
    }
    std::size_t Count() const noexcept { return state_->listeners.size(); }
    // Drops every listener; their tokens become no-ops.
    void Clear() { state_->listeners.clear(); }

private:
    struct State {
        std::uint64_t nextId = 0;
        Snapshot listeners;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace korv
